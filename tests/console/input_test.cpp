/*
 * Checks the console's three ways of reading keys: read_line returns the raw line, read_answer
 * takes a value from it and asks again when it can't, and await_any_key waits for a single key.
 * Keys are scripted before the call, because the fake keyboard reports end of input once they run
 * out, and that surfaces as a thrown ProgramEnd. The trace names show which kind of wait took
 * place and how often.
 */
#include <gtest/gtest.h>

#include "console/program_end.h"
#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

TEST(ReadLine, ReturnsTheLineExactlyAsTyped) {
  ConsoleRig rig;
  rig.keyboard.type("  walk \n");
  const std::string line = rig.console.read_line();
  EXPECT_EQ(line, "  walk ");
  // The trailing blank and leading blanks count in a comparison, so callers of read_line get no
  // trimming.
  EXPECT_FALSE(texts_equal(line, "walk"));
  // The rig's line drops trailing blanks, so the typed one after "walk" can't be seen here.
  EXPECT_EQ(rig.line(1), "  walk");
  EXPECT_EQ(rig.console.cursor_row(), 2);
  EXPECT_EQ(rig.console.cursor_column(), 1);
  EXPECT_EQ(rig.console.view().cursor, CursorShape::Hidden);
}

TEST(ReadLine, EchoesAtTheCursorInTheCurrentColourAndStreamsOnceAtEnter) {
  ConsoleRig rig;
  rig.console.set_colour(14);
  rig.console.write_text("Command> ");
  rig.keyboard.type("gx");
  // Takes back the x, so "g" and "un" join to "gun"; the stream below gets only the finished line,
  // with no trace of the correction.
  rig.keyboard.press(KeyName::Backspace);
  rig.keyboard.type("un\n");
  EXPECT_EQ(rig.console.read_line(), "gun");
  EXPECT_EQ(rig.line(1), "Command> gun");
  // "Command> " fills columns 1 to 9, so the reply stands in columns 10 to 12.
  EXPECT_EQ(rig.at(1, 10), (Cell{'g', 14}));
  EXPECT_EQ(rig.at(1, 12), (Cell{'n', 14}));
  EXPECT_EQ(rig.display.stream, "Command> gun\n");
}

TEST(ReadLine, TracesTheWaitBeforeAnyKeyAndPresentsBeforeEveryKey) {
  ConsoleRig rig;
  rig.console.write_text("> ");
  rig.keyboard.type("ab\n");
  rig.console.read_line();
  ASSERT_EQ(rig.trace.names(), std::vector<std::string>{"line"});
  const auto& before = rig.trace.events[0].screen;
  EXPECT_EQ(before.trimmed_row(1), ">");
  EXPECT_EQ(before.cursor_column, 3);
  EXPECT_EQ(before.cursor, CursorShape::Underline);
  ASSERT_EQ(rig.display.presented.size(), 3U);  // one before each of the three keys
  EXPECT_EQ(rig.display.presented[1].trimmed_row(1), "> a");
  EXPECT_EQ(rig.display.presented[2].trimmed_row(1), "> ab");
}

TEST(ReadLine, EndOfInputShowsTheLineSoFarAndEndsTheProgram) {
  ConsoleRig rig;
  rig.keyboard.type("walk");
  // Moves the cursor from column 5 back to 4, which shows that the last screen keeps the editing
  // position and not just the text.
  rig.keyboard.press(KeyName::Left);
  try {
    rig.console.read_line();
    FAIL() << "read_line returned without keys";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, ProgramEnd::Reason::EndOfInput);
    EXPECT_EQ(end.status, 0);
  }
  ASSERT_EQ(rig.trace.names(), (std::vector<std::string>{"line", "eof"}));
  const auto& last = rig.trace.events[1].screen;
  EXPECT_EQ(last.trimmed_row(1), "walk");
  EXPECT_EQ(last.cursor_column, 4);
  EXPECT_EQ(rig.display.presented.back().trimmed_row(1), "walk");
  EXPECT_EQ(rig.display.stream, "") << "an unfinished line is not streamed";
}

