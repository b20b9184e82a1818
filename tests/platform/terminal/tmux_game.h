#pragma once
// The game's end-to-end tests in tmux: the environment every program there
// gets, and a fixture that starts programs in panes of their own.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/terminal/tmux_pane.h"

namespace drovak::test {

// Long enough for the title tune in the foreground; only a hang takes longer.
inline constexpr std::chrono::seconds kTuneLimit{240};

// UTF-8, UTC, a shell prompt of "$ ", and no sound device opened (the silent
// speaker keeps the tunes' time).
std::vector<std::string> game_env();

class TmuxGameTest : public ::testing::Test {
 protected:
  // Skips the test where tmux is not installed.
  void SetUp() override;

  // The program in a pane of its own, after `clock` (what sets its clock:
  // an env command line, or nothing), with a shell behind it that says how
  // it ended ("EXIT=status") and then waits, as at a prompt.
  std::unique_ptr<TmuxPane> start_in_pane(const std::vector<std::string>& clock,
                                          const std::vector<std::string>& program, int width = 80,
                                          int height = 25) const;

  // An interactive shell in a pane, for what it sees of the terminal around the game.
  std::unique_ptr<TmuxPane> start_shell() const;

  std::string tmux_;
};

}  // namespace drovak::test
