/*
 * Pins down the text form of a recorded game by writing records, reading them back and giving the
 * parser edited, faulty and cut-short text. RecordWriter sends its lines to a TextOutput, whose
 * collected text is compared with literal lines or handed to parse_record. The parser tests walk
 * through tables that pair a text with its expected outcome. Three outcomes are kept apart: a
 * whole read, an error with line and column, and an unreadable last line that is left out and
 * numbered in cut_line. Screen check values, which the check lines carry, are compared with fixed
 * literals.
 */
#include "platform/record/game_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/headless/key_notation.h"
#include "platform/record/screen_check.h"

namespace drovak {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Keeps what the writer sends in memory and counts the calls, so a test can tell one write per
// line from a line sent in pieces; the text alone would look the same.
class TextOutput final : public RecordOutput {
 public:
  void write(std::string_view text) override {
    this->text += text;
    ++writes;
  }
  std::string text;
  int writes = 0;
};

Key ch(std::uint8_t code) { return Key::character(code); }
Key named(KeyName name) { return Key::named(name); }

// Compares down to the hundredths, so a time that loses its last two digits on the way through the
// text counts as different.
bool same_time(const TimeOfDay& a, const TimeOfDay& b) {
  return a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.hundredths == b.hundredths;
}

using std::chrono::milliseconds;

TEST(GameRecord, WritesEachThingAsItIsReadAWholeLineAtATime) {
  TextOutput out;
  // The constructor itself writes the first two lines, so the output must exist before the writer
  // and a record has its header even if no key is ever read.
  RecordWriter writer(out, "1.2.3");
  EXPECT_EQ(out.text, "drovak record 2\ngame 1.2.3\n");  // at once, before anything is read
  // The header's own number of writes is left open: it is taken off the total below, so the count
  // covers just the twelve calls that follow.
  const int header_writes = out.writes;
  writer.check(1, 0x00c0ffee);
  writer.key(named(KeyName::Enter), milliseconds(2310));
  writer.seed(88);
  writer.check(2, 0xfedcba98);
  // Besides plain letters this takes the awkward keys: '{' opens a key name and so is doubled,
  // code 205 comes out as the UTF-8 character U+2550, and a blank is written as itself, which
  // leaves its line ending in two blanks.
  for (const Key key : {ch('w'), ch('a'), named(KeyName::Left), ch('{'), ch(205), ch(' ')}) {
    writer.key(key, milliseconds(95));
  }
  // One-digit fields show the padding: 9, 5, 3 and 7 become 09:05:03.07. A time line carries no
  // gap, unlike a key line.
  writer.time(TimeOfDay{9, 5, 3, 7});
  writer.key(ch('x'), milliseconds(-3));  // a clock set back counts as no time
  EXPECT_EQ(out.text,
            "drovak record 2\n"
            "game 1.2.3\n"
            "check 1 00c0ffee\n"
            "key 2310 {Enter}\n"
            "seed 88\n"
            "check 2 fedcba98\n"
            "key 95 w\n"
            "key 95 a\n"
            "key 95 {Left}\n"
            "key 95 {{\n"
            "key 95 \u2550\n"
            "key 95  \n"
            "time 09:05:03.07\n"
            "key 0 x\n");
  // One write a line, each a whole line: a crash never leaves half of one.
  EXPECT_EQ(out.writes - header_writes, 12);
}

// Round trip through writer and parser. A change to the notation on one side alone fails here,
// whichever key it touches.
TEST(GameRecord, EverythingWrittenReadsBackAsItself) {
  std::vector<Key> keys;
  for (int code = 0; code < 256; ++code) keys.push_back(ch(static_cast<std::uint8_t>(code)));
  // Runs through the enumerators by number, so a name added after Unmapped would not be covered.
  // Char is passed over because the loop above already made the character keys, one for each of
  // the 256 codes.
  for (int name = 0; name <= static_cast<int>(KeyName::Unmapped); ++name) {
    if (static_cast<KeyName>(name) != KeyName::Char) keys.push_back(named(static_cast<KeyName>(name)));
  }
  TextOutput out;
  RecordWriter writer(out, "1.2.3");
  writer.seed(255);
  std::vector<std::uint32_t> gaps;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // The first key gets the longest gap the format allows, to test that bound from inside. The
    // others get 7, 14, 21 and so on, each different, so gaps that are shifted or swapped show up.
    gaps.push_back(i == 0 ? kLongestKeyGapMs : static_cast<std::uint32_t>(i * 7));
    writer.key(keys[i], milliseconds(gaps.back()));
    // Puts a check after keys 0, 100 and 200, numbered 1, 2 and 3, since the parser wants waits
    // counted from 1 without a gap. The product wraps at 32 bits, which spreads the hashes over
    // their eight digits. With more than 300 keys a fourth check would be written and the count of
    // three below would fail.
    if (i % 100 == 0) writer.check(static_cast<int>(i / 100) + 1, static_cast<std::uint32_t>(i) * 0x9e3779b9u);
  }
  // The last and the first moment of a day, in that order: the parser takes a time earlier than
  // the one before it, as when a game runs past midnight.
  writer.time(TimeOfDay{23, 59, 59, 99});
  writer.time(TimeOfDay{0, 0, 0, 0});

