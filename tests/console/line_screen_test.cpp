// How a line being typed is shown: at the cursor, running on over the next
// screen lines and scrolling, and kept consistent while it is edited.

#include <gtest/gtest.h>

#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

TEST(LineOnScreen, RunsOnPastColumn80AndShrinksBackToBlanks) {
  ConsoleRig rig;
  rig.console.write_text("> ");
  rig.keyboard.type(std::string(85, 'a'));
  for (int i = 0; i < 10; ++i) rig.keyboard.press(KeyName::Left);
  rig.keyboard.press(KeyName::CtrlEnd);  // the line is now 75 characters
  rig.keyboard.type("\n");
  EXPECT_EQ(rig.console.read_line(), std::string(75, 'a'));
  EXPECT_EQ(rig.line(1), "> " + std::string(75, 'a'));
  EXPECT_EQ(rig.line(2), "") << "the run-on part is blanked";
  EXPECT_EQ(rig.console.cursor_row(), 2);
  EXPECT_EQ(rig.console.cursor_column(), 1);
}

TEST(LineOnScreen, DeletingRedrawsTheTailOverTheLineBreak) {
  ConsoleRig rig;
  const std::string typed = std::string(79, 'a') + "bcd";
  rig.keyboard.type(typed);
  rig.keyboard.press(KeyName::Home);
  rig.keyboard.press(KeyName::Delete);
  rig.keyboard.type("\n");
  EXPECT_EQ(rig.console.read_line(), std::string(78, 'a') + "bcd");
  EXPECT_EQ(rig.line(1), std::string(78, 'a') + "bc");
  EXPECT_EQ(rig.line(2), "d");
  // This cell held the "d" before the deletion; the redraw has to blank one cell beyond the new
  // end of the line.
  EXPECT_EQ(rig.at(2, 2), (Cell{32, 7}));
  // Enter was pressed with the cursor at the start: the line advance is from line 1.
  EXPECT_EQ(rig.console.cursor_row(), 2);
}

// The start of the line moves up with each scroll, from row 24 to row 22 here, and Home has to
// find it there. "S" types over the first x, since insert mode is off, and "E" is appended, which
// gives 96 characters.
TEST(LineOnScreen, GrowingPastLine24ScrollsAndKeepsEditing) {
  ConsoleRig rig;
  rig.console.move_cursor(23, 1);
  rig.console.write_chars("old");
  rig.console.move_cursor(25, 1);
  rig.console.write_chars("status");
  rig.console.move_cursor(24, 71);
  rig.keyboard.type(std::string(95, 'x'));
  rig.keyboard.press(KeyName::Home);
  rig.keyboard.type("S");
  rig.keyboard.press(KeyName::End);
  rig.keyboard.type("E\n");
  std::string expected(96, 'x');
  expected.front() = 'S';
  expected.back() = 'E';
  EXPECT_EQ(rig.console.read_line(), expected);
  // 10 characters on the first line, 80 on the second, 6 on the third:
  // two scrolls while typing, one more for the final line advance.
  EXPECT_EQ(rig.line(20), "old");
  EXPECT_EQ(rig.line(21), std::string(70, ' ') + expected.substr(0, 10));
  EXPECT_EQ(rig.line(22), expected.substr(10, 80));
  EXPECT_EQ(rig.line(23), expected.substr(90));
  EXPECT_EQ(rig.line(24), "");
  EXPECT_EQ(rig.line(25), "status") << "line 25 never scrolls";
  EXPECT_EQ(rig.console.cursor_row(), 24);
  EXPECT_EQ(rig.console.cursor_column(), 1);
}

