// The opening: the maker's banner and its prompt, the title picture under the
// theme tune, the welcome banner and the instructions question.

#include "game/screens/opening.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/music/music_player.h"
#include "console/program_end.h"
#include "console/random.h"
#include "game/core/game_state.h"
#include "game/screens/tunes.h"
#include "tests/game/screens/test_platform.h"

namespace drovak::testing {
namespace {

// Code 205 is the double horizontal line in the PC character set. It is above 127, so where char
// is signed it becomes negative; the cast makes that conversion explicit.
constexpr char kDoubleLine = static_cast<char>(205);

// Runs the opening with these keys; what the opening reached stays in the
// trace and the state whether it ended normally or not.
struct Opening {
  explicit Opening(std::string keys) : test(std::move(keys)) {}

  // The way the program ended, if the opening did not return.
  std::optional<ProgramEnd> run() {
    // The console, random source and player last only for this call, but the platform and the
    // state are members, so what the opening drew, played and filled in can be examined
    // afterwards.
    Console console(test.platform);
    Random random;
    MusicPlayer music(console);
    try {
      // The assignment happens only when run_opening returns. After a ProgramEnd the answer is
      // still the empty string, so look at the result of run before relying on it.
      answer = run_opening(state, console, random, music);
    } catch (const ProgramEnd& end) {
      // The player is stopped here, while it and the console it was built on still exist.
      music.stop();
      return end;
    }
    return std::nullopt;
  }

  const std::vector<Event>& events() const { return test.trace.events; }
  // The pointers lead into the trace itself. Take them after run has finished and use them only
  // while this Opening lives.
  std::vector<const Event*> waits() const { return test.trace.of_kind(Event::Kind::Input); }

