// The music code on the game's tunes: the CPU time the synthesis takes per
// second of sound, and the tunes' lengths as the tick arithmetic gives them.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <optional>
#include <vector>

#include <chrono>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/music/music_notation.h"
#include "console/music/music_player.h"
#include "platform/audio/speakers.h"
#include "platform/audio/tone_synth.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "game/screens/tunes.h"

namespace drovak {
namespace {

constexpr int kRate = 48000;

struct TuneEntries {
  std::vector<SoundEntry> theme;
  std::vector<SoundEntry> closing;
};

// Both tunes read in the order the game plays them, the settings carried over.
TuneEntries read_tunes() {
  TuneEntries tunes;
  MusicSettings settings;
  const auto append = [&settings](std::string_view text, std::vector<SoundEntry>& to) {
    const auto entries = read_music(text, settings);
    if (entries) to.insert(to.end(), entries->begin(), entries->end());
  };
  for (const auto text : kThemeTune) append(text, tunes.theme);
  for (const auto text : ClosingTune::kInOrder) append(text, tunes.closing);
  return tunes;
}

std::uint64_t total_ticks(const std::vector<SoundEntry>& entries) {
  std::uint64_t ticks = 0;
  for (const auto& e : entries) ticks += e.ticks;
  return ticks;
}

// Hands out a tune's entries over and over, as a queue that never runs dry.
class LoopingSource final : public SoundSource {
 public:
  explicit LoopingSource(std::vector<SoundEntry> entries) : entries_(std::move(entries)) {}
  std::optional<SoundEntry> next_entry() override {
    const SoundEntry e = entries_[next_];
    next_ = (next_ + 1) % entries_.size();
    return e;
  }
  void entry_progress(std::uint32_t) override {}
  void drop_all() override {}
  void wait_until_played() override {}

 private:
  std::vector<SoundEntry> entries_;
  std::size_t next_ = 0;
};

// One iteration renders one second of the theme tune in 512-frame device
// buffers: the CPU time per iteration is the CPU time per second of sound.
void BM_SynthesizeOneSecondOfTheTheme(benchmark::State& state) {
  LoopingSource source(read_tunes().theme);
  ToneSynth synth(kRate);
  std::vector<float> buffer(512);
  for (auto _ : state) {
    for (int rendered = 0; rendered < kRate; rendered += static_cast<int>(buffer.size())) {
      synth.render(buffer, &source);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
  // Seconds of sound made per second of CPU time.
  state.counters["sound_s_per_cpu_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SynthesizeOneSecondOfTheTheme)->Unit(benchmark::kMillisecond);

// An idle sound card: silence after a note, as the device renders between
// tunes. The filters' decaying state must not slow the callback down.
void BM_SynthesizeOneSecondOfSilenceAfterANote(benchmark::State& state) {
  MusicSettings settings;
  LoopingSource note(*read_music("MLT255L64O0C", settings));
  ToneSynth synth(kRate);
  std::vector<float> buffer(512);
  synth.render(buffer, &note);
  for (auto _ : state) {
    for (int rendered = 0; rendered < kRate; rendered += static_cast<int>(buffer.size())) {
      synth.render(buffer, nullptr);
      benchmark::DoNotOptimize(buffer.data());
    }
  }
}
BENCHMARK(BM_SynthesizeOneSecondOfSilenceAfterANote)->Unit(benchmark::kMillisecond);

// Reads both tunes; the counters are their lengths in seconds of sound.
void BM_ReadTheTunes(benchmark::State& state) {
  TuneEntries tunes;
  for (auto _ : state) {
    tunes = read_tunes();
    benchmark::DoNotOptimize(tunes);
  }
  state.counters["theme_s"] = ticks_to_seconds(total_ticks(tunes.theme));
  state.counters["closing_s"] = ticks_to_seconds(total_ticks(tunes.closing));
  state.counters["theme_entries"] = static_cast<double>(tunes.theme.size());
  state.counters["closing_entries"] = static_cast<double>(tunes.closing.size());
}
BENCHMARK(BM_ReadTheTunes)->Unit(benchmark::kMicrosecond);

class NoFiles final : public Files {
 public:
  FileRead read_picture(std::string_view, std::size_t) override { return {}; }
};

// The silent speaker in real time: a foreground tune of 200 short notes with
// their gaps (400 entries, 4 s) against the wall clock. drift_ms is how much
// longer than its ticks the tune kept the game waiting.
void BM_SilentSpeakerKeepsTheTicks(benchmark::State& state) {
  const std::string text = "MN T255 L32 " + std::string(200, 'C');
  MusicSettings settings;
  const auto entries = *read_music(text, settings);
  // The foreground returns with the last gap still to play, 1 tick before the
  // last tone ends.
  const double expected_s = ticks_to_seconds(total_ticks(entries) - entries.back().ticks - 1);
  double measured_s = 0;
  for (auto _ : state) {
    VirtualClock clock{0, TimeOfDay{}};
    auto speaker = make_silent_speaker(clock.waiter());
    HeadlessDisplay display;
    ScriptedKeyboard keyboard({});
    NoFiles files;
    Trace trace;
    Platform platform{display, keyboard, clock, *speaker, files, trace};
    Console console(platform);
    MusicPlayer music(console);
    const auto began = std::chrono::steady_clock::now();
    music.play_music(text);
    measured_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  }
  state.counters["expected_s"] = expected_s;
  state.counters["measured_s"] = measured_s;
  state.counters["drift_ms"] = (measured_s - expected_s) * 1000;
}
BENCHMARK(BM_SilentSpeakerKeepsTheTicks)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace
}  // namespace drovak