  const ParsedRecord parsed = parse_record(out.text);
  // The message after << is built only when the assertion fails, which is when error holds a value
  // to read.
  ASSERT_FALSE(parsed.error.has_value()) << parsed.error->line << ": " << parsed.error->message;
  EXPECT_EQ(parsed.record.format, 2);
  EXPECT_EQ(parsed.record.game_version, "1.2.3");
  EXPECT_EQ(parsed.record.seed, 255);
  EXPECT_THAT(parsed.record.keys, ElementsAreArray(keys));
  EXPECT_THAT(parsed.record.key_gaps_ms, ElementsAreArray(gaps));
  // Stops the test on a wrong count, because the loop below indexes three checks.
  ASSERT_EQ(parsed.record.checks.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(parsed.record.checks[i].wait, i + 1);
    EXPECT_EQ(parsed.record.checks[i].hash, static_cast<std::uint32_t>(i * 100) * 0x9e3779b9u);
  }
  // The line of each check, for the message that names it: after the header,
  // the game, the seed and the keys before it.
  EXPECT_EQ(parsed.record.checks[1].line, 3 + 1 + 1 + 100 + 1);
  ASSERT_EQ(parsed.record.times.size(), 2u);
  EXPECT_TRUE(same_time(parsed.record.times[0], TimeOfDay{23, 59, 59, 99}));
  EXPECT_TRUE(same_time(parsed.record.times[1], TimeOfDay{0, 0, 0, 0}));
  // Tries each key's notation alone as well, so a failure names the one key by its name and code
  // instead of pointing into a long list.
  for (const Key key : keys) {
    EXPECT_THAT(parse_key_notation(key_notation_text(key)).keys, ElementsAreArray({key}))
        << static_cast<int>(key.name) << " " << static_cast<int>(key.code);
  }
}

