// The game on a bare pseudo-terminal: it asks a small terminal to grow to 80x25
// and gives the old size back, and names an unknown terminal type, or one that
// cannot place its cursor, in one line.

#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "tests/platform/terminal/pty_driver.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;

std::vector<std::string> env_for(const char* term) {
  return {std::string("TERM=") + term, "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"};
}

TEST(TerminalSize, ASmallTerminalIsAskedToGrowAndGetsItsOldSizeBack) {
  test::PtyProgram game{{DROVAK_GAME}, env_for("xterm-256color"), 24, 80};
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.read_until("\x1b[8;25;80t", 10s)) << "no window-size request";
  ASSERT_TRUE(game.read_until("this one has 80 by 24", 10s)) << "no notice while it is too small";
  game.resize(25, 80);  // what a terminal that honours the request does
  ASSERT_TRUE(game.read_until("Please press", 10s)) << "no banner once it fits";
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait_for_exit(10s), 128 + SIGTERM);
  const std::string& written = game.transcript();
  auto request = written.find("\x1b[8;25;80t");
  auto give_back = written.rfind("\x1b[8;24;80t");
  ASSERT_NE(give_back, std::string::npos) << "the old size was not asked back";
  EXPECT_GT(give_back, request);
}

TEST(TerminalSize, ATerminalLargeEnoughIsLeftAtItsSize) {
  test::PtyProgram game{{DROVAK_GAME}, env_for("xterm-256color"), 30, 100};
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.read_until("Please press", 10s));
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait_for_exit(10s), 128 + SIGTERM);
  EXPECT_EQ(game.transcript().find("\x1b[8;"), std::string::npos);
}

TEST(UnusableTerminal, SaysSoInOneLineAndSuggestsATerminalType) {
  const std::pair<const char*, std::string> cases[] = {
      {"no-such-terminal", "Drovak: unknown terminal type \"no-such-terminal\"; try TERM=xterm-256color."},
      {"", "Drovak: TERM is not set; try TERM=xterm-256color."},
      // Its control bytes escaped: an OSC as ESC, as raw C1 and as C1 in UTF-8.
      {"\x1b]0;PWNED\x07\x9d"
       "0;X\x9c\xc2\x9d"
       "1;Y\xc2\x9c",
       "Drovak: unknown terminal type \"\\x1b]0;PWNED\\x07\\x9d0;X\\x9c\\u009d1;Y\\u009c\"; try TERM=xterm-256color."},
      // Known, but without cursor addressing: an editor's shell buffer, a printing terminal.
      {"dumb", "Drovak: terminal type \"dumb\" cannot place the cursor; try TERM=xterm-256color."},
      {"glasstty", "Drovak: terminal type \"glasstty\" cannot place the cursor; try TERM=xterm-256color."},
  };
  for (const auto& [term, line] : cases) {
    test::PtyProgram game{{DROVAK_GAME}, env_for(term)};
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait_for_exit(10s), 1) << term;
    // The terminal's line discipline turns the line end into CR LF.
    EXPECT_EQ(game.transcript(), line + "\r\n");
  }
}

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

TEST(UnusableTerminal, FewFileDescriptorsAreNamedAsTheCause) {
  if (kSanitized) GTEST_SKIP() << "a sanitizer's runtime takes descriptors of its own before the game starts";
  // Three descriptors are the standard ones; the self-pipe takes two more,
  // reading the terminal's description one (for a moment). Descriptors 3 and
  // 4 are made free, whatever the test itself left open.
  const std::pair<int, std::string> cases[] = {
      {4, "Drovak cannot watch for signals: Too many open files"},
      {5, "Drovak cannot read the description of terminal type \"xterm-256color\": Too many open files"},
  };
  for (const auto& [limit, line] : cases) {
    SCOPED_TRACE(limit);
    const std::string shell = "exec 3>&- 4>&-; ulimit -n " + std::to_string(limit) + "; exec \"$0\"";
    test::PtyProgram game{{"sh", "-c", shell, DROVAK_GAME}, env_for("xterm-256color")};
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait_for_exit(10s), 1);
    EXPECT_EQ(game.transcript(), line + "\r\n");
  }
}

}  // namespace
}  // namespace drovak
