// Where the game looks for the sound card: SDL's disk driver makes its file
// when the device opens, so the file says whether the game opened it.

#include "programs/drovak/game_speaker.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/sound_card.h"
#include "platform/record/watch_control.h"
#include "platform/waiter.h"

namespace drovak {
namespace {

namespace fs = std::filesystem;

// An environment variable set or unset for one test, as it was afterwards.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* was = std::getenv(name)) was_ = was;
    if (value != nullptr) {
      ::setenv(name, value, 1);
    } else {
      ::unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (was_) {
      ::setenv(name_, was_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> was_;
};

TEST(GameSpeaker, TheSoundCardIsLookedForOnlyAtTheFirstKeyAndNeverOverSsh) {
  const fs::path device = fs::temp_directory_path() / ("drovak-game-speaker-" + std::to_string(::getpid()) + ".raw");
  const EnvironmentVariable driver{"SDL_AUDIODRIVER", "disk"};
  const EnvironmentVariable file{"SDL_DISKAUDIOFILE", device.c_str()};
  if (open_sound_speaker() == nullptr) GTEST_SKIP() << "this SDL has no disk audio driver";
  struct Case {
    const char* name;
    const char* ssh_connection;
    const char* ssh_tty;
    bool watched;
    bool opened;
  };
  const std::vector<Case> cases = {
      {"a game at the machine", nullptr, nullptr, false, true},
      {"a record watched at the machine", nullptr, nullptr, true, true},
      {"a game over ssh", "10.0.0.1 1 10.0.0.2 22", nullptr, false, false},
      {"a game on a terminal of ssh's", nullptr, "/dev/pts/9", false, false},
      {"a record watched over ssh", "10.0.0.1 1 10.0.0.2 22", "/dev/pts/9", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(device);
    const EnvironmentVariable connection{"SSH_CONNECTION", c.ssh_connection};
    const EnvironmentVariable tty{"SSH_TTY", c.ssh_tty};
    ThreadWaiter waiter;
    const WatchControl control{std::chrono::steady_clock::now()};
    GameSpeaker speaker{{.waiter = waiter, .watch = c.watched ? &control : nullptr}};
    // The first screen does not wait for the device.
    EXPECT_FALSE(fs::exists(device));
    speaker.look_for_sound_card();
    EXPECT_EQ(fs::exists(device), c.opened);
    speaker.silence();
  }
  fs::remove(device);
}

}  // namespace
}  // namespace drovak
