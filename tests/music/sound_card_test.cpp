// The sound card's speaker on SDL's disk driver, which writes what it would
// have played to a file in real time: the file is measured like a recording.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "console/music/music_player.h"
#include "platform/audio/sound_speaker.h"
#include "platform/audio/tone_synth.h"
#include "tests/music/music_platform.h"
#include "tests/music/pcm_measure.h"

namespace drovak {
namespace {

using testing::MusicPlatform;

// SDL's disk driver writes what it would have played to a file, in real time.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() /
            ("drovak-disk-audio-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", path_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(path_);
  }
  std::vector<float> recording() const {
    std::ifstream in(path_, std::ios::binary);
    std::vector<float> pcm;
    float sample = 0;
    while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) pcm.push_back(sample);
    return pcm;
  }
  std::filesystem::path path_;
};

// The extent of the sound in a recording: the first and the last sample above
// -40 dBFS; first > last when there is none.
struct Extent {
  std::size_t first;
  std::size_t last;
};
Extent sound_extent(const std::vector<float>& pcm) {
  Extent extent{pcm.size(), 0};
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (std::fabs(pcm[i]) > 0.01F) {
      extent.first = std::min(extent.first, i);
      extent.last = i;
    }
  }
  return extent;
}

// Stands in for the silent speaker behind the deferred sound card.
struct FallbackLog {
  int made = 0;
  int bells = 0;
  SoundSource* attached = nullptr;
};
class LoggingSpeaker final : public Speaker {
 public:
  explicit LoggingSpeaker(FallbackLog& log) : log_(log) {}
  void attach(SoundSource* source) override { log_.attached = source; }
  bool has_own_clock() const override { return true; }
  void bell() override { ++log_.bells; }
  void silence() override {}

 private:
  FallbackLog& log_;
};
DeferredSoundSpeaker::MakeFallback logging_fallback(FallbackLog& log) {
  return [&log]() -> std::unique_ptr<Speaker> {
    ++log.made;
    return std::make_unique<LoggingSpeaker>(log);
  };
}

TEST_F(DiskAudio, ABellRungBeforeTheDeviceIsOpenRingsOnTheCardOnceItIs) {
  FallbackLog log;
  {
    DeferredSoundSpeaker speaker(logging_fallback(log));
    speaker.bell();  // the opening bell, before the first screen
    EXPECT_FALSE(speaker.on_sound_card());
    speaker.open_device();
    if (!speaker.on_sound_card()) GTEST_SKIP() << "this SDL has no disk audio driver";
    speaker.open_device();  // a second call changes nothing
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
  }
  EXPECT_EQ(log.made, 0);
  const auto pcm = recording();
  const Extent bell = sound_extent(pcm);
  ASSERT_LT(bell.first, bell.last);
  // Once, for its 87 ticks, at 1193180 / 1331 Hz.
  EXPECT_NEAR(static_cast<double>(bell.last - bell.first) / 48000,
              ticks_to_seconds(ToneSynth::kBellTicks), 0.003);
  EXPECT_NEAR(testing::measured_hz(pcm, bell.first + 600, bell.last - 600, 48000),
              sounded_hz(ToneSynth::kBellHz), 0.5);
}

TEST_F(DiskAudio, ATuneStartedBeforeTheDeviceIsOpenOpensItAndIsPlayedWhole) {
  FallbackLog log;
  {
    DeferredSoundSpeaker speaker(logging_fallback(log));
    MusicPlatform world{speaker};
    MusicPlayer music{world.console};
    music.play_music("MLT120L8O3A");  // 150 ticks of 880
    if (!speaker.on_sound_card()) GTEST_SKIP() << "this SDL has no disk audio driver";
    music.play_music("P16");
  }
  EXPECT_EQ(log.made, 0);
  const Extent tune = sound_extent(recording());
  ASSERT_LT(tune.first, tune.last);
  EXPECT_NEAR(static_cast<double>(tune.last - tune.first) / 48000, ticks_to_seconds(150), 0.003);
}

// No device to open: the queue and the held bell go to the fallback, once.
TEST(DeferredSoundSpeaker, WithoutADeviceTheFallbackTakesTheQueueAndTheHeldBells) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  FallbackLog log;
  {
    DeferredSoundSpeaker speaker(logging_fallback(log));
    MusicPlatform world{speaker};
    MusicPlayer music{world.console};  // attaches its queue
    speaker.bell();
    speaker.bell();
    EXPECT_EQ(log.made, 0);
    speaker.open_device();
    speaker.open_device();
    EXPECT_FALSE(speaker.on_sound_card());
    EXPECT_EQ(log.made, 1);
    EXPECT_NE(log.attached, nullptr);
    EXPECT_EQ(log.bells, 2);  // every held bell
    speaker.bell();
    EXPECT_EQ(log.bells, 3);
  }
  unsetenv("SDL_AUDIODRIVER");
  EXPECT_EQ(log.attached, nullptr);  // the player detached it from the fallback
}

