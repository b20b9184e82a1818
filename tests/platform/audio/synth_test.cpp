// The sound card's synthesis fed directly: a tune rendered to PCM, with each
// entry's start measured to the sample, each note's pitch measured by its
// zero crossings, and the level, DC and aliasing of the square wave.

#include "platform/audio/tone_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <numbers>
#include <vector>

#include "console/music/music_notation.h"
#include "game/screens/tunes.h"
#include "tests/platform/audio/pcm_measure.h"

namespace drovak {
namespace {

constexpr int kRate = 48000;

// A queue that hands out a fixed list and notes, for each entry, the sample
// at which the synth took it.
class ListSource final : public SoundSource {
 public:
  ListSource(std::vector<SoundEntry> entries, const ToneSynth& synth)
      : entries_(entries.begin(), entries.end()), synth_(synth) {}
  std::optional<SoundEntry> next_entry() override {
    if (entries_.empty()) return std::nullopt;
    const SoundEntry entry = entries_.front();
    entries_.pop_front();
    taken_at.push_back(synth_.samples_played());
    return entry;
  }
  void entry_progress(std::uint32_t) override {}
  void drop_all() override { entries_.clear(); }
  void wait_until_played() override {}

  std::vector<std::uint64_t> taken_at;

 private:
  std::deque<SoundEntry> entries_;
  const ToneSynth& synth_;
};

std::vector<SoundEntry> entries_of(std::string_view text) {
  MusicSettings settings;
  return read_music(text, settings).value();
}

// Renders in device-sized buffers until the list is played out and the
// fade and filters have settled.
std::vector<float> render(ToneSynth& synth, ListSource& source, std::size_t buffer = 512) {
  std::vector<float> pcm;
  std::vector<float> chunk(buffer);
  std::size_t quiet_buffers = 0;
  while (quiet_buffers < 8) {
    synth.render(chunk, &source);
    pcm.insert(pcm.end(), chunk.begin(), chunk.end());
    quiet_buffers = synth.idle() ? quiet_buffers + 1 : 0;
  }
  return pcm;
}

// The first sample of the entry that starts after `ticks` ticks of sound.
std::uint64_t sample_at_ticks(std::uint64_t ticks) {
  const std::uint64_t time = ticks * kTicksDivisor * kRate;
  return (time + kTimerInputHz - 1) / kTimerInputHz;
}

double rms(const std::vector<float>& pcm, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += static_cast<double>(pcm[i]) * pcm[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

// The level of one frequency in a stretch of PCM (Goertzel), as an amplitude.
double amplitude_at(const std::vector<float>& pcm, std::size_t from, std::size_t to, double hz) {
  const double w = 2 * std::numbers::pi * hz / kRate;
  double re = 0;
  double im = 0;
  for (std::size_t i = from; i < to; ++i) {
    // A Hann window keeps the strong harmonics from leaking into the bin.
    const double window =
        0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i - from) / static_cast<double>(to - from));
    re += pcm[i] * window * std::cos(w * static_cast<double>(i));
    im += pcm[i] * window * std::sin(w * static_cast<double>(i));
  }
  return 2 * std::hypot(re, im) / (0.5 * static_cast<double>(to - from));
}

constexpr const char* kTune =
    "T140 MN L8 O2 CDEFGAB >C P8 MS O3 C+E-G+ MN L4 N13 N84 ML L16 O4 CDEFG MN P4 L2 O1 A "
    "T96 L8 O3 G. P16 ML B-A-GF MN E-4";

TEST(ToneSynth, EachEntryStartsAtItsTickTimeToTheSample) {
  const auto entries = entries_of(kTune);
  ToneSynth synth(kRate);
  ListSource source(entries, synth);
  const auto pcm = render(synth, source);

  ASSERT_EQ(source.taken_at.size(), entries.size());
  std::uint64_t ticks = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(source.taken_at[i], sample_at_ticks(ticks)) << "entry " << i;
    ticks += entries[i].ticks;
  }
  EXPECT_EQ(synth.samples_played(), sample_at_ticks(ticks));
  // Over the whole tune the sound lasts exactly its ticks, to the sample.
  EXPECT_NEAR(static_cast<double>(synth.samples_played()) / kRate, ticks_to_seconds(ticks), 1.0 / kRate);
}

TEST(ToneSynth, NotesSoundAtTheTimerDivisorsFrequencyAndRestsAreSilent) {
  const auto entries = entries_of(kTune);
  ToneSynth synth(kRate);
  ListSource source(entries, synth);
  const auto pcm = render(synth, source);
  ASSERT_EQ(source.taken_at.size(), entries.size());

  int measured_notes = 0;
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    const std::size_t start = source.taken_at[i];
    const std::size_t end = source.taken_at[i + 1];
    const std::size_t margin = (end - start) / 6;
    if (entries[i].kind == SoundEntry::Kind::Note) {
      if (end - start < kRate / 25) continue;  // too short to count periods in
      const double expected = sounded_hz(entries[i].hz);
      EXPECT_NEAR(testing::measured_hz(pcm, start + margin, end - margin, kRate), expected, expected * 0.002)
          << "entry " << i << " of " << entries[i].hz << " Hz";
      ++measured_notes;
    } else if (end - start > kRate / 50) {
      // 10 ms after the millisecond fade began the filters' tail is below -60 dBFS.
      EXPECT_LT(rms(pcm, start + kRate / 100, end), 1e-3) << "entry " << i;
    }
  }
  EXPECT_GT(measured_notes, 20);
}

