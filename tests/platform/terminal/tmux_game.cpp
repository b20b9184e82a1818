/*
 * Builds command lines for panes that share one environment, using the tmux path that SetUp must
 * find before either start method runs.
 */
#include "tests/platform/terminal/tmux_game.h"

#include "tests/support/child_process.h"

namespace drovak::test {

std::vector<std::string> game_env() {
  // SSH_CONNECTION keeps the sound device closed.
  // Under AddressSanitizer, faketime's preloaded library has to be let in first.
  return {"LANG=C.UTF-8", "LC_ALL=C.UTF-8",
          "TZ=UTC",       "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22",
          "ESCDELAY=25",  "ASAN_OPTIONS=verify_asan_link_order=0",
          "PS1=$ "};
}

void TmuxGameTest::SetUp() {
  const auto tmux = find_on_path("tmux");
  if (!tmux) GTEST_SKIP() << "tmux is not installed: the game cannot be given a terminal here";
  tmux_ = *tmux;
}

std::unique_ptr<TmuxPane> TmuxGameTest::start_in_pane(const std::vector<std::string>& clock,
                                                      const std::vector<std::string>& program, int width,
                                                      int height) const {
  // The first word after the script becomes $0 and the rest "$@", so quoting keeps each argument
  // whole: clock {"env", "A=1"} and program {"game"} run env A=1 game. With an empty clock, $0 is
  // the program itself. The final sleep keeps the pane open after the exit status is printed.
  std::vector<std::string> argv = {"sh", "-c", "\"$0\" \"$@\"; echo EXIT=$?; exec sleep 3600"};
  argv.insert(argv.end(), clock.begin(), clock.end());
  argv.insert(argv.end(), program.begin(), program.end());
  return std::make_unique<TmuxPane>(tmux_, width, height, game_env(), argv);
}

// Startup files are skipped because they could replace the PS1 set by game_env().
std::unique_ptr<TmuxPane> TmuxGameTest::start_shell() const {
  return std::make_unique<TmuxPane>(tmux_, 80, 25, game_env(),
                                    std::vector<std::string>{"bash", "--norc", "--noprofile", "-i"});
}

}  // namespace drovak::test
