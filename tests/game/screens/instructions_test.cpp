// The four instruction pages: where each page's lines and prompt come out,
// their colours, and the refused replies.

#include "game/screens/instructions.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "tests/game/screens/test_platform.h"

namespace drovak::testing {
namespace {

// Shows the pages with these keys; gives the trace's waits.
std::vector<Event> show_pages(const std::string& keys, bool& returned) {
  TestPlatform test(keys);
  Console console(test.platform);
  // Cleared first and set only after show_instructions comes back, so a ProgramEnd, which is
  // swallowed here, leaves it false. The caller tells the two endings apart by this flag alone.
  returned = false;
  try {
    show_instructions(console);
    returned = true;
  } catch (const ProgramEnd&) {
  }
  // The events are copied because of_kind gives pointers into the trace, and the trace goes away
  // with the local platform when this function returns.
  std::vector<Event> waits;
  for (const Event* event : test.trace.of_kind(Event::Kind::Input)) waits.push_back(*event);
  return waits;
}

const std::string kEquals(80, '=');

// The rows must stand in rising order. The check walks them with one index that moves on only at a
// match, so a row out of order would never be reached and those after it would count as unexpected
// text.
struct Page {
  int number;
  int prompt_row;
  std::vector<std::pair<int, std::string>> rows;  // every other row up to the prompt is empty
};

// A row that isn't listed is a claim too: on page 1, rows 1, 2, 9, 10, 12 and 14 to 23 must be
// blank. The page number also picks the wait to look at, so the numbers must run from 1 in the
// order the pages are shown.
const Page kPages[] = {
    {1,
     24,
     {{3, kEquals},
      {4, " You are a soldier behind enemy lines - a seasoned combat veteran who somehow"},
      {5, "became separated from his patrol - trapped in enemy territory!  You know"},
      {6, "your base is only 25 quadrants away, but each and every quadrant is filled"},
      {7, "with enemy soldiers and sometimes hostile natives.  The biggest question"},
      {8, "facing you is 'can I make it out alive?'"},
      {11, "                           <Good Luck, soldier!>"},
      {13, kEquals}}},
    {2,
     23,
     {{1, "Your commands are:"},
      {3, "WALK"},
      {4, "----------"},
      {5, "This is how you move through"},
      {6, "the jungle"},
      {8, "RUN"},
      {9, "----------"},
      {10, "Sometimes you can escape from an enemy this way --- don't count on it though!"},
      {12, "(GREN)ade"},
      {13, "----------"},
      {14, "This is a very powerful weapon which"},
      {15, "will kill just about anything instantly!  However, you can"},
      {16, "injure yourself slightly with this weapon, so use it carefully!"},
      {18, "KNIFE"},
      {19, "----------"},
      {20, "This weapon can be used again and again"},
      {21, "but there is a chance that it will break"}}},
    {3,
     21,
     {{2, "machine (GUN)"},
      {3, "----------"},
      {4, "This is probably the weapon you"},
      {5, "will use most often, but you will run out of bullets if you aren't careful"},
      {7, "(FLAME)thrower"},
      {8, "----------"},
      {9, "This is a very dangerous weapon because in using this you may block your only"},
      {10, "escape path. However, it will kill anything you shoot with it"},
      {12, "STATUS"},
      {13, "----------"},
      {14, "This will give you the number of rounds of ammunition, flame charges, etc., your"},
      {15, " strength , your enemy's strength, and the amount of 'treasure' you have"},
      {17, "END"},
      {18, "----------"},
      {19, "Ends the game (and your life)"}}},
    {4,
     17,
     {{1, "TALK"},
      {2, "-----"},
      {3, "This command allows you to try and be friendly to the enemy (Untrained Soldiers"},
      {4, "etc.) Be careful though, because even those untrained soldiers can be dangerous!"},
      {7, "Your enemies range in strength (weakest to strongest):"},
      {9, "   Untrained Soldier  Leftist Terrorist  Soldier  Sniper  F-15 Strike Eagle"},
      {12, " When an enemy attacks you, points are subtracted from your strength, which'll"},
      {13, "start at 150. If you kill an enemy, you'll get whatever he possesses - weapons"},
      {14, "or loot. There'll be twenty-five random enemies waiting for you throughout the"},
      {15, "jungle, the more of them you kill, the more points you get..."}}},
};

// Four empty replies answer four prompts, so there is exactly one wait to a page and page n stands
// at index n - 1.
TEST(Instructions, EachPageStandsWithItsPromptWhereItsLinesEnd) {
  bool returned = false;
  const std::vector<Event> waits = show_pages("\n\n\n\n", returned);
  EXPECT_TRUE(returned);
  ASSERT_EQ(waits.size(), 4u);
  for (const Page& page : kPages) {
    SCOPED_TRACE("page " + std::to_string(page.number));
    const Snapshot& screen = waits[page.number - 1].screen;
    EXPECT_EQ(waits[page.number - 1].input, InputKind::Answer);
    std::size_t next = 0;
    for (int row = 1; row < page.prompt_row; ++row) {
      std::string expected;
      // The index moves on only when the listed row is the current one; otherwise the row is
      // expected to be empty. On page 4, row 4 takes the fourth entry, rows 5 and 6 stay empty,
      // and row 7 takes the fifth.
      if (next < page.rows.size() && page.rows[next].first == row) expected = page.rows[next++].second;
      EXPECT_EQ(screen.trimmed_row(row), expected) << "row " << row;
    }
    EXPECT_EQ(screen.trimmed_row(page.prompt_row), kPagePrompt);
    EXPECT_EQ(screen.cursor_row, page.prompt_row);
    // The prompt is 29 characters long and starts in column 1, so the reply begins in column 30.
    EXPECT_EQ(screen.cursor_column, 30);
    // Catches remains of the page before. Page 2 has its prompt on row 23 and page 3 ends on row
    // 21, so without a clearing the old prompt would still show under page 3.
    for (int row = page.prompt_row + 1; row <= 25; ++row) {
      EXPECT_EQ(screen.trimmed_row(row), "") << "row " << row;
    }
  }
}

TEST(Instructions, ThePagesKeepTheirColours) {
  bool returned = false;
  const std::vector<Event> waits = show_pages("\n\n\n\n", returned);
  ASSERT_EQ(waits.size(), 4u);
  struct Colour {
    int page, row, column, attr;
  };
  // Many points sit on the two sides of a colour change. On page 1, row 11, column 28 is the "<"
  // in 11, columns 29 and 47 are the first and last characters of the greeting, and column 48 is
  // the ">" in 11 again. 0x8A is colour 10 and 0x8F colour 15 with 0x80 added, the blink bit of a
  // PC text attribute.
  const Colour colours[] = {
      {1, 3, 1, 12},     {1, 4, 2, 11},   {1, 11, 28, 11}, {1, 11, 29, 0x8A}, {1, 11, 47, 0x8A}, {1, 11, 48, 11},
      {1, 13, 80, 12},   {1, 24, 8, 4},   {1, 24, 14, 14}, {2, 1, 1, 12},     {2, 3, 1, 11},     {2, 4, 1, 9},
      {2, 5, 1, 15},     {2, 12, 1, 11},  {2, 16, 1, 15},  {3, 2, 1, 11},     {3, 3, 1, 9},      {3, 14, 80, 15},
      {3, 15, 2, 15},    {3, 17, 1, 11},  {4, 1, 1, 11},   {4, 2, 1, 9},      {4, 3, 1, 15},     {4, 7, 1, 6},
      {4, 7, 33, 4},     {4, 7, 41, 6},   {4, 7, 44, 9},   {4, 7, 53, 6},     {4, 9, 4, 4},      {4, 9, 23, 12},
      {4, 9, 42, 14},    {4, 9, 51, 11},  {4, 9, 59, 9},   {4, 12, 2, 10},    {4, 13, 1, 10},    {4, 13, 10, 0x8F},
      {4, 13, 12, 0x8F}, {4, 13, 13, 10}, {4, 15, 1, 10},  {4, 17, 8, 4},     {4, 17, 29, 14},
  };
  for (const Colour& c : colours) {
    EXPECT_EQ(waits[c.page - 1].screen.attr(c.row, c.column), c.attr)
        << "page " << c.page << " row " << c.row << " column " << c.column;
  }
}

// One refusal adds one wait, five in all. Pages before the refused one take one wait each, so page
// p first waits at index p - 1 and its repeated prompt is at index p, which is why the page number
// is used without subtracting 1.
TEST(Instructions, ARefusedReplyRepeatsOnlyThePromptInThePagesReplyColour) {
  // The reply row is the page's own prompt row unless the screen scrolled. Page 2's prompt on row
  // 23 still leaves row 24 for the repeat, while page 1's on row 24 does not, so its reply is
  // found on row 23.
  struct Case {
    std::string keys;
    int page;
    int reply_row;  // where the refused reply stands at the repeated prompt
    int reply_colour;
    std::string repeated;  // the prompt line written again below it
  };
  // Page 1's prompt is on line 24: its refused reply scrolls the page up.
  const Case cases[] = {
      {"x\n\n\n\n\n", 1, 23, 14, kPagePrompt},
      {"\nx\n\n\n\n", 2, 23, 14, kPagePrompt},
      {"\n\nx\n\n\n", 3, 21, 14, kPagePrompt},
      {"\n\n\nx\n\n", 4, 17, 13, kPagePrompt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    bool returned = false;
    const std::vector<Event> waits = show_pages(c.keys, returned);
    EXPECT_TRUE(returned);
    ASSERT_EQ(waits.size(), 5u);
    const Snapshot& screen = waits[c.page].screen;
    EXPECT_EQ(screen.trimmed_row(c.reply_row), kPagePrompt + "x");
    // Column 30 holds the typed "x". It is in colour 14 on the first three pages and 13 on the
    // last, though the prompt around it looks the same on all four.
    EXPECT_EQ(screen.attr(c.reply_row, 30), c.reply_colour);
    EXPECT_EQ(screen.trimmed_row(c.reply_row + 1), c.repeated);
    EXPECT_EQ(screen.cursor_row, c.reply_row + 1);
  }
}

// Page 1 waits three times, so index 2 is its third prompt and both refusals have scrolled the
// screen by then. The page text moves up two rows, "a" goes from row 24 to 22 and "b" from 24 to
// 23.
TEST(Instructions, RefusedRepliesOnTheFirstPageScrollItUp) {
  bool returned = false;
  const std::vector<Event> waits = show_pages("a\nb\n\n\n\n\n", returned);
  EXPECT_TRUE(returned);
  ASSERT_EQ(waits.size(), 6u);
  const Snapshot& screen = waits[2].screen;
  EXPECT_EQ(screen.trimmed_row(1), kEquals);   // was on line 3
  EXPECT_EQ(screen.trimmed_row(11), kEquals);  // was on line 13
  EXPECT_EQ(screen.trimmed_row(22), kPagePrompt + "a");
  EXPECT_EQ(screen.trimmed_row(23), kPagePrompt + "b");
  EXPECT_EQ(screen.trimmed_row(24), kPagePrompt);
  // The page text itself is never written again.
  int rules = 0;
  // Each comparison adds 0 or 1. The page has two such lines, so a copy of the page written below
  // the first would push the count above 2.
  for (int row = 1; row <= 25; ++row) rules += screen.trimmed_row(row) == kEquals;
  EXPECT_EQ(rules, 2);
}

// The flag starts out true, so the false seen afterwards must come from show_pages. The waits are
// one for each of the first three pages, one for page 4, and one for its prompt repeated after
// "no", where no input is left.
TEST(Instructions, ThePagesGoOnOnlyAfterAnEmptyReply) {
  bool returned = true;
  const std::vector<Event> waits = show_pages("\n\n\nno\n", returned);
  EXPECT_FALSE(returned);  // the input ended at page 4's repeated prompt
  EXPECT_EQ(waits.size(), 5u);
}

}  // namespace
}  // namespace drovak::testing