TEST(GameRecord, ReadsWhatAPersonMayWriteOrEditAndWhatACrashLeaves) {
  struct Case {
    std::string label;
    std::string text;
    // Empty means that the record has no seed line, which differs from a seed of 0.
    std::optional<int> seed;
    std::vector<Key> keys;
    // One gap for each key. Keys from a 'keys' line carry no time and get 0.
    std::vector<std::uint32_t> gaps;
    std::size_t times;
    std::size_t checks = 0;
  };
  // Blanks are treated differently by line. After 'keys' one blank ends the word and the rest is
  // typed text, so "keys  a " gives blank, a, blank; 'key 7' followed by two blanks is likewise
  // one blank key. Around a seed, time or check value extra blanks are dropped. A CR before the LF
  // belongs to the line end and does not become a key.
  const std::vector<Case> cases = {
      {"the first line alone", "drovak record 1", {}, {}, {}, 0},
      {"CR LF line ends",
       "drovak record 1\r\nseed 7\r\nkeys a{Enter}\r\n",
       7,
       {ch('a'), named(KeyName::Enter)},
       {0, 0},
       0},
      {"comments and blank lines", "drovak record 1\n# sent by a player\n\n   \nseed 3\n", 3, {}, {}, 0},
      {"keys cut short by a signal",
       "drovak record 1\nkeys {Enter}\nkeys wa",
       {},
       {named(KeyName::Enter), ch('w'), ch('a')},
       {0, 0, 0},
       0},
      {"blanks are keys", "drovak record 1\nkeys  a \n", {}, {ch(' '), ch('a'), ch(' ')}, {0, 0, 0}, 0},
      {"a keys line may be empty", "drovak record 1\nkeys \nkeys\n", {}, {}, {}, 0},
      {"blanks around a value", "drovak record 1\nseed  12 \ntime 12:00:00.00 \n", 12, {}, {}, 1},
      {"times in order, keys between",
       "drovak record 1\ntime 01:00:00.00\nkeys q\ntime 02:00:00.00\n",
       {},
       {ch('q')},
       {0},
       2},
      {"version 2: the first line alone", "drovak record 2", {}, {}, {}, 0},
      {"version 2: keys with their times",
       "drovak record 2\ngame 1.0.0\nkey 10 w\nkey 0 {Enter}\nkey 7  \n",
       {},
       {ch('w'), named(KeyName::Enter), ch(' ')},
       {10, 0, 7},
       0},
      {"version 2: keys without times, as a person writes them",
       "drovak record 2\nkeys ab\nkey 40 c\n",
       {},
       {ch('a'), ch('b'), ch('c')},
       {0, 0, 40},
       0},
      {"version 2: checks in upper case, blanks around",
       "drovak record 2\ncheck 1 ABCDEF01 \ncheck 2 00000000\n",
       {},
       {},
       {},
       0,
       2},
      {"version 2: a CRLF key line", "drovak record 2\r\nkey 5 q\r\n", {}, {ch('q')}, {5}, 0},
  };
  for (const Case& c : cases) {
    const ParsedRecord parsed = parse_record(c.text);
    ASSERT_FALSE(parsed.error.has_value()) << c.label << ": " << parsed.error->message;
    EXPECT_EQ(parsed.record.seed.has_value(), c.seed.has_value()) << c.label;
    if (c.seed) {
      EXPECT_EQ(*parsed.record.seed, *c.seed) << c.label;
    }
    EXPECT_THAT(parsed.record.keys, ElementsAreArray(c.keys)) << c.label;
    EXPECT_THAT(parsed.record.key_gaps_ms, ElementsAreArray(c.gaps)) << c.label;
    EXPECT_EQ(parsed.record.times.size(), c.times) << c.label;
    EXPECT_EQ(parsed.record.checks.size(), c.checks) << c.label;
    // The expected format comes from the text itself, so a new row needs no field for it; a row
    // whose first line names neither version 1 nor 2 would be expected to read as 2.
    EXPECT_EQ(parsed.record.format, c.text.starts_with("drovak record 1") ? 1 : 2) << c.label;
  }
}

