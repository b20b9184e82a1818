/*
 * Checks the text form of a game record from both ends: RecordWriter turns keys, seeds and times
 * into typed lines, and parse_record turns such lines back into keys, times and a seed. The writer
 * is fed into a TextOutput, whose collected text is either compared literally or handed straight
 * to the parser. The table-driven tests give parse_record hand-written texts with one of three
 * outcomes: read whole, refused with a line, column and reason, or read up to a last line cut
 * short.
 */
#include "platform/record/game_record.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/headless/key_notation.h"

namespace drovak {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

class TextOutput final : public RecordOutput {
 public:
  // The parameter hides the member of the same name, so this-> is needed to append to the
  // collected text.
  void write(std::string_view text) override {
    this->text += text;
    ++writes;
  }
  std::string text;
  int writes = 0;
};

Key ch(std::uint8_t code) { return Key::character(code); }
Key named(KeyName name) { return Key::named(name); }

bool same_time(const TimeOfDay& a, const TimeOfDay& b) {
  return a.hour == b.hour && a.minute == b.minute && a.second == b.second && a.hundredths == b.hundredths;
}

// An Enter ends the keys line it stands on, while other keys, named ones such as {Left} included,
// stay on the open line. A time or finish() closes a line still open, so a time never lands in the
// middle of the keys.
TEST(GameRecord, WritesEachThingAsItIsReadOneTypedLineALine) {
  TextOutput out;
  RecordWriter writer(out);
  EXPECT_EQ(out.text, "drovak record 1\n");  // at once, before anything is read
  writer.key(named(KeyName::Enter));
  writer.seed(88);
  for (const Key key : {ch('w'), ch('a'), ch('k'), named(KeyName::Left), ch('l'), named(KeyName::Enter)}) {
    writer.key(key);
  }
  writer.key(ch('{'));
  // Code 205 is written as the character U+2550, not as a raw byte, and the '{' before it is
  // doubled so that it cannot be taken for the start of a key name.
  writer.key(ch(205));
  const std::string before_time = out.text;
  EXPECT_TRUE(before_time.ends_with("\nkeys {{\u2550")) << before_time;  // no line end yet: the line is open
  writer.time(TimeOfDay{9, 5, 3, 7});
  writer.key(ch('x'));
  writer.finish();
  // A second finish() must add nothing: the line is already closed, and another line end would
  // show in the comparison below.
  writer.finish();
  EXPECT_EQ(out.text,
            "drovak record 1\n"
            "keys {Enter}\n"
            "seed 88\n"
            "keys wak{Left}l{Enter}\n"
            "keys {{\u2550\n"
            "time 09:05:03.07\n"
            "keys x\n");
}

TEST(GameRecord, EveryKeyReadsBackAsItself) {
  std::vector<Key> keys;
  // The counter is an int because a std::uint8_t would wrap from 255 to 0 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code) keys.push_back(ch(static_cast<std::uint8_t>(code)));
  // The loop covers the names only as long as Unmapped has the highest value; a name added after
  // it would go untested. Char is skipped because the 256 codes above already stand for the
  // characters.
  for (int name = 0; name <= static_cast<int>(KeyName::Unmapped); ++name) {
    if (static_cast<KeyName>(name) != KeyName::Char) keys.push_back(named(static_cast<KeyName>(name)));
  }
  TextOutput out;
  RecordWriter writer(out);
  writer.seed(255);
  for (const Key key : keys) writer.key(key);
  writer.time(TimeOfDay{23, 59, 59, 99});
  writer.time(TimeOfDay{0, 0, 0, 0});

  const ParsedRecord parsed = parse_record(out.text);
  // The streamed text is evaluated only when the assertion fails, that is, when there is an error
  // to dereference.
  ASSERT_FALSE(parsed.error.has_value()) << parsed.error->line << ": " << parsed.error->message;
  EXPECT_EQ(parsed.record.seed, 255);
  EXPECT_THAT(parsed.record.keys, ElementsAreArray(keys));
  ASSERT_EQ(parsed.record.times.size(), 2u);
  EXPECT_TRUE(same_time(parsed.record.times[0], TimeOfDay{23, 59, 59, 99}));
  EXPECT_TRUE(same_time(parsed.record.times[1], TimeOfDay{0, 0, 0, 0}));
  // Each key is also taken through the notation alone, so a failure names the key at fault, which
  // the comparison of the whole list makes harder to see.
  for (const Key key : keys) {
    EXPECT_THAT(parse_key_notation(key_notation_text(key)).keys, ElementsAreArray({key}))
        << static_cast<int>(key.name) << " " << static_cast<int>(key.code);
  }
}

TEST(GameRecord, ReadsWhatAPersonMayWriteOrEditAndWhatACrashLeaves) {
  struct Case {
    std::string label;
    std::string text;
    std::optional<int> seed;
    std::vector<Key> keys;
    std::size_t times;
  };
  // The one blank after "keys" separates and all others are typed keys, so "keys  a " gives blank,
  // a, blank. Around a seed or time blanks are dropped: "seed  12 " gives 12.
  const std::vector<Case> cases = {
      {"the first line alone", "drovak record 1", {}, {}, 0},
      {"CR LF line ends", "drovak record 1\r\nseed 7\r\nkeys a{Enter}\r\n", 7, {ch('a'), named(KeyName::Enter)}, 0},
      {"comments and blank lines", "drovak record 1\n# sent by a player\n\n   \nseed 3\n", 3, {}, 0},
      {"keys cut short by a signal", "drovak record 1\nkeys {Enter}\nkeys wa", {},
       {named(KeyName::Enter), ch('w'), ch('a')}, 0},
      {"blanks are keys", "drovak record 1\nkeys  a \n", {}, {ch(' '), ch('a'), ch(' ')}, 0},
      {"a keys line may be empty", "drovak record 1\nkeys \nkeys\n", {}, {}, 0},
      {"blanks around a value", "drovak record 1\nseed  12 \ntime 12:00:00.00 \n", 12, {}, 1},
      {"times in order, keys between", "drovak record 1\ntime 01:00:00.00\nkeys q\ntime 02:00:00.00\n", {},
       {ch('q')}, 2},
  };
  for (const Case& c : cases) {
    const ParsedRecord parsed = parse_record(c.text);
    // This stops the whole test at the first case refused, so the cases after it are not run.
    ASSERT_FALSE(parsed.error.has_value()) << c.label << ": " << parsed.error->message;
    EXPECT_EQ(parsed.record.seed.has_value(), c.seed.has_value()) << c.label;
    if (c.seed) {
      EXPECT_EQ(*parsed.record.seed, *c.seed) << c.label;
    }
    EXPECT_THAT(parsed.record.keys, ElementsAreArray(c.keys)) << c.label;
    EXPECT_EQ(parsed.record.times.size(), c.times) << c.label;
  }
}

// The expected line counts from 1. Column 0 means the line as a whole is at fault; only faults
// inside the keys carry a column, counted from the start of the line: in "keys go{Walk}" the brace
// is the eighth character, hence 8.
TEST(GameRecord, AMalformedRecordIsRefusedWithItsLineAndReason) {
  struct Case {
    std::string text;
    int line;
    int column;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"", 1, 0, "an empty file, not a drovak record"},
      {"walk\ngun\n", 1, 0, "not a drovak record: the first line is not 'drovak record 1'"},
      {"\ndrovak record 1\n", 1, 0, "not a drovak record"},
      {"drovak record 2\nseed 1\n", 1, 0, "a record of version '2': this drovak-replay reads version 1"},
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
      {"drovak record 1\nwalk\n", 2, 0, "unknown line 'walk'"},
      {"drovak record 1\n seed 1\n", 2, 0, "unknown line ''"},
      {"drovak record 1\ndrovak record 1\n", 2, 0, "unknown line 'drovak'"},
      {"drovak record 1\nseed \x1b[2J\n", 2, 0, "not '\\x1b[2J'"},
  };
  for (const Case& c : cases) {
    const ParsedRecord parsed = parse_record(c.text);
    ASSERT_TRUE(parsed.error.has_value()) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_EQ(parsed.error->column, c.column) << c.text;
    // Only a part of the message is compared, so a case may give just the words that tell its
    // reason from the others.
    EXPECT_THAT(parsed.error->message, HasSubstr(c.reason)) << c.text;
    // A control byte from the record must come out spelled as text, as \x1b does in the last case,
    // so that printing the message cannot drive a terminal. The cast keeps bytes above 0x7F from
    // counting as negative where char is signed.
    for (const char m : parsed.error->message) EXPECT_GE(static_cast<unsigned char>(m), 0x20) << c.text;
    // A refused record gives back nothing, not even what was read before the fault, such as the
    // "walk" ahead of {Walk}.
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
  const std::vector<Case> cases = {
      {"keys status{Ente", 5},  // inside a key name
      {"keys {", 5},
      {"seed 8x", 5},           // a value cut: "seed 88" cannot be told from "seed 8"
      {"seed ", 5},
      {"seed 1", 5},            // a second seed line, cut
      {"time 12:01:5", 5},
      {"tim", 5},
      {"k", 5},
  };
  for (const Case& c : cases) {
    const ParsedRecord parsed = parse_record(whole + c.cut);
    EXPECT_FALSE(parsed.error.has_value()) << c.cut << ": " << parsed.error->message;
    EXPECT_EQ(parsed.cut_line, c.line) << c.cut;
    // The seed stays 88 even for the cut "seed 1": a line left out neither replaces a value
    // already read nor raises the second-seed error.
    EXPECT_EQ(parsed.record.seed, std::optional<std::uint8_t>(88)) << c.cut;
    EXPECT_THAT(parsed.record.keys, ElementsAreArray(keys)) << c.cut;
    EXPECT_TRUE(parsed.record.times.empty()) << c.cut;

    // The same piece with its line end is no longer a cut but a plain error, and cut_line stays
    // empty.
    const ParsedRecord ended = parse_record(whole + c.cut + "\n");
    EXPECT_TRUE(ended.error.has_value()) << c.cut << " with its line end";
    EXPECT_FALSE(ended.cut_line.has_value()) << c.cut;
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

TEST(GameRecord, TimesAreWrittenAsTheyAreRead) {
  EXPECT_EQ(time_of_day_text(TimeOfDay{0, 0, 0, 0}), "00:00:00.00");
  EXPECT_EQ(time_of_day_text(TimeOfDay{23, 59, 59, 99}), "23:59:59.99");
  // The four values differ, so two fields swapped in writing or reading would show, and three of
  // them need a leading zero: the text is 07:08:09.10.
  const auto read = parse_time_of_day(time_of_day_text(TimeOfDay{7, 8, 9, 10}));
  ASSERT_TRUE(read.has_value());
  EXPECT_TRUE(same_time(*read, TimeOfDay{7, 8, 9, 10}));
}

}  // namespace
}  // namespace drovak