float peak_of(const std::vector<float>& pcm, std::size_t from, std::size_t to) {
  float peak = 0;
  for (std::size_t i = from; i < to; ++i) peak = std::max(peak, std::fabs(pcm[i]));
  return peak;
}

TEST(ToneSynth, TheGamesTunesPeakNearMinusTwelveDecibels) {
  MusicSettings settings;
  std::vector<SoundEntry> theme;
  for (const auto text : kThemeTune) {
    const auto entries = read_music(text, settings);
    ASSERT_TRUE(entries);
    theme.insert(theme.end(), entries->begin(), entries->end());
  }
  ToneSynth synth(kRate);
  ListSource source(theme, synth);
  const auto pcm = render(synth, source, 4096);
  const double peak_db = 20 * std::log10(peak_of(pcm, 0, pcm.size()));
  EXPECT_GT(peak_db, -13.5);
  EXPECT_LT(peak_db, -10.5);
}

TEST(ToneSynth, EveryOctaveKeepsHeadroomAndNoDc) {
  // The small speaker's high-pass lifts the edges of the lowest notes, the
  // low-pass takes the highest down; none comes near full scale.
  for (const char* text :
       {"MLT60L2O0C", "MLT60L2O1C", "MLT60L2O2A", "MLT60L2O3A", "MLT60L2O4C", "MLT60L2O5E", "MLT60L2O6B"}) {
    const auto entries = entries_of(text);
    ToneSynth synth(kRate);
    ListSource source(entries, synth);
    const auto pcm = render(synth, source);
    const std::size_t from = kRate / 10;
    const std::size_t end = sample_at_ticks(entries[0].ticks);
    const double peak_db = 20 * std::log10(peak_of(pcm, from, end));
    EXPECT_GT(peak_db, -30.0) << text;
    EXPECT_LT(peak_db, -6.0) << text;
    double sum = 0;
    for (std::size_t i = from; i < end; ++i) sum += pcm[i];
    // A square driven between 0 and 1, as the speaker's cone is, would sit at
    // +0.075; the high-pass keeps the mean to the part period at the window's end.
    EXPECT_LT(std::fabs(sum / static_cast<double>(end - from)), 5e-3) << text;
  }
}

TEST(ToneSynth, BandLimitedEdgesKeepAliasesBelowTheToneFaint) {
  // A of octave 5 sounds at 1193180 / 338 = 3530.1 Hz. A naive sampled square
  // wave folds its 13th harmonic (45892 Hz) back to 2108 Hz, below the tone
  // itself, only 22 dB under it.
  const auto entries = entries_of("MLT60L1O5A");
  ToneSynth synth(kRate);
  ListSource source(entries, synth);
  const auto pcm = render(synth, source);
  const double tone_hz = sounded_hz(entries[0].hz);
  const double alias_hz = 13 * tone_hz - kRate;
  const std::size_t from = kRate / 10;
  const std::size_t to = from + kRate / 2;
  const double tone = amplitude_at(pcm, from, to, tone_hz);
  const double alias = amplitude_at(pcm, from, to, std::fabs(alias_hz));
  EXPECT_LT(20 * std::log10(alias / tone), -40.0);
}

TEST(ToneSynth, TheBellRingsBeforeTheNextEntryAndACutSilencesAtOnce) {
  const auto entries = entries_of("MLT60L2O2A");
  ToneSynth synth(kRate);
  ListSource source(entries, synth);
  synth.ring_bell();
  std::vector<float> pcm(kRate);
  synth.render(pcm, &source);
  // The bell's 87 ticks first, at 1193180 / 1331 Hz; the note is taken after it.
  ASSERT_EQ(source.taken_at.size(), 1U);
  EXPECT_EQ(source.taken_at[0], sample_at_ticks(ToneSynth::kBellTicks));
  EXPECT_NEAR(testing::measured_hz(pcm, kRate / 100, source.taken_at[0] - kRate / 100, kRate),
              sounded_hz(ToneSynth::kBellHz), 1.0);
  EXPECT_TRUE(synth.playing_from_source());

  synth.cut();
  EXPECT_FALSE(synth.playing_from_source());
  std::vector<float> after(kRate / 10);
  synth.render(after, nullptr);
  EXPECT_TRUE(synth.idle());
  EXPECT_LT(rms(after, kRate / 100, after.size()), 1e-3);
}

}  // namespace
}  // namespace drovak
