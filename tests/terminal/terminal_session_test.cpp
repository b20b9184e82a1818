// Which terminal description the game asks curses for.

#include "platform/terminal/terminal_session.h"

#include <gtest/gtest.h>

namespace drovak {
namespace {

// A COLORTERM of truecolor or 24bit puts the "-direct" entry of the terminal's family first, with
// TERM itself as the fallback: xterm-256color gives xterm-direct, then xterm-256color. A TERM that
// is already direct is tried once.
TEST(TerminalDescriptions, ExactColoursWhereTheTerminalSaysItHasThem) {
  struct Case {
    const char* term;
    // Null stands for an unset variable, which must give the same result as an empty or unknown
    // value.
    const char* colorterm;
    std::vector<std::string> tried;
  };
  const Case cases[] = {
      {"xterm-256color", "truecolor", {"xterm-direct", "xterm-256color"}},
      {"xterm-256color", "24bit", {"xterm-direct", "xterm-256color"}},
      {"tmux-256color", "truecolor", {"tmux-direct", "tmux-256color"}},
      {"xterm", "truecolor", {"xterm-direct", "xterm"}},
      {"konsole-direct", "truecolor", {"konsole-direct"}},
      {"xterm-256color", nullptr, {"xterm-256color"}},
      {"xterm-256color", "", {"xterm-256color"}},
      {"xterm-256color", "yes", {"xterm-256color"}},
      {"linux", nullptr, {"linux"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(terminal_descriptions(c.term, c.colorterm), c.tried)
        << c.term << " with COLORTERM " << (c.colorterm ? c.colorterm : "(unset)");
  }
}

}  // namespace
}  // namespace drovak