TEST(ReadAnswer, ValuesOfTypedLines) {
  struct Case {
    const char* typed;
    const char* value;
  };
  // Blanks outside quotes are dropped and those inside kept. An opening quote protects commas and
  // may stay unclosed, while a quote in the middle of a word is an ordinary character.
  const Case cases[] = {
      {"yes", "yes"},
      {"   yes   ", "yes"},
      {"", ""},
      {"     ", ""},
      {"\"\"", ""},
      {"\"a, b\"", "a, b"},
      {"  \" quoted \"   ", " quoted "},
      {"\"unclosed, still", "unclosed, still"},
      {"two words", "two words"},
      {"it\"s", "it\"s"},
  };
  for (const Case& c : cases) {
    ConsoleRig rig;
    rig.keyboard.type(std::string(c.typed) + "\n");
    EXPECT_EQ(rig.console.read_answer("? "), c.value) << c.typed;
    EXPECT_EQ(rig.trace.names(), std::vector<std::string>{"answer"}) << c.typed;
  }
}

TEST(ReadAnswer, RefusedLinesAskAgainBelowRedoFromStart) {
  // A line is refused for a comma outside quotes, even with nothing after it, or for text
  // following a closing quote.
  for (const char* refused : {"a,b", "a,", ",", "\"x\" y", "\"x\",y"}) {
    ConsoleRig rig;
    rig.console.write_text("Before");
    rig.console.end_line();
    // The second line answers the repeated prompt; without it the read would end as end of input.
    rig.keyboard.type(std::string(refused) + "\nno\n");
    EXPECT_EQ(rig.console.read_answer("Instructions? "), "no") << refused;
    EXPECT_EQ(rig.line(1), "Before");
    EXPECT_EQ(rig.line(2), "Instructions? " + std::string(refused));
    EXPECT_EQ(rig.line(3), "");
    EXPECT_EQ(rig.line(4), "Redo from start");
    EXPECT_EQ(rig.line(5), "Instructions? no");
    EXPECT_EQ(rig.console.cursor_row(), 6);
    EXPECT_EQ(rig.console.cursor_column(), 1);
    // Each asking is traced as a wait of its own, the refused one included.
    EXPECT_EQ(rig.trace.names(), (std::vector<std::string>{"answer", "answer"})) << refused;
  }
}

TEST(ReadAnswer, PromptIsWrittenByCharacterWriting) {
  ConsoleRig rig;
  // Columns 75 to 80 hold "Would " and the other five characters run on to row 2. Placed as one
  // item, all eleven would have moved to row 2.
  rig.console.move_cursor(1, 75);
  rig.keyboard.type("y\n");
  rig.console.read_answer("Would you? ");  // no item placement: runs on
  EXPECT_EQ(rig.line(1), std::string(74, ' ') + "Would");
  EXPECT_EQ(rig.line(2), "you? y");
}

TEST(AwaitAnyKey, DiscardsTypedKeysAndShowsNothing) {
  ConsoleRig rig;
  rig.keyboard.type("q");
  rig.console.await_any_key();
  // As the fake only counts discards, the scripted "q" is still there to end the wait.
  EXPECT_EQ(rig.keyboard.discards, 1);
  EXPECT_EQ(rig.trace.names(), std::vector<std::string>{"key"});
  EXPECT_EQ(rig.line(1), "");
  EXPECT_EQ(rig.console.cursor_column(), 1);
  EXPECT_FALSE(rig.display.presented.empty());
}

TEST(AwaitAnyKey, EndOfInputEndsTheProgram) {
  ConsoleRig rig;
  EXPECT_THROW(rig.console.await_any_key(), ProgramEnd);
  // The wait is traced before the keyboard is found empty, so "key" comes ahead of "eof".
  EXPECT_EQ(rig.trace.names(), (std::vector<std::string>{"key", "eof"}));
}

}  // namespace
}  // namespace drovak
