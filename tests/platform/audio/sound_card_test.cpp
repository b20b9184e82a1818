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
#include "platform/audio/deferred_sound_speaker.h"
#include "platform/audio/sdl_audio_library.h"
#include "platform/audio/sdl_sound_speaker.h"
#include "platform/audio/sound_card.h"
#include "platform/audio/tone_synth.h"
#include "tests/support/console_rig.h"
#include "tests/platform/audio/pcm_measure.h"
#include "tests/platform/audio/tunes_after_idle.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

// SDL's disk driver writes what it would have played to a file, in real time.
class DiskAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    path_ = std::filesystem::temp_directory_path() / ("drovak-disk-audio-" + std::to_string(::getpid()) + ".raw");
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
  EXPECT_NEAR(static_cast<double>(bell.last - bell.first) / 48000, ticks_to_seconds(ToneSynth::kBellTicks), 0.003);
  EXPECT_NEAR(testing::measured_hz(pcm, bell.first + 600, bell.last - 600, 48000), sounded_hz(ToneSynth::kBellHz), 0.5);
}

TEST_F(DiskAudio, ATuneStartedBeforeTheDeviceIsOpenOpensItAndIsPlayedWhole) {
  FallbackLog log;
  {
    DeferredSoundSpeaker speaker(logging_fallback(log));
    ConsoleRig world{{.speaker = &speaker}};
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
    ConsoleRig world{{.speaker = &speaker}};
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
    ConsoleRig world{{.speaker = speaker.get()}};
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
  EXPECT_NEAR(testing::measured_hz(pcm, first + 1200, first + half - 1200, 48000), sounded_hz(440), 0.5);
  EXPECT_NEAR(testing::measured_hz(pcm, first + half + 1200, last - 1200, 48000), sounded_hz(880), 0.5);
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
    ConsoleRig world{{.speaker = speaker.get()}};  // the queue attached, as the game does at its start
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

// A sound device on a virtual time: the sound card's speaker on audio
// functions of the test's own, whose callback renders one buffer each time the
// game thread waits on the card, on that thread. The device's time is the
// samples it has rendered; no time passes while the game does not wait.
class VirtualDevice final : public Waiter {
 public:
  VirtualDevice() { current_ = this; }
  ~VirtualDevice() override { current_ = nullptr; }
  VirtualDevice(const VirtualDevice&) = delete;
  VirtualDevice& operator=(const VirtualDevice&) = delete;

  static const SdlAudioLibrary& library() {
    static const SdlAudioLibrary functions{
        [](Uint32) { return 0; },
        [](Uint32) {},
        [](const char*, int, const SDL_AudioSpec* wanted, SDL_AudioSpec* got, int) -> SDL_AudioDeviceID {
          *got = *wanted;
          current_->spec_ = *wanted;
          return 1;
        },
        [](SDL_AudioDeviceID, int pause) { current_->running_ = pause == 0; },
        [](SDL_AudioDeviceID) { current_->locked_ = true; },
        [](SDL_AudioDeviceID) { current_->locked_ = false; },
        [](SDL_AudioDeviceID) { current_->running_ = false; },
    };
    return functions;
  }

  // The game thread waits on the card: the device plays a buffer meanwhile.
  void wait(std::optional<TimePoint> /*deadline*/) override {
    if (std::exchange(woken_, false)) return;
    render();
  }
  void wake() override { woken_ = true; }

  // One buffer, as SDL renders it: with the device lock held.
  void render() {
    ASSERT_TRUE(running_) << "the device was not started";
    ASSERT_FALSE(locked_) << "the game thread holds the device lock while the device plays";
    std::vector<float> buffer(spec_.samples);
    locked_ = true;
    spec_.callback(spec_.userdata, reinterpret_cast<Uint8*>(buffer.data()),
                   static_cast<int>(buffer.size() * sizeof(float)));
    locked_ = false;
    pcm.insert(pcm.end(), buffer.begin(), buffer.end());
  }
  int rate() const { return spec_.freq; }
  std::size_t buffer_frames() const { return spec_.samples; }

  std::vector<float> pcm;  // everything rendered, from the device's start

 private:
  static inline VirtualDevice* current_ = nullptr;
  SDL_AudioSpec spec_{};
  bool running_ = false;
  bool locked_ = false;
  bool woken_ = false;
};

// The card plays out the title tune's last buffers at the start of the idle
// spell and then sleeps; the closing tune is heard whole from when it is
// queued, and the picture stands as long after every idle spell.
TEST(SoundCardOnVirtualTime, TheClosingTuneKeepsItsTimeWhateverTheIdleSpellBeforeIt) {
  std::optional<double> picture_after_no_idle;
  for (const auto idle : testing::kIdleSpells) {
    SCOPED_TRACE(std::to_string(idle.count()) + " s at a prompt");
    VirtualDevice device;
    auto speaker = open_sound_speaker(VirtualDevice::library());
    ASSERT_NE(speaker, nullptr);
    const double rate = device.rate();
    std::size_t started = 0;
    std::size_t queued = 0;
    {
      ConsoleRig world{{.speaker = speaker.get(), .music_waiter = &device}};
      MusicPlayer music{world.console};
      // While the game waits at a prompt the device plays on as long as
      // the card has anything to play, the rest of the title tune's last
      // buffer; then the card sleeps.
      const auto play_idle = [&] {
        const auto buffers = static_cast<std::size_t>(std::chrono::duration<double>(idle).count() * rate /
                                                      static_cast<double>(device.buffer_frames()));
        for (std::size_t i = 0; i < buffers && music.queue().state().playing; ++i) device.render();
      };
      testing::play_title_idle_closing(music, play_idle,
                                       {[&] { started = device.pcm.size(); }, [&] { queued = device.pcm.size(); }});
    }
    speaker.reset();
    const std::vector<float> closing(device.pcm.begin() + static_cast<std::ptrdiff_t>(started), device.pcm.end());
    const Extent tune = sound_extent(closing);
    ASSERT_LT(tune.first, tune.last);
    // Heard from its first note to the end of its last, which a gap of 163
    // ticks follows.
    EXPECT_NEAR(static_cast<double>(tune.last - tune.first) / rate,
                testing::kClosingTuneSeconds - ticks_to_seconds(163), 0.003);
    EXPECT_LT(static_cast<double>(tune.first) / rate, 0.07) << "the closing tune waited behind silence";
    // The closing picture stands until the tune's last text is queued.
    const double picture = static_cast<double>(queued - started) / rate;
    EXPECT_GT(picture, 51.0);
    EXPECT_LT(picture, 57.0);
    if (!picture_after_no_idle) picture_after_no_idle = picture;
    EXPECT_NEAR(picture, *picture_after_no_idle, static_cast<double>(device.buffer_frames()) / rate);
  }
}

}  // namespace
}  // namespace drovak