TEST(LineOnScreen, ALineStartingOnLine25RunsOnToLine24) {
  ConsoleRig rig;
  rig.console.move_cursor(25, 75);
  rig.keyboard.type("abcdefgh\n");
  EXPECT_EQ(rig.console.read_line(), "abcdefgh");
  EXPECT_EQ(rig.line(25), std::string(74, ' ') + "abcdef");
  // The run-on went to line 24, then the line advance scrolled it to 23.
  EXPECT_EQ(rig.line(23), "gh");
  EXPECT_EQ(rig.console.cursor_row(), 24);
}

TEST(LineOnScreen, APromptThatFillsItsLineStartsTheTypingOnTheNext) {
  ConsoleRig rig;
  rig.keyboard.type("yes\n");
  EXPECT_EQ(rig.console.read_answer(std::string(80, '?')), "yes");
  // The first event is the start of the line input, with the screen as it stood then. Column 81
  // means that the full prompt has not yet moved the cursor down; the first typed character does
  // that.
  EXPECT_EQ(rig.trace.events[0].screen.cursor_row, 1);
  EXPECT_EQ(rig.trace.events[0].screen.cursor_column, 81);
  EXPECT_EQ(rig.line(2), "yes");
  EXPECT_EQ(rig.console.cursor_row(), 3);
}

TEST(LineOnScreen, ExactlyEightyTypedCharactersThenEnterMoveDownOneLine) {
  ConsoleRig rig;
  rig.keyboard.type(std::string(80, 'z') + "\n");
  rig.console.read_line();
  EXPECT_EQ(rig.display.presented.back().cursor_column, 81) << "the cursor waits at the end of the line";
  EXPECT_EQ(rig.console.cursor_row(), 2);
  EXPECT_EQ(rig.console.cursor_column(), 1);
  EXPECT_EQ(rig.display.stream, std::string(80, 'z') + "\n");
}

TEST(LineOnScreen, CursorShapeFollowsTheEditingMode) {
  ConsoleRig rig;
  rig.keyboard.type("a");
  rig.keyboard.press(KeyName::Insert);
  rig.keyboard.type("b");
  rig.keyboard.press(KeyName::Left);
  rig.keyboard.type("\n");
  rig.console.read_line();
  const auto& shown = rig.display.presented;
  // One screen is presented before each of the five keys is read: a, Insert, b, Left and Enter.
  // Index 2 is therefore the first screen after Insert, and index 4 the first after Left.
  ASSERT_EQ(shown.size(), 5U);
  EXPECT_EQ(shown[0].cursor, CursorShape::Underline);
  EXPECT_EQ(shown[2].cursor, CursorShape::Block);
  EXPECT_EQ(shown[3].cursor, CursorShape::Block);
  EXPECT_EQ(shown[4].cursor, CursorShape::Underline) << "Left switched insert off";
  EXPECT_EQ(rig.console.view().cursor, CursorShape::Hidden);
}

TEST(LineOnScreen, KeysWithoutMeaningSoundTheBellAndChangeNothing) {
  ConsoleRig rig;
  rig.keyboard.type("ab");
  rig.keyboard.press(KeyName::Up);
  rig.keyboard.press(KeyName::Unmapped);
  rig.keyboard.type("c\n");
  EXPECT_EQ(rig.console.read_line(), "abc");
  // The "line" event comes from the start of the input, and each refused key adds one bell.
  // Ordinary characters leave no event of their own.
  EXPECT_EQ(rig.trace.names(), (std::vector<std::string>{"line", "bell", "bell"}));
  EXPECT_EQ(rig.speaker.bells, 2);
  EXPECT_EQ(rig.line(1), "abc");
}

// The limit is 255 characters. The 256th is dropped with one bell, and Enter is still accepted on
// the full line.
TEST(LineOnScreen, ATooLongLineRingsAndKeepsItsLength) {
  ConsoleRig rig;
  rig.keyboard.type(std::string(256, 'q') + "\n");
  EXPECT_EQ(rig.console.read_line(), std::string(255, 'q'));
  EXPECT_EQ(rig.speaker.bells, 1);
}

}  // namespace
}  // namespace drovak
