/*
 * Checks what fatal_report writes, waits for and throws, on a console over fakes. Each test
 * scripts the keyboard or redirects a stream, calls report, which turns the thrown ProgramEnd into
 * a return value, and then inspects the screen, the stream and the trace. A key must be scripted
 * wherever the report is to finish as fatal, since waiting without one ends as end of input.
 */
#include <gtest/gtest.h>

#include "console/program_end.h"
#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

ProgramEnd report(ConsoleRig& rig, std::string_view message) {
  try {
    // The two numbers come out as four upper-case hex digits each, leading zeros kept: 1A2B:00FF.
    fatal_report(rig.console, message, 0x1A2B, 0x00FF);
  } catch (const ProgramEnd& end) {
    return end;
  }
  ADD_FAILURE() << "fatal_report returned";
  return {};
}

TEST(FatalReport, OnTheConsoleWaitsForAKeyAndEndsWithStatus1) {
  ConsoleRig rig;
  rig.console.set_colour(14);
  rig.console.write_text("Press");
  rig.keyboard.type("x");
  const ProgramEnd end = report(rig, "File not found");
  EXPECT_EQ(end.reason, ProgramEnd::Reason::Fatal);
  EXPECT_EQ(end.status, 1);
  EXPECT_EQ(rig.line(1), "Press");
  // "Press" left the cursor in column 6 of row 1, so the report first moves to a fresh line.
  EXPECT_EQ(rig.line(2), "File not found in line 0 of module DROVAK!  at address 1A2B:00FF");
  EXPECT_EQ(rig.line(3), "");
  EXPECT_EQ(rig.line(4), "Hit any key to return to system");
  EXPECT_EQ(rig.console.cursor_row(), 5);
  EXPECT_EQ(rig.console.cursor_column(), 1);
  EXPECT_EQ(rig.clock.waits.size(), 1U) << "the short pause";
  // The fake counts the discard but keeps the scripted key; were the key dropped, the wait would
  // meet end of input and the reason would not be Fatal.
  EXPECT_EQ(rig.keyboard.discards, 1);
  EXPECT_TRUE(rig.keyboard.keys.empty()) << "one key was awaited";
  ASSERT_EQ(rig.trace.names(), std::vector<std::string>{"key"});
  EXPECT_EQ(rig.trace.events[0].screen.trimmed_row(4), "Hit any key to return to system");
}

TEST(FatalReport, IsWrittenInTheColoursAlreadyOnTheScreen) {
  ConsoleRig rig;
  // A picture's colours, different in every cell, and another colour in force.
  CellGrid& picture = rig.console.writable_cells();
  for (std::size_t i = 0; i < picture.size(); ++i) {
    // Steps of 7 repeat only after 256 cells, so neighbours always differ: cell 36 gets 252 and
    // cell 37 gets 259 - 256 = 3.
    picture[i] = Cell{'#', static_cast<std::uint8_t>(i * 7 % 256)};
  }
  // A copy, taken before the report overwrites the characters, to compare the colours with.
  const CellGrid before = rig.console.cells();
  rig.console.set_colour(14);
  rig.keyboard.type("x");
  report(rig, "Bad file mode");
  const std::string message = "Bad file mode in line 0 of module DROVAK!  at address 1A2B:00FF";
  const std::string hit_key = "Hit any key to return to system";
  for (const auto& [row, text] : {std::pair{2, message}, std::pair{4, hit_key}}) {
    for (std::size_t i = 0; i < text.size(); ++i) {
      const std::size_t at = static_cast<std::size_t>((row - 1) * kScreenColumns) + i;
      // The character comes from the report and the attribute from the picture: colour 14, though
      // in force, must not show.
      ASSERT_EQ(rig.console.cells()[at], (Cell{static_cast<std::uint8_t>(text[i]), before[at].attr}))
          << "row " << row << " column " << i + 1;
    }
  }
}

TEST(FatalReport, RedirectedInputOrOutputGetsTheReportLineOnly) {
  for (const bool keyboard_redirected : {true, false}) {
    ConsoleRig rig;
    // One side is redirected in each round, first the keyboard and then the display, so either
    // alone must be enough to skip the wait for a key.
    rig.keyboard.console = !keyboard_redirected;
    rig.display.console = keyboard_redirected;
    const ProgramEnd end = report(rig, "Bad file mode");
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(rig.display.stream, "\nBad file mode in line 0 of module DROVAK!  at address 1A2B:00FF\n");
    EXPECT_EQ(rig.keyboard.reads, 0);
    EXPECT_TRUE(rig.trace.events.empty());
  }
}

TEST(FatalReport, EndOfInputWhileWaitingEndsTheProgramAsEndOfInput) {
  ConsoleRig rig;
  // No key is scripted, so the wait runs dry and its end of input replaces the fatal reason.
  const ProgramEnd end = report(rig, "Illegal function call");
  EXPECT_EQ(end.reason, ProgramEnd::Reason::EndOfInput);
  EXPECT_EQ(rig.trace.names(), (std::vector<std::string>{"key", "eof"}));
}

}  // namespace
}  // namespace drovak