TEST(GameRecord, AMalformedRecordIsRefusedWithItsLineAndReason) {
  struct Case {
    std::string text;
    int line;
    // Counted from 1 within the line, and set for faults in the key text: in "keys ab{Ent" the
    // brace is character 8. It is 0 where the line as a whole is refused.
    int column;
    // A part of the message is enough, so rows can share a fault and give just the words that
    // matter to them.
    std::string reason;
  };
  // Limits are tried just past their edge: seed 256, hour 24, a gap of 86400001, a version name of
  // 65 characters, hashes of seven and nine digits. A number too long to hold, such as twenty
  // nines, gets the general reason for its line. A line's word ends at the first blank, so " seed
  // 1" is reported as unknown line ''. Text quoted from the record appears with its control bytes
  // escaped.
  const std::vector<Case> cases = {
      {"", 1, 0, "an empty file, not a drovak record"},
      {"walk\ngun\n", 1, 0, "not a drovak record: the first line is not 'drovak record 2'"},
      {"\ndrovak record 1\n", 1, 0, "not a drovak record"},
      {"drovak record 3\nseed 1\n", 1, 0, "a record of version '3': this version of drovak reads versions 1 and 2"},
      {"drovak record 20\n", 1, 0, "a record of version '20'"},
      {"Drovak Record 1\n", 1, 0, "not a drovak record"},
      {"drovak record 1\nseed 256\n", 2, 0, "the seed must be a whole number from 0 to 255, not '256'"},
      {"drovak record 1\nseed\n", 2, 0, "the seed must be a whole number from 0 to 255, not ''"},
      {"drovak record 1\nseed -1\n", 2, 0, "not '-1'"},
      {"drovak record 1\nseed 1\nkeys {Enter}\nseed 2\n", 4, 0, "a second seed line: a game reads its seed once"},
      {"drovak record 1\ntime 24:00:00.00\n", 2, 0, "the time must be HH:MM:SS.CC within a day, not '24:00:00.00'"},
      {"drovak record 1\ntime 12:00\n", 2, 0, "the time must be HH:MM:SS.CC"},
      {"drovak record 1\nkeys walk{Enter}\nkeys go{Walk}\n", 3, 8, "unknown key name {Walk}"},
      {"drovak record 1\nkeys ab{Ent\n", 2, 8, "unclosed key name"},
      {"drovak record 1\nkey walk\n", 2, 0, "unknown line 'key': a record line starts with seed, time or keys"},
      // Version 2's own lines are not version 1's.
      {"drovak record 1\nkey 10 w\n", 2, 0, "unknown line 'key'"},
      {"drovak record 1\ncheck 1 00000000\n", 2, 0, "unknown line 'check'"},
      {"drovak record 1\ngame 1.0.0\n", 2, 0, "unknown line 'game'"},
      // Version 2.
      {"drovak record 2\nwalk\n", 2, 0,
       "unknown line 'walk': a record line starts with game, seed, time, key, keys or check"},
      {"drovak record 2\nkey w\n", 2, 0, "a key line is 'key MS KEY'"},
      {"drovak record 2\nkey 10\n", 2, 0, "a key line is 'key MS KEY'"},
      {"drovak record 2\nkey -1 w\n", 2, 0, "not '-1 w'"},
      {"drovak record 2\nkey 86400001 w\n", 2, 0, "at most 86400000"},
      {"drovak record 2\nkey 99999999999999999999 w\n", 2, 0, "a key line is 'key MS KEY'"},
      {"drovak record 2\nkey  10 w\n", 2, 0, "a key line is 'key MS KEY'"},
      {"drovak record 2\nkey 10 \n", 2, 8, "a key line holds one key, not 0"},
      {"drovak record 2\nkey 10 wa\n", 2, 8, "a key line holds one key, not 2: 'wa'"},
      {"drovak record 2\nkey 10 {Walk}\n", 2, 8, "unknown key name {Walk}"},
      {"drovak record 2\nkey 10 {Ent\n", 2, 8, "unclosed key name"},
      {"drovak record 2\ncheck 1\n", 2, 0, "a check line is 'check N HASH'"},
      {"drovak record 2\ncheck 1 1234567\n", 2, 0, "eight hexadecimal digits, not '1 1234567'"},
      {"drovak record 2\ncheck 1 123456789\n", 2, 0, "a check line is 'check N HASH'"},
      {"drovak record 2\ncheck 1 0000000g\n", 2, 0, "a check line is 'check N HASH'"},
      {"drovak record 2\ncheck x 00000000\n", 2, 0, "a check line is 'check N HASH'"},
      {"drovak record 2\ncheck 2 00000000\n", 2, 0, "the check of wait 2 where the check of wait 1 comes next"},
      {"drovak record 2\ncheck 1 00000000\ncheck 1 00000000\n", 3, 0, "the check of wait 1 where the check of wait 2"},
      {"drovak record 2\ncheck 0 00000000\n", 2, 0, "the check of wait 0"},
      {"drovak record 2\ngame\n", 2, 0, "the game line names the version of drovak that wrote the record, not ''"},
      {"drovak record 2\ngame " + std::string(65, '1') + "\n", 2, 0, "the game line names the version"},
      {"drovak record 2\ngame 1.0\ngame 1.1\n", 3, 0, "a second game line"},
      {"drovak record 2\nseed 1\nseed 1\n", 3, 0, "a second seed line"},
      {"drovak record 2\ncheck 1 \x1b[2J0000\n", 2, 0, "not '1 \\x1b[2J0000'"},
      {"drovak record 1\nwalk\n", 2, 0, "unknown line 'walk'"},
      {"drovak record 1\n seed 1\n", 2, 0, "unknown line ''"},
      {"drovak record 1\ndrovak record 1\n", 2, 0, "unknown line 'drovak'"},
      {"drovak record 1\nseed \x1b[2J\n", 2, 0, "not '\\x1b[2J'"},
  };
  for (const Case& c : cases) {
    const ParsedRecord parsed = parse_record(c.text);
    // Must stop here if there is no error, since the lines below read through it.
    ASSERT_TRUE(parsed.error.has_value()) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_EQ(parsed.error->column, c.column) << c.text;
    EXPECT_THAT(parsed.error->message, HasSubstr(c.reason)) << c.text;
    // The cast matters where char is signed: a byte of a UTF-8 character would be negative there
    // and fail a test meant for control bytes.
    for (const char m : parsed.error->message) EXPECT_GE(static_cast<unsigned char>(m), 0x20) << c.text;
    EXPECT_TRUE(parsed.record.keys.empty() && parsed.record.times.empty() && !parsed.record.seed) << c.text;
  }
}

