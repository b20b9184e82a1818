// Which colours and cursor shapes the game sends, from the terminal's
// description (the real terminfo database) and what the terminal says of
// itself: the set-ups players have.

#include "platform/terminal/terminal_identity.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <utility>

#include "platform/terminal/terminal_capabilities.h"

namespace drovak {
namespace {

// One set-up: the words shown when it fails, what is known of the terminal, and the colour depth
// that must come out.
struct TerminalSetUp {
  const char* what;
  TerminalIdentity identity;
  ColourDepth depth;
};

// Fills in the TERM name alone and leaves every other field at its default, which stands for a
// terminal that says nothing more about itself.
TerminalIdentity term(const char* name) {
  TerminalIdentity identity;
  identity.term = name;
  return identity;
}

// Changes its own copy and returns it, so a table entry can be written as one expression. The
// change is a plain function pointer, which a lambda converts to only when it captures nothing.
TerminalIdentity with(TerminalIdentity identity, void (*change)(TerminalIdentity&)) {
  change(identity);
  return identity;
}

TEST(ColourChoice, ExactColoursWhereTheTerminalTakesThemTheFixedOnesWhereItHas256) {
  // Many entries share a TERM and differ in one other field, which shows what that field decides:
  // xterm-256color alone gives Cube, but Direct with konsole, kitty or a VTE of 7200, while a VTE
  // of 3405 leaves it at Cube.
  const TerminalSetUp setups[] = {
      {"Debian's xterm under its own TERM", with(term("xterm"), [](TerminalIdentity& i) { i.xterm = true; }),
       ColourDepth::Direct},
      {"xterm as xterm-256color", with(term("xterm-256color"), [](TerminalIdentity& i) { i.xterm = true; }),
       ColourDepth::Direct},
      {"xterm-256color saying nothing more (over ssh)", term("xterm-256color"), ColourDepth::Cube},
      {"xterm saying nothing more", term("xterm"), ColourDepth::Eight},
      {"a -direct entry", term("xterm-direct"), ColourDepth::Direct},
      {"kitty's own entry, which has setrgbf", term("xterm-kitty"), ColourDepth::Direct},
      {"COLORTERM=truecolor (alacritty)",
       with(term("alacritty"), [](TerminalIdentity& i) { i.colorterm = "truecolor"; }), ColourDepth::Direct},
      {"COLORTERM=24bit", with(term("xterm-256color"), [](TerminalIdentity& i) { i.colorterm = "24bit"; }),
       ColourDepth::Direct},
      {"GNOME Terminal (VTE 0.72)", with(term("xterm-256color"), [](TerminalIdentity& i) { i.vte = 7200; }),
       ColourDepth::Direct},
      {"a VTE from before 24-bit colour", with(term("xterm-256color"), [](TerminalIdentity& i) { i.vte = 3405; }),
       ColourDepth::Cube},
      {"konsole", with(term("xterm-256color"), [](TerminalIdentity& i) { i.konsole = true; }), ColourDepth::Direct},
      {"kitty under another TERM", with(term("xterm-256color"), [](TerminalIdentity& i) { i.kitty = true; }),
       ColourDepth::Direct},
      {"mlterm's eight-colour entry", with(term("mlterm"), [](TerminalIdentity& i) { i.mlterm = true; }),
       ColourDepth::Direct},
      {"st", term("st-256color"), ColourDepth::Direct},
      {"urxvt, with the COLORTERM it sets",
       with(term("rxvt-unicode-256color"), [](TerminalIdentity& i) { i.colorterm = "rxvt-xpm"; }), ColourDepth::Direct},
      {"urxvt started from an xterm", with(term("rxvt-unicode-256color"), [](TerminalIdentity& i) { i.xterm = true; }),
       ColourDepth::Direct},
      {"urxvt's 88 colours", term("rxvt-unicode"), ColourDepth::Direct},
      {"sixteen colours", term("xterm-16color"), ColourDepth::Sixteen},
      {"tmux, which brings 24-bit colour down to what its terminal has",
       with(term("tmux-256color"), [](TerminalIdentity& i) { i.tmux = true; }), ColourDepth::Direct},
      {"tmux as TERM=screen", with(term("screen"), [](TerminalIdentity& i) { i.tmux = true; }), ColourDepth::Direct},
      {"GNU screen in a terminal of eight colours, which it brings 256 down to badly",
       with(term("screen"), [](TerminalIdentity& i) { i.screen = true; }), ColourDepth::Eight},
      {"GNU screen in a 256-colour xterm",
       with(term("screen.xterm-256color"),
            [](TerminalIdentity& i) {
              // Both are set, as when variables of the outer terminal are inherited inside screen.
              // The xterm mark alone would give Direct for xterm-256color; here screen must win.
              i.screen = true;
              i.xterm = true;
            }),
       ColourDepth::Cube},
      {"GNU screen started from a truecolor terminal",
       with(term("screen-256color"),
            [](TerminalIdentity& i) {
              // Even a truecolor COLORTERM, enough for Direct in the alacritty entry, must not
              // count once screen is in between.
              i.screen = true;
              i.colorterm = "truecolor";
              i.xterm = true;
            }),
       ColourDepth::Cube},
      {"GNU screen inside tmux", with(term("screen-256color"), [](TerminalIdentity& i) { i.screen = i.tmux = true; }),
       ColourDepth::Cube},
      {"the Linux console", term("linux"), ColourDepth::Eight},
      {"a vt100 in an xterm: no colours at all", with(term("vt100"), [](TerminalIdentity& i) { i.xterm = true; }),
       ColourDepth::Eight},
  };
  for (const TerminalSetUp& setup : setups) {
    // The TERM name picks the terminfo entry, and the whole identity then corrects what that entry
    // says.
    std::optional<TerminalCapabilities> caps = load_capabilities(setup.identity.term, true, setup.identity);
    // Stops the test here, because the checks below read through caps, which is empty when the
    // machine lacks the entry.
    ASSERT_TRUE(caps.has_value()) << "no terminfo entry " << setup.identity.term << " (scripts/install-deps.sh)";
    EXPECT_EQ(caps->depth, setup.depth) << setup.what;
    // The depth alone does not tell whether there are colours: vt100 comes out as Eight with
    // colours false.
    EXPECT_EQ(caps->colours, setup.identity.term != "vt100") << setup.what;
    if (caps->depth == ColourDepth::Direct) {
      // Black as a colour, not the palette's colour 0, which themes make grey or blue.
      EXPECT_EQ(with_parameters(caps->setaf, 0), "\x1b[38;2;0;0;0m") << setup.what;
      // With Direct the parameter is a colour as 0xRRGGBB: AA, 55 and 00 are sent as 170, 85 and
      // 0.
      EXPECT_EQ(with_parameters(caps->setab, 0xAA5500), "\x1b[48;2;170;85;0m") << setup.what;
    }
    // With Cube the parameter is a palette index and is sent as it is. Index 16 is the cube's
    // black, which is sent instead of colour 0.
    if (caps->depth == ColourDepth::Cube) {
      EXPECT_EQ(with_parameters(caps->setaf, 130), "\x1b[38;5;130m") << setup.what;
      EXPECT_EQ(with_parameters(caps->setab, 16), "\x1b[48;5;16m") << setup.what;
    }
  }
}

TEST(ColourChoice, TheEnvironmentIsReadAsTerminalsSetIt) {
  struct Saved {
    // Whether the variable was set is kept apart from its value, because a variable set to nothing
    // and one not set at all are different states to restore.
    const char* name;
    std::string value;
    bool set;
  };
  // Must name every variable this test sets, or its value would leak into later tests. The others
  // are cleared so that the terminal the tests are run from cannot change the result.
  const char* names[] = {
      "TERM", "COLORTERM", "XTERM_VERSION", "VTE_VERSION", "KONSOLE_VERSION", "KITTY_WINDOW_ID", "MLTERM",
      "TMUX", "STY"};
  std::vector<Saved> saved;
  for (const char* name : names) {
    const char* value = std::getenv(name);
    // The value is copied into a string before the variable is removed, as the pointer from getenv
    // need not stay good once the environment changes.
    saved.push_back({name, value == nullptr ? "" : value, value != nullptr});
    unsetenv(name);
  }
  setenv("TERM", "xterm-256color", 1);
  setenv("VTE_VERSION", "7003", 1);
  setenv("TMUX", "", 1);  // set but empty: not in tmux
  TerminalIdentity identity = TerminalIdentity::from_environment();
  EXPECT_EQ(identity.term, "xterm-256color");
  EXPECT_EQ(identity.vte, 7003);
  EXPECT_FALSE(identity.tmux);
  EXPECT_FALSE(identity.xterm);
  // The VTE version decides the family here, although TERM names an xterm entry.
  EXPECT_EQ(family_of(identity), TerminalFamily::Vte);
  // A number past any int is a VTE newer than any, not undefined; a negative or no number is none.
  const std::pair<const char*, int> versions[] = {{"99999999999999999999", INT_MAX}, {"-5", 0}, {"beta", 0}};
  // Each round overwrites the version before it and reads the environment afresh: twenty nines
  // give INT_MAX, while "-5" and "beta" both give 0.
  for (const auto& [text, version] : versions) {
    setenv("VTE_VERSION", text, 1);
    EXPECT_EQ(TerminalIdentity::from_environment().vte, version) << text;
  }
  // By now VTE_VERSION is "beta", which counts as no version, and TMUX is still empty, so neither
  // competes with STY for the family.
  setenv("STY", "1234.pts-0.host", 1);
  setenv("TERM", "screen", 1);
  EXPECT_EQ(family_of(TerminalIdentity::from_environment()), TerminalFamily::Screen);
  // The checks above are EXPECT and not ASSERT, so a failed one still reaches this loop and the
  // environment is put back.
  for (const Saved& s : saved) {
    if (s.set) {
      setenv(s.name, s.value.c_str(), 1);
    } else {
      unsetenv(s.name);
    }
  }
}

TEST(CursorShape, SetWhereTheDescriptionSaysOrTheTerminalIsKnownToTakeIt) {
  struct Case {
    const char* what;
    TerminalIdentity identity;
    bool shape;
  };
  // Three entries have TERM=screen and differ only in who is behind it: GNU screen and tmux take
  // the shape, a bare screen entry does not. For mlterm the answer must be no.
  const Case cases[] = {
      {"xterm, from its entry", term("xterm-256color"), true},
      {"kitty, whose entry lacks Ss", term("xterm-kitty"), true},
      {"kitty under another TERM", with(term("xterm-256color"), [](TerminalIdentity& i) { i.kitty = true; }), true},
      {"urxvt", term("rxvt-unicode-256color"), true},
      {"mlterm, which shows no cursor at all when asked for an underline",
       with(term("mlterm"), [](TerminalIdentity& i) { i.mlterm = true; }), false},
      {"GNU screen, which passes it on", with(term("screen"), [](TerminalIdentity& i) { i.screen = true; }), true},
      {"screen's entry without GNU screen (a shell over ssh)", term("screen"), false},
      {"tmux as TERM=screen", with(term("screen"), [](TerminalIdentity& i) { i.tmux = true; }), true},
      {"xterm under an entry without Ss", with(term("xterm-color"), [](TerminalIdentity& i) { i.xterm = true; }), true},
      {"xterm-color without xterm saying so", term("xterm-color"), false},
      {"the Linux console", term("linux"), false},
  };
  for (const Case& c : cases) {
    std::optional<TerminalCapabilities> caps = load_capabilities(c.identity.term, true, c.identity);
    ASSERT_TRUE(caps.has_value()) << c.what;
    EXPECT_EQ(!caps->ss.empty(), c.shape) << c.what;
    // Setting and giving back go together: one without the other would leave the player's cursor
    // changed after the game, or reset a shape never set.
    EXPECT_EQ(!caps->se.empty(), c.shape) << c.what << ": the shape set is given back";
    if (c.shape) {
      // Checked only where a shape is expected, since elsewhere the string is empty and there is
      // nothing to fill in.
      EXPECT_EQ(with_parameters(caps->ss, 1), "\x1b[1 q") << c.what;
    }
  }
}

}  // namespace
}  // namespace drovak