TEST_F(DiskAudio, TheSoundCardPlaysTheTuneForItsTicksAtItsPitch) {
  auto speaker = open_sound_speaker();
  if (!speaker) GTEST_SKIP() << "this SDL has no disk audio driver";
  const std::string text = "MLT120L8O2AO3A";  // 150 ticks (0.257 s) of 440, then of 880
  {
    MusicPlatform world{*speaker};
    MusicPlayer music{world.console};
    music.play_music(text);
    EXPECT_EQ(music.queue().state().tones_queued, 0U);
    music.play_music("P16");  // let the last note be rendered to its end
  }
  speaker.reset();
  const auto pcm = recording();
  ASSERT_FALSE(pcm.empty());
  // The sound's extent: from the first to the last sample above -40 dBFS.
  std::size_t first = pcm.size();
  std::size_t last = 0;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (std::fabs(pcm[i]) > 0.01F) {
      first = std::min(first, i);
      last = i;
    }
  }
  ASSERT_LT(first, last);
  const double expected_s = 2 * ticks_to_seconds(150);
  EXPECT_NEAR(static_cast<double>(last - first) / 48000, expected_s, 0.003);
  // Zero crossings of each half: 1193180 / 2711 and 1193180 / 1355 Hz.
  const std::size_t half = (last - first) / 2;
  EXPECT_NEAR(testing::measured_hz(pcm, first + 1200, first + half - 1200, 48000),
              sounded_hz(440), 0.5);
  EXPECT_NEAR(testing::measured_hz(pcm, first + half + 1200, last - 1200, 48000),
              sounded_hz(880), 0.5);
}

// Between sounds the card writes nothing: its callback sleeps once a buffer
// has ended in silence, so the device runs dry and what comes next is heard
// at once, not behind the silence of the quiet moment.
// The game reaches the sleeping card from its thread throughout (the queue
// attached, a bell, a tune, the program's end) and none of it waits forever.
TEST_F(DiskAudio, BetweenSoundsTheCardRunsDryAndWhatComesNextStartsItAtOnce) {
  auto speaker = open_sound_speaker();
  if (!speaker) GTEST_SKIP() << "this SDL has no disk audio driver";
  const auto quiet = std::chrono::milliseconds(400);  // about nine buffers
  {
    MusicPlatform world{*speaker};  // the queue attached, as the game does at its start
    MusicPlayer music{world.console};
    std::this_thread::sleep_for(quiet);
    speaker->bell();
    std::this_thread::sleep_for(quiet);
    music.play_music("MLT120L8O2A");  // 150 ticks of 440
    music.play_music("P16");
    std::this_thread::sleep_for(quiet);
  }
  speaker.reset();
  const auto pcm = recording();
  const std::size_t buffer = kSoundCardBufferFrames;
  // The sounds, each from its first sample above -40 dBFS to its last.
  std::vector<Extent> sounds;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (std::fabs(pcm[i]) <= 0.01F) continue;
    if (sounds.empty() || i > sounds.back().last + 480) sounds.push_back({i, i});  // 10 ms apart
    sounds.back().last = i;
  }
  ASSERT_EQ(sounds.size(), 2u);
  const Extent bell = sounds[0];
  const Extent tune = sounds[1];
  // Before the bell, however long the quiet, only the buffer of silence that
  // let the queue be attached.
  EXPECT_LT(bell.first, 2 * buffer) << "the bell waited behind the quiet moment's silence";
  EXPECT_NEAR(static_cast<double>(bell.last - bell.first) / 48000, ticks_to_seconds(ToneSynth::kBellTicks), 0.003);
  // After the bell, the rest of its last buffer; then the tune.
  EXPECT_LT(tune.first - bell.last, buffer) << "the tune waited behind the quiet moment's silence";
  EXPECT_NEAR(static_cast<double>(tune.last - tune.first) / 48000, ticks_to_seconds(150), 0.003);
  EXPECT_NEAR(testing::measured_hz(pcm, tune.first + 1200, tune.last - 1200, 48000), sounded_hz(440), 0.5);
}

}  // namespace
}  // namespace drovak
