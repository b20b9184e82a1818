#include "console/line_editor.h"

#include <gtest/gtest.h>

namespace drovak {
namespace {

// A line written with '|' at the cursor, e.g. "ab|c".
LineState line_of(std::string_view marked, bool insert = false) {
  LineState line;
  // The bar's position is used unchecked, so the argument must contain one, and the first is taken
  // as the cursor. "a|bc" gives the text "abc" with the cursor at 1.
  const std::size_t bar = marked.find('|');
  line.text = std::string(marked.substr(0, bar)) + std::string(marked.substr(bar + 1));
  line.cursor = bar;
  line.insert = insert;
  return line;
}

std::string marked(const LineState& line) {
  // Built by appending: inserting into a copy makes GCC 12 warn falsely at -O3.
  std::string text = line.text.substr(0, line.cursor);
  text += '|';
  // Appends from the cursor to the end, which is nothing when the cursor stands behind the last
  // character.
  text.append(line.text, line.cursor);
  return text;
}

// Names for the values of the insert flag, to keep the tables readable.
constexpr bool kOver = false;
constexpr bool kIns = true;

// The cast keeps character codes above 127 positive where char is signed.
Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }
Key named(KeyName n) { return Key::named(n); }

struct KeyCase {
  const char* rule;
  const char* before;
  bool insert_before;
  Key key;
  const char* after;
  bool insert_after;
  // Defaulted so that only rows expecting Finished or Refused need to name an outcome.
  KeyOutcome outcome = KeyOutcome::Edited;
};

TEST(LineEditor, EveryKey) {
  const KeyCase cases[] = {
      {"typing appends at the end", "ab|", kOver, ch('c'), "abc|", kOver},
      {"overwrite replaces under the cursor", "a|bc", kOver, ch('x'), "ax|c", kOver},
      {"insert pushes the rest right", "a|bc", kIns, ch('x'), "ax|bc", kIns},
      {"codes above 127 are characters too", "|", kOver, Key::character(205), "\xCD|", kOver},
      {"backspace deletes left of the cursor", "ab|c", kOver, named(KeyName::Backspace), "a|c", kOver},
      {"backspace at the start does nothing", "|abc", kOver, named(KeyName::Backspace), "|abc", kOver},
      {"backspace keeps insert mode", "ab|", kIns, named(KeyName::Backspace), "a|", kIns},
      {"del deletes under the cursor", "a|bc", kOver, named(KeyName::Delete), "a|c", kOver},
      {"del at the end does nothing", "abc|", kOver, named(KeyName::Delete), "abc|", kOver},
      {"del keeps insert mode", "a|bc", kIns, named(KeyName::Delete), "a|c", kIns},
      {"left moves back", "ab|c", kOver, named(KeyName::Left), "a|bc", kOver},
      {"left at the start stays", "|abc", kOver, named(KeyName::Left), "|abc", kOver},
      {"left switches insert off", "ab|c", kIns, named(KeyName::Left), "a|bc", kOver},
      {"right moves on", "a|bc", kOver, named(KeyName::Right), "ab|c", kOver},
      {"right at the end adds a blank", "abc|", kOver, named(KeyName::Right), "abc |", kOver},
      {"right switches insert off", "a|bc", kIns, named(KeyName::Right), "ab|c", kOver},
      {"home goes to the start", "abc|", kIns, named(KeyName::Home), "|abc", kOver},
      {"end goes to the end", "|abc", kIns, named(KeyName::End), "abc|", kOver},
      {"ctrl+right goes to the next word", "|ab, cd", kOver, named(KeyName::CtrlRight), "ab, |cd", kOver},
      {"ctrl+right from inside a word", "a|b1 c", kOver, named(KeyName::CtrlRight), "ab1 |c", kOver},
      {"ctrl+right from the last word goes to the end", "ab |cd", kOver, named(KeyName::CtrlRight), "ab cd|", kOver},
      {"ctrl+right from blanks", "ab|  cd", kOver, named(KeyName::CtrlRight), "ab  |cd", kOver},
      {"ctrl+right switches insert off", "|ab cd", kIns, named(KeyName::CtrlRight), "ab |cd", kOver},
      {"ctrl+left goes to the start of the word", "ab cd|", kOver, named(KeyName::CtrlLeft), "ab |cd", kOver},
      {"ctrl+left from a word start goes to the one before", "ab.-|cd", kOver, named(KeyName::CtrlLeft), "|ab.-cd",
       kOver},
      {"ctrl+left inside the first word", "a9|b", kIns, named(KeyName::CtrlLeft), "|a9b", kOver},
      {"ctrl+left over leading blanks", "  |ab", kOver, named(KeyName::CtrlLeft), "|  ab", kOver},
      {"ctrl+end deletes to the end", "ab|cd", kIns, named(KeyName::CtrlEnd), "ab|", kOver},
      {"esc erases the line", "ab|cd", kIns, named(KeyName::Escape), "|", kOver},
      {"ins switches insert on", "a|b", kOver, named(KeyName::Insert), "a|b", kIns},
      {"ins switches insert off", "a|b", kIns, named(KeyName::Insert), "a|b", kOver},
      {"tab blanks to the next multiple of 8", "abc|", kOver, named(KeyName::Tab), "abc     |", kOver},
      {"tab on a multiple of 8 goes a whole stop", "abcdefgh|", kOver, named(KeyName::Tab), "abcdefgh        |", kOver},
      {"tab in overwrite blanks what it passes", "a|bcdefghij", kOver, named(KeyName::Tab), "a       |ij", kOver},
      {"tab in insert pushes the rest right", "a|b", kIns, named(KeyName::Tab), "a       |b", kIns},
      {"enter ends the line where the cursor is", "a|b", kIns, named(KeyName::Enter), "a|b", kOver,
       KeyOutcome::Finished},
      {"up has no meaning", "a|b", kIns, named(KeyName::Up), "a|b", kIns, KeyOutcome::Refused},
      {"down has no meaning", "a|b", kOver, named(KeyName::Down), "a|b", kOver, KeyOutcome::Refused},
      {"an unmapped key has no meaning", "a|b", kOver, named(KeyName::Unmapped), "a|b", kOver, KeyOutcome::Refused},
  };
  for (const KeyCase& c : cases) {
    LineState line = line_of(c.before, c.insert_before);
    const KeyOutcome outcome = apply_key(line, c.key);
    EXPECT_EQ(outcome, c.outcome) << c.rule;
    EXPECT_EQ(marked(line), c.after) << c.rule;
    EXPECT_EQ(line.insert, c.insert_after) << c.rule;
  }
}

TEST(LineEditor, A255CharacterLineGrowsNoFurther) {
  const std::string full(kMaxLineLength, 'x');
  const std::string almost(kMaxLineLength - 3, 'x');
  // The before and after texts stay empty because this loop does not read them: it builds its line
  // from the full text with the cursor at the end.
  const KeyCase cases[] = {
      {"typing at the end", "", kOver, ch('a'), "", kOver, KeyOutcome::Refused},
      {"typing in insert mode", "", kIns, ch('a'), "", kIns, KeyOutcome::Refused},
      {"right at the end", "", kOver, named(KeyName::Right), "", kOver, KeyOutcome::Refused},
      {"tab at the end", "", kOver, named(KeyName::Tab), "", kOver, KeyOutcome::Refused},
  };
  for (const KeyCase& c : cases) {
    LineState line{full, full.size(), c.insert_before};
    EXPECT_EQ(apply_key(line, c.key), KeyOutcome::Refused) << c.rule;
    // Compares text, cursor and insert flag together, so a refused key may not even move the
    // cursor or change the mode.
    EXPECT_EQ(line, (LineState{full, full.size(), c.insert_before})) << c.rule;
  }

  // Overwriting inside a full line does not grow it.
  LineState line{full, 10, false};
  EXPECT_EQ(apply_key(line, ch('a')), KeyOutcome::Edited);
  EXPECT_EQ(line.text.size(), kMaxLineLength);
  EXPECT_EQ(line.text[10], 'a');

  // A tab that would pass the limit is refused whole, not cut short.
  LineState short_of{almost, almost.size(), false};
  EXPECT_EQ(apply_key(short_of, named(KeyName::Tab)), KeyOutcome::Refused);
  EXPECT_EQ(short_of.text, almost);
  EXPECT_EQ(apply_key(short_of, ch('y')), KeyOutcome::Edited);
  // At the end of the line, Right adds a blank and so uses one of the three places left; 'z' then
  // takes the last.
  EXPECT_EQ(apply_key(short_of, named(KeyName::Right)), KeyOutcome::Edited);
  EXPECT_EQ(apply_key(short_of, ch('z')), KeyOutcome::Edited);
  EXPECT_EQ(short_of.text, almost + "y z");
}

}  // namespace
}  // namespace drovak
