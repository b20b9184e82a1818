// The terminal's description as the display uses it: strings free of padding,
// the keypad's transmit mode, and the fixed colours a 256-colour terminal
// shows the PC's in.

#include "platform/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/terminal/palette.h"

// Last: term.h defines a macro for every capability name.
#include <curses.h>
#include <term.h>

namespace drovak {
namespace {

TEST(Padding, DelaysAreTakenOutAndEverythingElseStays) {
  struct Case {
    const char* capability;
    const char* sent;
  };
  const Case cases[] = {
      {"\x1b[5m$<2>", "\x1b[5m"},
      {"\x1b[H\x1b[J$<50>", "\x1b[H\x1b[J"},
      {"$<5*/>\x1b[K", "\x1b[K"},
      {"a$<1.5*>b$<20/>c", "abc"},
      {"\x1b[A", "\x1b[A"},
      {"$<>", "$<>"},            // no delay: text
      {"$<x>", "$<x>"},          // not a number: text
      {"cost $<5", "cost $<5"},  // never closed: text
      {"$$<3>", "$"},
      {"$<1.2.3>", "$<1.2.3>"},
  };
  for (const Case& c : cases) EXPECT_EQ(without_padding(c.capability), c.sent) << c.capability;
}

TEST(Padding, Vt100StringsComeWithoutTheirDelays) {
  std::optional<TerminalCapabilities> caps = load_capabilities("vt100", false);
  ASSERT_TRUE(caps.has_value()) << "no terminfo entry vt100 (scripts/install-deps.sh)";
  // vt100's entry pads these; its cup pads after the parameters are filled in.
  for (const std::string* s : {&caps->bold, &caps->blink, &caps->clear, &caps->el, &caps->cuu1, &caps->cuf1}) {
    EXPECT_EQ(s->find("$<"), std::string::npos) << *s;
    EXPECT_FALSE(s->empty());
  }
  EXPECT_EQ(with_parameters(caps->cup, 4, 9), "\x1b[5;10H");
  EXPECT_EQ(with_parameters(caps->csr, 0, 23), "\x1b[1;24r");
}

// What tiparm makes of a capability, padding taken out: what with_parameters
// must give, however it gets there.
std::string from_tiparm(const std::string& capability, long first, long second) {
  const char* text = tiparm(capability.c_str(), first, second);
  return text == nullptr ? std::string{} : without_padding(text);
}

TEST(Parameters, EveryMoveAndColourOfTheUsualEntriesIsWhatTiparmMakesOfIt) {
  const long values[] = {0, 1, 7, 9, 10, 23, 24, 79, 99, 100, 255, 0x123456, 0xFFFFFF};
  for (const char* term : {"xterm-256color", "xterm-direct", "xterm", "linux", "vt100", "screen", "st-256color",
                           "rxvt-unicode-256color", "tmux-256color", "ansi"}) {
    std::optional<TerminalCapabilities> caps = load_capabilities(term, true);
    ASSERT_TRUE(caps.has_value()) << term;
    for (const std::string* capability : {&caps->cup, &caps->hpa, &caps->vpa, &caps->cuf, &caps->cub, &caps->cud,
                                          &caps->cuu, &caps->csr, &caps->indn, &caps->setaf, &caps->setab, &caps->ss}) {
      if (capability->empty()) continue;
      for (long first : values) {
        for (long second : {0L, 5L, 79L}) {
          EXPECT_EQ(with_parameters(*capability, first, second), from_tiparm(*capability, first, second))
              << term << " " << *capability << " " << first << "," << second;
        }
      }
    }
  }
}

TEST(Parameters, FormsBeyondThePlainOnesAreFilledInAsTiparmFillsThem) {
  // The plain forms, each alone and together, and forms a hand-made
  // formatter could get wrong: widths, characters, arithmetic, conditionals,
  // a percent sign, padding, a lone % at the end.
  const char* capabilities[] = {
      "\x1b[%i%p1%d;%p2%dH",
      "\x1b[%p2%d;%p1%dH",
      "\x1b[%p1%dG",
      "%i%p1%d",
      "100%%",
      "%p1%d%%",
      "\x1b[%p1%02d",
      "\x1b=%p1%' '%+%c%p2%' '%+%c",
      "\x1b[%?%p1%{8}%<%t3%p1%d%e38;5;%p1%d%;m",
      "\x1b[%p1%{10}%+%dm",
      "\x1b[%p1%dX$<5>",
      "\x1b[H$<2/>%p1%d",
      "%",
      "text %d",
  };
  for (const char* capability : capabilities) {
    for (long first : {0L, 3L, 12L, 254L}) {
      EXPECT_EQ(with_parameters(capability, first, 7), from_tiparm(capability, first, 7)) << capability << " " << first;
    }
  }
}

TEST(KeypadMode, EntriesWithKeyStringsOfTransmitModeHaveBothWays) {
  for (const char* term : {"xterm-256color", "st-256color", "rxvt-unicode-256color", "vt100", "screen"}) {
    std::optional<TerminalCapabilities> caps = load_capabilities(term, true);
    ASSERT_TRUE(caps.has_value()) << term;
    EXPECT_FALSE(caps->smkx.empty()) << term;
    EXPECT_FALSE(caps->rmkx.empty()) << term;
  }
}

TEST(FixedColours, EachPcColourIsWithinTenOfAColourThatThemesLeaveAlone) {
  // The formula of the fixed colours, where it is easy to get wrong: the
  // cube's first step is 95, the grey ramp starts at 8.
  EXPECT_EQ(fixed_colour_rgb(16), 0x000000u);
  EXPECT_EQ(fixed_colour_rgb(17), 0x00005Fu);
  EXPECT_EQ(fixed_colour_rgb(130), 0xAF5F00u);
  EXPECT_EQ(fixed_colour_rgb(231), 0xFFFFFFu);
  EXPECT_EQ(fixed_colour_rgb(232), 0x080808u);
  EXPECT_EQ(fixed_colour_rgb(255), 0xEEEEEEu);
  for (int pc = 0; pc < 16; ++pc) {
    int index = pc_to_fixed_colour(pc);
    EXPECT_GE(index, 16) << "PC colour " << pc;
    EXPECT_LE(index, 255) << "PC colour " << pc;
    std::uint32_t want = pc_to_rgb(pc);
    std::uint32_t got = fixed_colour_rgb(index);
    for (int shift : {16, 8, 0}) {
      EXPECT_LE(std::abs(static_cast<int>(want >> shift & 0xFF) - static_cast<int>(got >> shift & 0xFF)), 10)
          << "PC colour " << pc << " as " << index;
    }
  }
  // Brown is brown, not the cube's olive.
  EXPECT_EQ(pc_to_fixed_colour(6), 130);
}

}  // namespace
}  // namespace drovak
