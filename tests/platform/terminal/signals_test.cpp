// The game on a bare pseudo-terminal, ended from outside at each place where
// it waits: every signal whose default would end it gives the terminal back
// first (modes, normal screen) and then ends it by that signal; a file-size
// signal is ignored; a terminal closed with SIGHUP ignored (nohup) ends it
// wherever it waits.

#include <gtest/gtest.h>
#include <signal.h>
#include <termios.h>

#include <chrono>
#include <string>
#include <vector>

#include "tests/platform/terminal/pty_driver.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;

// Where the game is waiting when the signal comes.
enum class Phase { Banner, TitleTune, TooSmallNotice };

struct PhaseCase {
  const char* name;
  Phase phase;
};

constexpr PhaseCase kPhases[] = {
    {"at the banner's prompt", Phase::Banner},
    {"during the title tune", Phase::TitleTune},
    {"at the too-small notice", Phase::TooSmallNotice},
};

std::vector<std::string> game_env() {
  // The silent speaker: the title tune keeps its time without a sound device.
  return {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"};
}

// Starts `argv` on a pty and brings it to the phase; false when it never got there.
std::unique_ptr<test::PtyProgram> start_at(Phase phase, const std::vector<std::string>& argv) {
  const int rows = phase == Phase::TooSmallNotice ? 24 : 25;
  auto game = std::make_unique<test::PtyProgram>(argv, game_env(), rows, 80);
  if (!game->started()) return nullptr;
  switch (phase) {
    case Phase::Banner:
      if (!game->read_until("Please press", 10s)) return nullptr;
      break;
    case Phase::TitleTune:
      if (!game->read_until("Please press", 10s)) return nullptr;
      game->type("\r");
      // The title picture stands while its tune plays, some 40 seconds.
      if (!game->read_until("presents", 10s)) return nullptr;
      break;
    case Phase::TooSmallNotice:
      if (!game->read_until("this one has 80 by 24", 10s)) return nullptr;
      break;
  }
  game->drain(100ms);
  return game;
}

// The terminal as it was before the game: the same modes, the normal screen.
void expect_given_back(const test::PtyProgram& game) {
  const termios& before = game.initial_modes();
  const termios after = game.modes();
  EXPECT_EQ(after.c_lflag, before.c_lflag) << "the local modes (echo, lines) were not given back";
  EXPECT_EQ(after.c_iflag, before.c_iflag) << "the input modes were not given back";
  EXPECT_EQ(after.c_oflag, before.c_oflag) << "the output modes were not given back";
  const std::string& written = game.transcript();
  const auto entered = written.rfind("\x1b[?1049h");
  const auto left = written.rfind("\x1b[?1049l");
  ASSERT_NE(entered, std::string::npos) << "the game never took the alternate screen";
  EXPECT_TRUE(left != std::string::npos && left > entered) << "the alternate screen was not left";
}

TEST(Signals, EverySignalThatWouldEndTheGameGivesTheTerminalBackFirstWhereverItWaits) {
  struct SignalCase {
    const char* name;
    int number;
  };
  const SignalCase signals[] = {
      {"SIGHUP", SIGHUP},           {"SIGINT", SIGINT},       {"SIGQUIT", SIGQUIT},   {"SIGTERM", SIGTERM},
      {"SIGPIPE", SIGPIPE},         {"SIGALRM", SIGALRM},     {"SIGUSR1", SIGUSR1},   {"SIGUSR2", SIGUSR2},
      {"SIGXCPU", SIGXCPU},         {"SIGVTALRM", SIGVTALRM}, {"SIGPROF", SIGPROF},   {"SIGIO", SIGIO},
      {"SIGPWR", SIGPWR},           {"SIGSTKFLT", SIGSTKFLT}, {"SIGRTMIN", SIGRTMIN}, {"SIGRTMAX", SIGRTMAX},
      {"SIGRTMIN+5", SIGRTMIN + 5},
  };
  for (const PhaseCase& phase : kPhases) {
    for (const SignalCase& signal : signals) {
      SCOPED_TRACE(std::string(signal.name) + " " + phase.name);
      // No core file from the signals whose default writes one.
      auto game = start_at(phase.phase, {"sh", "-c", "ulimit -c 0; exec \"$0\"", DROVAK_GAME});
      ASSERT_TRUE(game) << "the game did not get there";
      game->signal(signal.number);
      EXPECT_EQ(game->wait_for_exit(10s), 128 + signal.number);
      expect_given_back(*game);
    }
  }
}

TEST(Signals, AFileSizeSignalIsIgnoredAndTheGamePlaysOn) {
  // Ignored so that a write past a file-size limit fails with EFBIG, which the
  // game reports, instead of ending it.
  for (const PhaseCase& phase : kPhases) {
    SCOPED_TRACE(phase.name);
    auto game = start_at(phase.phase, {DROVAK_GAME});
    ASSERT_TRUE(game) << "the game did not get there";
    game->signal(SIGXFSZ);
    EXPECT_EQ(game->wait_for_exit(1s), std::nullopt) << "the game ended (128 + 25 is SIGXFSZ)";
    game->signal(SIGTERM);
    EXPECT_EQ(game->wait_for_exit(10s), 128 + SIGTERM);
  }
}

TEST(Hangup, AClosedTerminalEndsTheGameWhereverItWaitsWithSighupIgnored) {
  for (const PhaseCase& phase : kPhases) {
    SCOPED_TRACE(phase.name);
    // As nohup leaves it: SIGHUP ignored, so only the terminal itself says it is gone.
    auto game = start_at(phase.phase, {"sh", "-c", "trap '' HUP; exec \"$0\"", DROVAK_GAME});
    ASSERT_TRUE(game) << "the game did not get there";
    game->hang_up();
    // Long before the title tune would be over: only a game that waits on takes longer.
    EXPECT_EQ(game->wait_for_exit(10s), 0) << "the game did not end, or not as at the end of its input";
  }
}

}  // namespace
}  // namespace drovak