  // Open to the tests so that they can remove or replace picture files before calling run.
  TestPlatform test;
  GameState state;
  std::string answer;  // the instructions question's, when the opening returned
};

// The keys answer two prompts: the first Return is the empty reply to the banner, and "n" with its
// Return answers the instructions question.
TEST(Opening, RingsShowsTheMakersBannerAndWaitsOnTheThirdLine) {
  Opening opening("\nn\n");
  ASSERT_EQ(opening.run(), std::nullopt);
  ASSERT_FALSE(opening.events().empty());
  EXPECT_EQ(opening.events().front().kind, Event::Kind::Bell);

  // The list of waits is a temporary, but the event it points to belongs to the trace, so the
  // reference to its screen stays valid.
  const Snapshot& banner = opening.waits().at(0)->screen;
  EXPECT_EQ(banner.trimmed_row(1), " Quillmoor Software - Drovak!");
  EXPECT_EQ(banner.attr(1, 2), 15);   // Quillmoor
  EXPECT_EQ(banner.attr(1, 23), 10);  // Drovak!
  EXPECT_EQ(banner.trimmed_row(3), " Please press [Return] to continue");
  EXPECT_EQ(banner.cursor_row, 3);
  // The prompt is 34 characters with its leading blank, which puts the reply in column 35.
  EXPECT_EQ(banner.cursor_column, 35);
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(banner.trimmed_row(row), "") << row;
}

// Only the colours of the second line are pinned, not its wording. The first four columns are
// checked one by one and the remainder must be all in 15.
TEST(Opening, TheMakersNoticeKeepsItsColourPattern) {
  Opening opening("\nn\n");
  ASSERT_EQ(opening.run(), std::nullopt);
  const Snapshot& banner = opening.waits().at(0)->screen;
  const std::string notice = banner.trimmed_row(2);
  // Without more than four characters the loop below would not run once and its check would pass
  // on nothing.
  ASSERT_GT(notice.size(), 4u);
  EXPECT_EQ(banner.attr(2, 1), 14);
  EXPECT_EQ(banner.attr(2, 2), 14);
  EXPECT_EQ(banner.attr(2, 3), 12);
  EXPECT_EQ(banner.attr(2, 4), 14);
  for (int column = 5; column <= static_cast<int>(notice.size()); ++column) {
    EXPECT_EQ(banner.attr(2, column), 15) << column;
  }
}

TEST(Opening, ThePictureStandsUnderTheWholeThemeTune) {
  Opening opening("\nn\n");
  ASSERT_EQ(opening.run(), std::nullopt);
  const auto& events = opening.events();

  // After the banner prompt: the picture, then the twelve texts in the
  // foreground, then the question; no key is read in between.
  std::size_t at = 0;
  while (events.at(at).kind != Event::Kind::Picture) ++at;
  EXPECT_EQ(events[at - 1].kind, Event::Kind::Input);
  EXPECT_EQ(events[at].text, "DROVAK!.SCR");
  // The first cell's character and the last cell's colour together show that the picture reached
  // both ends of the 25 by 80 screen.
  EXPECT_EQ(events[at].screen.code(1, 1), kTitleCode);
  EXPECT_EQ(events[at].screen.attr(25, 80), kTitleAttr);
  // The index stands on the picture and steps forward before each check, so any other event
  // between two texts, a wait included, fails the comparison of kinds.
  for (std::string_view text : kThemeTune) {
    ++at;
    ASSERT_EQ(events.at(at).kind, Event::Kind::Music);
    EXPECT_EQ(events[at].text, text);
    EXPECT_EQ(events[at].mode, MusicMode::Foreground);
  }
  EXPECT_EQ(events.at(at + 1).kind, Event::Kind::Input);
  EXPECT_EQ(opening.waits().size(), 2u);
}

TEST(Opening, TheWelcomeScreenStandsAsTheConsoleRulesLayItOut) {
  Opening opening("\nn\n");
  ASSERT_EQ(opening.run(), std::nullopt);
  const Snapshot& welcome = opening.waits().at(1)->screen;

  // The rule is 79 line characters and one blank, because row gives the full 80 columns where
  // trimmed_row would drop that last blank.
  const std::string rule = std::string(79, kDoubleLine) + " ";
  EXPECT_EQ(welcome.row(1), rule);
  EXPECT_EQ(welcome.row(3), rule);
  EXPECT_EQ(welcome.attr(1, 1), 9);
  EXPECT_EQ(welcome.attr(3, 79), 9);
  EXPECT_EQ(welcome.row(2), "                               D R O V A K !                                    ");
  EXPECT_EQ(welcome.attr(2, 32), 11);
  EXPECT_EQ(welcome.trimmed_row(4), "");
  EXPECT_EQ(welcome.trimmed_row(5), "                 Welcome to Drovak! - Vantorre!");
  EXPECT_EQ(welcome.attr(5, 18), 12);  // Welcome
  EXPECT_EQ(welcome.attr(5, 29), 10);  // Drovak!
  EXPECT_EQ(welcome.attr(5, 37), 12);  // -
  EXPECT_EQ(welcome.attr(5, 39), 15);  // Vantorre!
  EXPECT_EQ(welcome.trimmed_row(6), "");
  // The question ends in a blank, which trimmed_row would lose. Cutting 29 characters from the
  // full row keeps it, and the cursor then stands in column 30.
  EXPECT_EQ(welcome.row(7).substr(0, 29), "Would you like instructions? ");
  EXPECT_EQ(welcome.attr(7, 1), 14);
  EXPECT_EQ(welcome.cursor_row, 7);
  EXPECT_EQ(welcome.cursor_column, 30);
  // The title picture was cleared away in colour 15.
  for (int row = 8; row <= 25; ++row) {
    EXPECT_EQ(welcome.trimmed_row(row), "") << row;
    // The colour of a blank cell tells what it was cleared with, which the text check alone can't
    // show.
    EXPECT_EQ(welcome.attr(row, 40), 15) << row;
  }
}

TEST(Opening, FillsTheFixedTablesBeforeTheQuestion) {
  Opening opening("\nn\n");
  ASSERT_EQ(opening.run(), std::nullopt);
  EXPECT_EQ(opening.state.enemy_name[4], " Sniper ");
  EXPECT_EQ(opening.state.enemy_damage[1], 5);
  EXPECT_EQ(opening.state.item_name[10], "f-thrower charge ");
}

// In each pair the first Return passes the banner and what follows is the reply. Outer blanks and
// the surrounding quotes are gone from the answer, an empty reply gives an empty string, and
// capitals are kept.
TEST(Opening, KeepsTheAnswerAsReadAnswerGivesIt) {
  for (const auto& [keys, answer] : std::vector<std::pair<std::string, std::string>>{
           {"\n  yes  \n", "yes"}, {"\n\"yes\"\n", "yes"}, {"\n\n", ""}, {"\nYes\n", "Yes"}}) {
    Opening opening(keys);
    ASSERT_EQ(opening.run(), std::nullopt) << keys;
    EXPECT_EQ(opening.answer, answer) << keys;
  }
}

// Wait 0 is the banner, wait 1 the question and wait 2 the new try after the comma made the reply
// refused. Unlike the banner prompt, which writes its last words again, this one leaves row 10
// blank with the cursor in column 1.
TEST(Opening, ARefusedAnswerGetsRedoFromStartAndNothingBeforeTheNewReply) {
  Opening opening("\na,b\nyes\n");
  ASSERT_EQ(opening.run(), std::nullopt);
  const Snapshot& screen = opening.waits().at(2)->screen;
  EXPECT_EQ(screen.trimmed_row(7), "Would you like instructions? a,b");
  EXPECT_EQ(screen.attr(7, 30), 13);  // the answer is typed in colour 13
  EXPECT_EQ(screen.trimmed_row(8), "");
  EXPECT_EQ(screen.trimmed_row(9), "Redo from start");
  EXPECT_EQ(screen.trimmed_row(10), "");
  EXPECT_EQ(screen.cursor_row, 10);
  EXPECT_EQ(screen.cursor_column, 1);
  EXPECT_EQ(opening.answer, "yes");
}

TEST(Opening, ARefusedBannerReplyRepeatsTheBannerFormBeforeThePicture) {
  // The number of waits counts those at the banner, the refused ones and the final empty reply
  // together; the question after the picture adds one more.
  struct Case {
    std::string keys;
    std::size_t banner_waits;
    std::vector<std::string> rows_from_3;  // at the last banner wait
  };
  // The two refusals look different. A plain "x" brings the whole form again on the next line,
  // while "a,b" brings a blank line, the redo message and only the end of the prompt. Blanks alone
  // read as an empty reply, so the last case goes on at once.
  const Case cases[] = {
      {"x\n\nn\n", 2, {" Please press [Return] to continuex", " Please press [Return] to continue"}},
      {"a,b\n\nn\n", 2, {" Please press [Return] to continuea,b", "", "Redo from start", "] to continue"}},
      {"x\ny\n\nn\n",
       3,
       {" Please press [Return] to continuex", " Please press [Return] to continuey",
        " Please press [Return] to continue"}},
      {"   \nn\n", 1, {" Please press [Return] to continue"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    Opening opening(c.keys);
    ASSERT_EQ(opening.run(), std::nullopt);
    const auto waits = opening.waits();
    ASSERT_EQ(waits.size(), c.banner_waits + 1);
    // The wait just before the question's. With "x", "y" and an empty reply the banner waits are 0
    // to 2, so wait 2 is examined, with the prompts on rows 3, 4 and 5.
    const Snapshot& last_banner_wait = waits[c.banner_waits - 1]->screen;
    for (std::size_t i = 0; i < c.rows_from_3.size(); ++i) {
      EXPECT_EQ(last_banner_wait.trimmed_row(3 + static_cast<int>(i)), c.rows_from_3[i]);
    }
    // The banner's own two lines are not written again.
    EXPECT_EQ(last_banner_wait.trimmed_row(1), " Quillmoor Software - Drovak!");
    // The picture comes only after the empty reply.
    std::size_t waits_before_picture = 0;
    for (const Event& event : opening.events()) {
      if (event.kind == Event::Kind::Picture) break;
      if (event.kind == Event::Kind::Input) ++waits_before_picture;
    }
    EXPECT_EQ(waits_before_picture, c.banner_waits);
  }
}

TEST(Opening, AMissingOrShortTitlePictureEndsTheProgramBeforeAnyMusic) {
  struct Case {
    std::string name;
    // An empty optional leaves the file missing, which is a different case from a file that is
    // there but too short.
    std::optional<std::vector<std::uint8_t>> file;  // nothing: no file
    std::string message;
  };
  const Case cases[] = {
      {"missing", std::nullopt, "File not found"},
      {"short header", std::vector<std::uint8_t>{0xFD, 0x00, 0xB8}, "Bad file mode"},
      {"short data", picture_file(kTitleCode, kTitleAttr, 4000, 100), "Bad file mode"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Opening opening("\nk");  // Return at the banner, then the key the report awaits
    // The platform comes with a title picture, so it is removed first and only the cases that
    // carry bytes put one back.
    opening.test.files.files.erase("DROVAK!.SCR");
    if (c.file) opening.test.files.add("DROVAK!.SCR", *c.file);

    const std::optional<ProgramEnd> end = opening.run();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, ProgramEnd::Reason::Fatal);
    EXPECT_EQ(end->status, 1);
    EXPECT_TRUE(opening.test.trace.texts_of(Event::Kind::Music).empty());
    // Holds for the short data too: a picture that fails to load leaves no event, even when some
    // of its cells reached the screen.
    EXPECT_TRUE(opening.test.trace.of_kind(Event::Kind::Picture).empty());

    // The report stands under the banner prompt's line, and waits for one key.
    const auto waits = opening.waits();
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[1]->input, InputKind::Key);
    const Snapshot& report = waits[1]->screen;
    // Searching backwards from position 0 can match only at the start, so this is a test for the
    // beginning of the row. The address after it is left open.
    EXPECT_EQ(report.trimmed_row(5).rfind(c.message + " in line 0 of module DROVAK!  at address ", 0), 0u)
        << report.trimmed_row(5);
  }
}

// A cell takes two bytes, its character and its colour, so the 10 bytes present fill five cells
// although the file announces 4000.
TEST(Opening, AShortTitlePictureShowsTheCellsItHolds) {
  Opening opening("\nk");
  opening.test.files.add("DROVAK!.SCR", picture_file(kTitleCode, kTitleAttr, 4000, 10));
  ASSERT_TRUE(opening.run().has_value());
  const Snapshot& report = opening.waits().at(1)->screen;
  for (int column = 1; column <= 5; ++column) {
    EXPECT_EQ(report.code(1, column), kTitleCode) << column;
    EXPECT_EQ(report.attr(1, column), kTitleAttr) << column;
  }
  // The banner goes on where the copied cells end.
  EXPECT_EQ(report.trimmed_row(1).substr(5), "lmoor Software - Drovak!");
  // The five copied cells replace " Quil", so column 6 is the first one left from the banner, with
  // its own colour.
  EXPECT_EQ(report.attr(1, 6), 15);
  EXPECT_EQ(report.trimmed_row(3), " Please press [Return] to continue");
}

// The comparison itself neither trims, unquotes nor folds case. A reply typed with blanks or
// quotes around "yes" still counts in the program because reading the answer has removed them
// before this check.
TEST(WantsInstructions, OnlyTheFourYesAnswersExactlyAsTyped) {
  for (std::string_view yes : {"Y", "y", "YES", "yes"}) EXPECT_TRUE(wants_instructions(yes)) << yes;
  for (std::string_view no : {"", "Yes", "YeS", "yES", "n", "N", "no", "ye", "yess", " yes", "yes ", "\"yes\"", "Y "}) {
    EXPECT_FALSE(wants_instructions(no)) << no;
  }
}

}  // namespace
}  // namespace drovak::testing
