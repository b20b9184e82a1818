// The whole program on a test platform: the way through the screens, how it
// ends, and the exit status it gives.

#include "game/screens/program.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/game/screens/test_platform.h"

namespace drovak::testing {
namespace {

TEST(Program, TheInstructionsAreShownForEachYesAnswerAsTyped) {
  struct Case {
    std::string answer;
    bool shown;
  };
  const Case cases[] = {
      {"Y", true},    {"y", true},    {"YES", true}, {"yes", true}, {"  yes   ", true}, {"\"yes\"", true},
      {"Yes", false}, {"YeS", false}, {"n", false},  {"N", false},  {"", false},        {"no", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("answer [" + c.answer + "]");
    // Return at the banner, the answer, then the input ends at the next wait.
    TestPlatform test("\n" + c.answer + "\n");
    EXPECT_EQ(run_program(test.platform), 0);

    const auto waits = test.trace.of_kind(Event::Kind::Input);
    ASSERT_EQ(waits.size(), 3u);
    const Snapshot& next = waits[2]->screen;
    if (c.shown) {
      EXPECT_EQ(waits[2]->input, InputKind::Answer);
      EXPECT_EQ(next.trimmed_row(24), kPagePrompt);
      EXPECT_EQ(next.trimmed_row(3), std::string(80, '='));
    } else {
      // Straight into the game: its command prompt reads a whole line.
      EXPECT_EQ(waits[2]->input, InputKind::Line);
      EXPECT_NE(next.trimmed_row(24), kPagePrompt);
    }
  }
}

TEST(Program, EndsNormallyAfterTheClosingWithStatusZero) {
  // The banner, no instructions, quitting at the first command, the closing.
  TestPlatform test("\nn\nend\n\n");
  EXPECT_EQ(run_program(test.platform), 0);

  const auto& events = test.trace.events;
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, Event::Kind::End);
  EXPECT_EQ(events.back().number, 0);
  EXPECT_EQ(test.trace.of_kind(Event::Kind::End).size(), 1u);
  EXPECT_TRUE(test.trace.of_kind(Event::Kind::Exhausted).empty());
  // The end shows the farewell, which the closing left standing.
  EXPECT_EQ(events.back().screen.trimmed_row(3), "           Thank you for using this Quillmoor program!");
  // Both pictures and both tunes came, in their order.
  const auto pictures = test.trace.of_kind(Event::Kind::Picture);
  ASSERT_EQ(pictures.size(), 2u);
  EXPECT_EQ(pictures[0]->text, "DROVAK!.SCR");
  EXPECT_EQ(pictures[1]->text, "endvak.scr");
  EXPECT_EQ(test.trace.texts_of(Event::Kind::Music).size(), 12u + 17u);
}

TEST(Program, SilencesTheSpeakerOnceBeforeItReportsTheEnd) {
  struct Case {
    std::string name;
    std::string keys;
    bool title_missing;
  };
  const Case cases[] = {
      {"normal end", "\nn\nend\n\n", false},
      {"fatal report", "\nk", true},
      {"end of input", "\nn\nend\n", false},  // at the closing prompt, the tune not begun
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test(c.keys);
    if (c.title_missing) test.files.files.erase("DROVAK!.SCR");
    run_program(test.platform);
    ASSERT_EQ(test.speaker.silenced_after.size(), 1u);
    // Nothing of the program is traced after the silence but its end.
    const std::size_t events = test.trace.events.size();
    const bool reported_end = test.trace.events.back().kind == Event::Kind::End;
    EXPECT_EQ(test.speaker.silenced_after[0], reported_end ? events - 1 : events);
  }
}

TEST(Program, TheEndOfInputEndsItWithStatusZeroAndNoEndOfItsOwn) {
  for (const std::string keys : {"", "\n", "\nyes\n\n", "\nn\nwalk\n"}) {
    SCOPED_TRACE(keys);
    TestPlatform test(keys);
    EXPECT_EQ(run_program(test.platform), 0);
    EXPECT_TRUE(test.trace.of_kind(Event::Kind::End).empty());
    EXPECT_EQ(test.trace.of_kind(Event::Kind::Exhausted).size(), 1u);
    EXPECT_EQ(test.trace.events.back().kind, Event::Kind::Exhausted);
  }
}

TEST(Program, AFatalReportEndsItWithStatusOne) {
  struct Case {
    std::string name;
    std::string missing;
    std::string keys;  // up to the picture, then the key the report awaits
    std::size_t music_texts;
  };
  const Case cases[] = {
      {"title", "DROVAK!.SCR", "\nk", 0},
      {"closing", "endvak.scr", "\nn\nend\n\nk", 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestPlatform test(c.keys);
    test.files.files.erase(c.missing);
    EXPECT_EQ(run_program(test.platform), 1);

    const auto ends = test.trace.of_kind(Event::Kind::End);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0]->number, 1);
    EXPECT_EQ(&test.trace.events.back(), ends[0]);
    EXPECT_EQ(test.trace.texts_of(Event::Kind::Music).size(), c.music_texts);
    // The report's key was awaited and taken.
    EXPECT_EQ(test.trace.events[test.trace.events.size() - 2].input, InputKind::Key);
    EXPECT_TRUE(test.trace.of_kind(Event::Kind::Exhausted).empty());
  }
}

}  // namespace
}  // namespace drovak::testing