// A record cut short (a full disk, a size limit, an older writer) ends in a
// line without its line end that cannot be read: the lines before it replay.
// The same fault anywhere else, or with its line end, is an error.
TEST(GameRecord, ALastLineCutShortIsLeftOutAndTheLinesBeforeItAreRead) {
  const std::string whole = "drovak record 1\nkeys {Enter}\nseed 88\nkeys n{Enter}\n";
  const std::vector<Key> keys = {named(KeyName::Enter), ch('n'), named(KeyName::Enter)};
  struct Case {
    std::string cut;  // after the whole lines
    int line;
  };
  // Each of these must be unreadable after the lines above. A cut that still reads, such as "keys
  // sta", belongs in the second table, as the parser cannot know that more was to come.
  const std::vector<Case> cases = {
      {"keys status{Ente", 5},  // inside a key name
      {"keys {", 5},
      {"seed 8x", 5},  // a value cut: "seed 88" cannot be told from "seed 8"
      {"seed ", 5},
      {"seed 1", 5},  // a second seed line, cut
      {"time 12:01:5", 5},
      {"tim", 5},
      {"k", 5},
  };
  for (const Case& c : cases) {
    const ParsedRecord parsed = parse_record(whole + c.cut);
    EXPECT_FALSE(parsed.error.has_value()) << c.cut << ": " << parsed.error->message;
    EXPECT_EQ(parsed.cut_line, c.line) << c.cut;
    EXPECT_EQ(parsed.record.seed, std::optional<std::uint8_t>(88)) << c.cut;
    // The line is left out as a whole: from "keys status{Ente" not even the six letters before the
    // brace are kept.
    EXPECT_THAT(parsed.record.keys, ElementsAreArray(keys)) << c.cut;
    EXPECT_TRUE(parsed.record.times.empty()) << c.cut;

    const ParsedRecord ended = parse_record(whole + c.cut + "\n");
    EXPECT_TRUE(ended.error.has_value()) << c.cut << " with its line end";
    EXPECT_FALSE(ended.cut_line.has_value()) << c.cut;
    // The line after it has no line end either, yet the fault is still an error, because it is no
    // longer in the last line.
    const ParsedRecord inside = parse_record(whole + c.cut + "\nkeys x");
    EXPECT_TRUE(inside.error.has_value()) << c.cut << " before another line";
    EXPECT_EQ(inside.error ? inside.error->line : 0, c.line) << c.cut;
  }
  // A last line without its end that reads whole is no cut: a game killed
  // while a line was typed, or a file edited by hand.
  const std::pair<std::string, std::size_t> read_whole[] = {
      {"keys sta", 3}, {"seed 7", 0}, {"time 12:00:00.00", 0}, {"# a note", 0}};
  for (const auto& [last, key_count] : read_whole) {
    const ParsedRecord parsed = parse_record("drovak record 1\n" + last);
    EXPECT_FALSE(parsed.cut_line.has_value()) << last;
    EXPECT_FALSE(parsed.error.has_value()) << last;
    EXPECT_EQ(parsed.record.keys.size(), key_count) << last;
  }
}

