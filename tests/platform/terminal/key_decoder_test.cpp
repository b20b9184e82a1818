// The key decoder as a table of what each kind of terminal sends.

#include "platform/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace drovak {
namespace {

std::span<const std::uint8_t> bytes_of(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

Key named(KeyName n) { return Key::named(n); }

}  // namespace

void PrintTo(const Key& key, std::ostream* out) {
  if (key.name == KeyName::Char) {
    *out << "Char(" << int{key.code} << ")";
  } else {
    *out << "KeyName(" << static_cast<int>(key.name) << ")";
  }
}

namespace {

struct Case {
  const char* terminal;
  std::string bytes;
  Key key;
};

TEST(KeyDecoder, DecodesEveryTerminalsEditingKeys) {
  const std::vector<Case> cases = {
      // xterm and its kin (gnome-terminal, konsole, kitty, alacritty), normal cursor mode
      {"xterm", "\x1b[D", named(KeyName::Left)},
      {"xterm", "\x1b[C", named(KeyName::Right)},
      {"xterm", "\x1b[A", named(KeyName::Up)},
      {"xterm", "\x1b[B", named(KeyName::Down)},
      {"xterm", "\x1b[H", named(KeyName::Home)},
      {"xterm", "\x1b[F", named(KeyName::End)},
      {"xterm", "\x1b[1;5D", named(KeyName::CtrlLeft)},
      {"xterm", "\x1b[1;5C", named(KeyName::CtrlRight)},
      {"xterm", "\x1b[1;5F", named(KeyName::CtrlEnd)},
      {"xterm", "\x1b[1;6D", named(KeyName::CtrlLeft)},  // Ctrl+Shift
      {"xterm", "\x1b[1;2D", named(KeyName::Left)},      // Shift alone changes nothing
      {"xterm", "\x1b[1;3C", named(KeyName::Right)},     // nor Alt
      {"xterm", "\x1b[1;5H", named(KeyName::Home)},
      {"xterm", "\x1b[2~", named(KeyName::Insert)},
      {"xterm", "\x1b[3~", named(KeyName::Delete)},
      {"xterm", "\x1b[3;5~", named(KeyName::Delete)},
      // xterm in application cursor mode, and old xterms' modifier form
      {"xterm app", "\x1bOD", named(KeyName::Left)},
      {"xterm app", "\x1bOC", named(KeyName::Right)},
      {"xterm app", "\x1bOH", named(KeyName::Home)},
      {"xterm app", "\x1bOF", named(KeyName::End)},
      {"xterm app", "\x1bOM", named(KeyName::Enter)},
      {"old xterm", "\x1bO5D", named(KeyName::CtrlLeft)},
      {"old xterm", "\x1bO5F", named(KeyName::CtrlEnd)},
      // the keypad in application mode with Num Lock off (st, urxvt, mlterm)
      {"keypad", "\x1bOt", named(KeyName::Left)},
      {"keypad", "\x1bOv", named(KeyName::Right)},
      {"keypad", "\x1bOx", named(KeyName::Up)},
      {"keypad", "\x1bOr", named(KeyName::Down)},
      {"keypad", "\x1bOw", named(KeyName::Home)},
      {"keypad", "\x1bOq", named(KeyName::End)},
      {"keypad", "\x1bO5q", named(KeyName::CtrlEnd)},
      {"keypad", "\x1bO5t", named(KeyName::CtrlLeft)},
      {"keypad", "\x1bOp", named(KeyName::Insert)},
      {"keypad", "\x1bOn", named(KeyName::Delete)},
      {"keypad", "\x1bOs", named(KeyName::Unmapped)},  // Page Down
      {"keypad", "\x1bOu", named(KeyName::Unmapped)},  // 5
      {"keypad", "\x1bOk", Key::character('+')},
      {"keypad", "\x1bOm", Key::character('-')},
      {"keypad", "\x1bOj", Key::character('*')},
      {"keypad", "\x1bOo", Key::character('/')},
      // the Linux console
      {"linux", "\x1b[1~", named(KeyName::Home)},
      {"linux", "\x1b[4~", named(KeyName::End)},
      {"linux", "\x1b[2~", named(KeyName::Insert)},
      {"linux", "\x1b[3~", named(KeyName::Delete)},
      {"linux", "\x1b[[A", named(KeyName::Unmapped)},  // F1
      {"linux", "\x1b[5~", named(KeyName::Unmapped)},  // Page Up
      // tmux and screen
      {"tmux", "\x1b[1~", named(KeyName::Home)},
      {"tmux", "\x1b[4~", named(KeyName::End)},
      {"tmux", "\x1b[1;5D", named(KeyName::CtrlLeft)},
      {"tmux", "\x1b[4;5~", named(KeyName::CtrlEnd)},
      // rxvt
      {"rxvt", "\x1b[7~", named(KeyName::Home)},
      {"rxvt", "\x1b[8~", named(KeyName::End)},
      {"rxvt", "\x1bOd", named(KeyName::CtrlLeft)},
      {"rxvt", "\x1bOc", named(KeyName::CtrlRight)},
      {"rxvt", "\x1b[8^", named(KeyName::CtrlEnd)},
      {"rxvt", "\x1b[8$", named(KeyName::End)},
      // single bytes, the same everywhere
      {"any", "\r", named(KeyName::Enter)},
      {"any", "\n", named(KeyName::Enter)},
      {"any", "\t", named(KeyName::Tab)},
      {"any", "\x7f", named(KeyName::Backspace)},
      {"any", "\x08", named(KeyName::Backspace)},
      {"any", "w", Key::character('w')},
      {"any", " ", Key::character(' ')},
      {"any", "~", Key::character('~')},
      {"any", "\x01", named(KeyName::Unmapped)},
      {"any", "\x13", named(KeyName::Unmapped)},  // Ctrl+S is a key, not flow control
      {"any", std::string(1, '\0'), named(KeyName::Unmapped)},
      // typed UTF-8 characters become their PC codes
      {"utf-8", "\xc3\xa9", Key::character(130)},               // é
      {"utf-8", "\xe2\x96\x91", Key::character(176)},           // ░
      {"utf-8", "\xe2\x95\x90", Key::character(205)},           // ═
      {"utf-8", "\xe2\x98\xba", Key::character(1)},             // ☺
      {"utf-8", "\xc3\x9f", Key::character(225)},               // ß
      {"utf-8", "\xce\xb2", Key::character(225)},               // β, which the PC shows the same
      {"utf-8", "\xc2\xa0", Key::character(255)},               // no-break space
      {"utf-8", "\xe2\x82\xac", named(KeyName::Unmapped)},      // € has no PC code
      {"utf-8", "\xf0\x9f\x98\x80", named(KeyName::Unmapped)},  // an emoji
      {"utf-8", "\xff", named(KeyName::Unmapped)},
      {"utf-8", "\xe0\x80\xaf", named(KeyName::Unmapped)},  // overlong
      {"utf-8", "\xed\xa0\x80", named(KeyName::Unmapped)},  // a surrogate
      // terminal answers and keys without a meaning here
      {"any", "\x1b[?1;2c", named(KeyName::Unmapped)},
      {"any", "\x1b[I", named(KeyName::Unmapped)},
      {"any", "\x1b[Z", named(KeyName::Unmapped)},  // Shift+Tab
      {"any", "\x1b[15~", named(KeyName::Unmapped)},
      {"any", "\x1bx", named(KeyName::Unmapped)},  // Alt+x
  };
  KeyDecoder decoder;
  for (const Case& c : cases) {
    DecodedKey decoded = decoder.decode(bytes_of(c.bytes), true);
    EXPECT_EQ(decoded.key, c.key) << c.terminal << " sequence of " << c.bytes.size()
                                  << " bytes: " << testing::PrintToString(c.bytes);
    EXPECT_EQ(decoded.consumed, c.bytes.size()) << c.terminal << " " << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, TakesOnlyTheFirstKeyOfWhatCameAtOnce) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"\x1b[Dwalk", 3}, {"\x1b[1;5Cx", 6}, {"walk", 1}, {"\xc3\xa9t", 2}, {"\x1b\x1b[D", 1}, {"\r\n", 1},
  };
  KeyDecoder decoder;
  for (const auto& [bytes, consumed] : cases) {
    EXPECT_EQ(decoder.decode(bytes_of(bytes), true).consumed, consumed) << testing::PrintToString(bytes);
  }
}

