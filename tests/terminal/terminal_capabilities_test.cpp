// The terminal's description as the display uses it: strings free of padding,
// the keypad's transmit mode, and the fixed colours a 256-colour terminal
// shows the PC's in.

#include "platform/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/terminal/palette.h"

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
      {"$<>", "$<>"},        // no delay: text
      {"$<x>", "$<x>"},      // not a number: text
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