// The current format's lines cut the same way: what was written whole before
// the cut is read, times and checks included.
TEST(GameRecord, ACutLastLineOfTheCurrentFormatIsLeftOutToo) {
  const std::string whole =
      "drovak record 2\ngame 1.0.0\ncheck 1 0000abcd\nkey 40 {Enter}\nseed 88\ncheck 2 00001234\n";
  // "key 12 " stops before its key and "game 1.1" is complete but repeats the game line; both
  // count as cut when they come last without a line end.
  for (const std::string cut : {"key 12 {Ente", "key 1", "key 12 ", "check 3 8b3e", "chec", "game 1.1"}) {
    const ParsedRecord parsed = parse_record(whole + cut);
    EXPECT_FALSE(parsed.error.has_value()) << cut << ": " << parsed.error->message;
    EXPECT_EQ(parsed.cut_line, 7) << cut;
    EXPECT_EQ(parsed.record.game_version, "1.0.0") << cut;
    EXPECT_THAT(parsed.record.keys, ElementsAreArray({named(KeyName::Enter)})) << cut;
    EXPECT_THAT(parsed.record.key_gaps_ms, ElementsAreArray({40u})) << cut;
    EXPECT_EQ(parsed.record.checks.size(), 2u) << cut;
    EXPECT_TRUE(parse_record(whole + cut + "\n").error.has_value()) << cut << " with its line end";
  }
}

TEST(ScreenCheck, EveryCellAndTheCursorCountAndTheValueStaysAsRecordsHoldIt) {
  CellGrid cells{};
  // Holds the grid by reference, so each call checks the cells as they are at that moment.
  const auto check = [&cells](int row, int column, CursorShape shape = CursorShape::Underline) {
    return screen_check(ScreenView{cells, row, column, shape});
  };
  // Records made by any earlier game and by the page hold these values: the
  // check may never change for the same screen.
  EXPECT_EQ(screen_check_text(check(1, 1)), "c438d837");
  // Fills the two ends of the grid, so a loop that misses the first or the last cell changes the
  // fixed value below.
  cells.front() = Cell{'D', 0x1e};
  cells.back() = Cell{0xdb, 0x8c};
  EXPECT_EQ(screen_check_text(check(25, 81)), "2a94afae");

  const std::uint32_t base = check(25, 81);
  EXPECT_EQ(check(25, 81, CursorShape::Block), base) << "the cursor's shape is not in the check";
  struct Change {
    std::string label;
    std::size_t cell;
    Cell to;
    int row = 25;
    int column = 81;
  };
  // The two cursor rows write into cell 0 what it already holds, so the cursor is their one
  // difference from the base. The blinking row keeps the character and clears just the top bit of
  // the attribute, 0x8c to 0x0c.
  const std::vector<Change> changes = {
      {"a character", 1000, Cell{'x', 7}},
      {"a colour", 1000, Cell{32, 0x17}},
      {"blinking", 1999, Cell{0xdb, 0x0c}},
      {"the cursor's row", 0, Cell{'D', 0x1e}, 24, 81},
      {"the cursor's column", 0, Cell{'D', 0x1e}, 25, 80},
  };
  for (const Change& change : changes) {
    // Each change is undone before the next, so two changes can never add up or hide one another;
    // the comparison after the loop confirms that the grid is back as it was.
    const Cell kept = cells[change.cell];
    cells[change.cell] = change.to;
    EXPECT_NE(check(change.row, change.column), base) << change.label;
    cells[change.cell] = kept;
  }
  EXPECT_EQ(check(25, 81), base);
}

TEST(GameRecord, TimesAreWrittenAsTheyAreRead) {
  EXPECT_EQ(time_of_day_text(TimeOfDay{0, 0, 0, 0}), "00:00:00.00");
  EXPECT_EQ(time_of_day_text(TimeOfDay{23, 59, 59, 99}), "23:59:59.99");
  // Four different values, so swapped fields would be noticed, and three of them need a leading
  // zero to keep two digits.
  const auto read = parse_time_of_day(time_of_day_text(TimeOfDay{7, 8, 9, 10}));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(same_time(*read, TimeOfDay{7, 8, 9, 10}));
}

}  // namespace
}  // namespace drovak