TEST(KeyDecoder, WaitsForTheRestOfASequenceUntilTheEscDelayHasPassed) {
  struct Unfinished {
    std::string bytes;
    Key after_delay;
    std::size_t consumed_after_delay;
  };
  const std::vector<Unfinished> cases = {
      {"\x1b", named(KeyName::Escape), 1},       {"\x1b[", named(KeyName::Unmapped), 2},
      {"\x1b[1;5", named(KeyName::Unmapped), 5}, {"\x1bO", named(KeyName::Unmapped), 2},
      {"\x1b[[", named(KeyName::Unmapped), 3},   {"\xc3", named(KeyName::Unmapped), 1},
      {"\xe2\x96", named(KeyName::Unmapped), 2},
  };
  KeyDecoder decoder;
  for (const Unfinished& c : cases) {
    EXPECT_EQ(decoder.decode(bytes_of(c.bytes), true).consumed, 0u) << testing::PrintToString(c.bytes);
    DecodedKey late = decoder.decode(bytes_of(c.bytes), false);
    EXPECT_EQ(late.key, c.after_delay) << testing::PrintToString(c.bytes);
    EXPECT_EQ(late.consumed, c.consumed_after_delay) << testing::PrintToString(c.bytes);
  }
}

TEST(KeyDecoder, CutsOffASequenceThatNeverEnds) {
  KeyDecoder decoder;
  std::string endless = "\x1b[" + std::string(100, '1');
  DecodedKey decoded = decoder.decode(bytes_of(endless), true);
  EXPECT_EQ(decoded.key, named(KeyName::Unmapped));
  EXPECT_GT(decoded.consumed, 0u);
}

