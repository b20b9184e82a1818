// The opening bell on a terminal: rung by the terminal where no sound card
// rings it (over ssh, or no device that opens), and by the card where one
// opens, never by both.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/platform/terminal/pty_driver.h"

namespace drovak {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

TEST(TerminalBell, RingsOnTheTerminalOnlyWhereNoSoundCardRingsIt) {
  const fs::path device = fs::temp_directory_path() / ("drovak-bell-" + std::to_string(::getpid()) + ".raw");
  struct Case {
    const char* name;
    std::vector<std::string> env;
    bool over_ssh;
    bool card;  // SDL's disk driver opens: the bell is the card's
  };
  const std::vector<Case> cases = {
      {"over ssh",
       {"SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22", "SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + device.string()},
       true,
       false},
      {"no sound device", {"SDL_AUDIODRIVER=no-such-audio-driver"}, false, false},
      {"a sound card", {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + device.string()}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(device);
    std::vector<std::string> argv = {DROVAK_GAME};
    if (!c.over_ssh) argv = {"env", "-u", "SSH_CONNECTION", "-u", "SSH_TTY", DROVAK_GAME};
    std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
    env.insert(env.end(), c.env.begin(), c.env.end());
    test::PtyProgram game{argv, env};
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.read_until("Please press", 10s));
    // The bell rung before the banner rings once the game has looked for
    // the card, as it first waits for a key (loading SDL2 can take a while):
    // on the card, or else on the terminal.
    const std::string& sent = game.transcript();
    const auto rung = [&] { return fs::exists(device) || sent.find('\a') != std::string::npos; };
    for (int i = 0; i < 100 && !rung(); ++i) game.drain(100ms);
    game.drain(200ms);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), '\a'), c.card ? 0 : 1);
    EXPECT_EQ(fs::exists(device), c.card);
    game.signal(SIGTERM);
    EXPECT_EQ(game.wait_for_exit(10s), 128 + SIGTERM);
  }
  fs::remove(device);
}

}  // namespace
}  // namespace drovak
