#include <gtest/gtest.h>

#include "console/program_end.h"
#include "fake_platform.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

ProgramEnd report(ConsoleRig& rig, std::string_view message) {
  try {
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
  EXPECT_EQ(rig.line(2), "File not found in line 0 of module DROVAK!  at address 1A2B:00FF");
  EXPECT_EQ(rig.line(3), "");
  EXPECT_EQ(rig.line(4), "Hit any key to return to system");
  EXPECT_EQ(rig.at(2, 1), (Cell{'F', 14})) << "written in the current colour";
  EXPECT_EQ(rig.console.cursor_row(), 5);
  EXPECT_EQ(rig.console.cursor_column(), 1);
  EXPECT_EQ(rig.clock.waits.size(), 1U) << "the short pause";
  EXPECT_EQ(rig.keyboard.discards, 1);
  EXPECT_TRUE(rig.keyboard.keys.empty()) << "one key was awaited";
  ASSERT_EQ(rig.trace.names(), std::vector<std::string>{"key"});
  EXPECT_EQ(rig.trace.events[0].screen->line(4), "Hit any key to return to system");
}

TEST(FatalReport, RedirectedInputOrOutputGetsTheReportLineOnly) {
  for (const bool keyboard_redirected : {true, false}) {
    ConsoleRig rig;
    rig.keyboard.console = !keyboard_redirected;
    rig.display.console = keyboard_redirected;
    const ProgramEnd end = report(rig, "Bad file mode");
    EXPECT_EQ(end.status, 1);
    EXPECT_EQ(rig.display.stream,
              "\nBad file mode in line 0 of module DROVAK!  at address 1A2B:00FF\n");
    EXPECT_EQ(rig.keyboard.reads, 0);
    EXPECT_TRUE(rig.trace.events.empty());
  }
}

TEST(FatalReport, EndOfInputWhileWaitingEndsTheProgramAsEndOfInput) {
  ConsoleRig rig;
  const ProgramEnd end = report(rig, "Illegal function call");
  EXPECT_EQ(end.reason, ProgramEnd::Reason::EndOfInput);
  EXPECT_EQ(rig.trace.names(), (std::vector<std::string>{"key", "eof"}));
}

}  // namespace
}  // namespace drovak