// Found by fuzzing: a long sequence that ends after 32 bytes was one key when it
// came in one read, but cut off, with its tail typed as characters, when it came
// in pieces. The cut now falls at the same byte either way.
TEST(KeyDecoder, CutsOffALongSequenceAtTheSamePlaceHoweverItArrives) {
  KeyDecoder decoder;
  const std::string sequence = "\x1b[" + std::string(40, '?') + "3^";
  const DecodedKey at_once = decoder.decode(bytes_of(sequence), true);
  const DecodedKey first_piece = decoder.decode(bytes_of(sequence.substr(0, 34)), true);
  EXPECT_EQ(at_once.key, named(KeyName::Unmapped));
  EXPECT_EQ(at_once.consumed, 32u);
  EXPECT_EQ(first_piece.key, at_once.key);
  EXPECT_EQ(first_piece.consumed, at_once.consumed);
}

TEST(KeyDecoder, TheTerminalsOwnDescriptionComesFirst) {
  // A terminal whose description says Home sends ESC [ 1 ~ but End sends ESC O w.
  KeyDecoder decoder{true, {{"\x1bOw", named(KeyName::End)}, {"\x1b[1~", named(KeyName::CtrlEnd)}}};
  EXPECT_EQ(decoder.decode(bytes_of("\x1bOw"), true).key, named(KeyName::End));
  EXPECT_EQ(decoder.decode(bytes_of("\x1b[1~"), true).key, named(KeyName::CtrlEnd));
  EXPECT_EQ(decoder.decode(bytes_of("\x1b[D"), true).key, named(KeyName::Left));
}

TEST(KeyDecoder, OutsideUtf8EachByteIsALatin1Character) {
  KeyDecoder decoder{false};
  EXPECT_EQ(decoder.decode(bytes_of("\xe9"), true).key, Key::character(130));  // é
  EXPECT_EQ(decoder.decode(bytes_of("\xe9"), true).consumed, 1u);
  EXPECT_EQ(decoder.decode(bytes_of("\xa4"), true).key, named(KeyName::Unmapped));  // ¤
}

// Whatever bytes arrive, every call either waits for more or takes at least one
// byte and never more than it was given, so reading can never stall or overrun.
TEST(KeyDecoder, AnyBytesAreTakenApartWithoutStallingOrOverrunning) {
  std::mt19937 generator{20261222};
  std::uniform_int_distribution<int> length{1, 12};
  std::uniform_int_distribution<int> byte{0, 255};
  const std::string alphabet = "\x1b[O;1579~ABCDFHdc^$\xc3\xe2\x96\x80\x91";
  std::uniform_int_distribution<std::size_t> pick{0, alphabet.size() - 1};
  KeyDecoder decoder;
  for (int round = 0; round < 20000; ++round) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(length(generator)));
    for (auto& b : bytes) {
      b = round % 2 == 0 ? static_cast<std::uint8_t>(byte(generator))
                         : static_cast<std::uint8_t>(alphabet[pick(generator)]);
    }
    std::span<const std::uint8_t> left{bytes};
    while (!left.empty()) {
      DecodedKey waiting = decoder.decode(left, true);
      ASSERT_LE(waiting.consumed, left.size());
      DecodedKey decoded = decoder.decode(left, false);
      ASSERT_GE(decoded.consumed, 1u);
      ASSERT_LE(decoded.consumed, left.size());
      if (left[0] < 0x20 || left[0] == 0x7F) {
        ASSERT_NE(decoded.key.name, KeyName::Char) << "a control byte became a character";
      }
      left = left.subspan(decoded.consumed);
    }
  }
}

}  // namespace
}  // namespace drovak
