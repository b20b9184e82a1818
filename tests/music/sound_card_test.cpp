// The sound card's speaker on SDL's disk driver, which writes what it would
// have played to a file in real time: the file is measured like a recording.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "console/music/music_player.h"
#include "platform/audio/sound_speaker.h"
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

}  // namespace
}  // namespace drovak
