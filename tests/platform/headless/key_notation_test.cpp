/*
 * Checks the parser that turns a script's text into key presses, with special keys written as
 * names in braces. Well-formed texts are compared key by key, including line ends, code page 437
 * glyphs and broken UTF-8. Malformed names must yield an error with its place and no keys at all.
 * The last test takes the names from key_notation_name and feeds them back through the parser, so
 * that the two agree.
 */
#include "platform/headless/key_notation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovak {
namespace {

using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// Takes a code page 437 code, not a Unicode value: U+2550 is expected as ch(205).
Key ch(std::uint8_t code) { return Key::character(code); }
Key named(KeyName name) { return Key::named(name); }

struct NotationCase {
  std::string label;
  std::string text;
  std::vector<Key> keys;
};

// A valid character without a code gives one Unmapped key however many bytes it has, whereas
// broken UTF-8 gives one for each bad byte. In "a\xff\xc3(b" the C3 lacks its continuation byte,
// so it alone is Unmapped and the parenthesis after it is still typed.
TEST(KeyNotation, TypesTheKeysOfEachForm) {
  const std::vector<NotationCase> cases = {
      {"empty file", "", {}},
      {"letters then newline", "walk\n", {ch('w'), ch('a'), ch('l'), ch('k'), named(KeyName::Enter)}},
      {"CR LF is one Enter", "a\r\nb\r\n", {ch('a'), named(KeyName::Enter), ch('b'), named(KeyName::Enter)}},
      {"lone CR has no code of its own", "a\rb", {ch('a'), named(KeyName::Unmapped), ch('b')}},
      {"blank lines are bare Enters", "\n\n", {named(KeyName::Enter), named(KeyName::Enter)}},
      {"doubled brace is a brace", "{{x}", {ch('{'), ch('x'), ch('}')}},
      {"closing brace alone is a character", "}", {ch('}')}},
      {"Enter by name", "{Enter}", {named(KeyName::Enter)}},
      {"every special key",
       "{Bksp}{Del}{Left}{Right}{Home}{End}{CtrlLeft}{CtrlRight}{CtrlEnd}{Esc}{Ins}{Tab}{Up}{Down}",
       {named(KeyName::Backspace), named(KeyName::Delete), named(KeyName::Left), named(KeyName::Right),
        named(KeyName::Home), named(KeyName::End), named(KeyName::CtrlLeft), named(KeyName::CtrlRight),
        named(KeyName::CtrlEnd), named(KeyName::Escape), named(KeyName::Insert), named(KeyName::Tab),
        named(KeyName::Up), named(KeyName::Down)}},
      {"names between characters",
       "ab{Left}{Del}c\n",
       {ch('a'), ch('b'), named(KeyName::Left), named(KeyName::Delete), ch('c'), named(KeyName::Enter)}},
      // U+2550 is the double horizontal line, 205; U+00E9 is e acute, 130.
      {"code page 437 glyphs type their codes", "\u2550\u00e9", {ch(205), ch(130)}},
      {"smiley of the control range", "\u263a", {ch(1)}},
      {"character outside the code page", "\u20ac\U0001F600", {named(KeyName::Unmapped), named(KeyName::Unmapped)}},
      {"a literal tab is a character, not the Tab key", "\t", {named(KeyName::Unmapped)}},
      {"invalid UTF-8 bytes are keys without a meaning",
       "a\xff\xc3(b",
       {ch('a'), named(KeyName::Unmapped), named(KeyName::Unmapped), ch('('), ch('b')}},
      {"truncated sequence at the end", "a\xe2\x95", {ch('a'), named(KeyName::Unmapped), named(KeyName::Unmapped)}},
      {"overlong encoding of a slash", "\xc0\xaf", {named(KeyName::Unmapped), named(KeyName::Unmapped)}},
  };
  for (const NotationCase& c : cases) {
    const ParsedKeys parsed = parse_key_notation(c.text);
    EXPECT_FALSE(parsed.error.has_value()) << c.label;
    EXPECT_THAT(parsed.keys, ElementsAreArray(c.keys)) << c.label;
  }
}

// Line and column count from 1 and point at the opening brace of the bad name.
struct MalformedCase {
  std::string text;
  int line;
  int column;
  std::string message_part;
};

TEST(KeyNotation, RejectsMalformedNamesWithTheirPlace) {
  const std::vector<MalformedCase> cases = {
      {"{Foo}", 1, 1, "unknown key name {Foo}"},
      {"{enter}", 1, 1, "unknown key name {enter}"},  // names are written as listed
      {"{}", 1, 1, "unknown key name {}"},
      {"{ Enter}", 1, 1, "unknown key name { Enter}"},
      {"walk\ngo{Enter", 2, 3, "unclosed"},
      {"ab{", 1, 3, "unclosed"},
      {"{Ent\ner}", 1, 1, "unclosed"},
      {"{Left{Right}", 1, 1, "unclosed"},
      {"\u2550{Bogus}", 1, 2, "{Bogus}"},  // columns count characters, not bytes
      {"{Up}{Nope}", 1, 5, "{Nope}"},
  };
  for (const MalformedCase& c : cases) {
    const ParsedKeys parsed = parse_key_notation(c.text);
    ASSERT_TRUE(parsed.error.has_value()) << c.text;
    EXPECT_EQ(parsed.error->line, c.line) << c.text;
    EXPECT_EQ(parsed.error->column, c.column) << c.text;
    EXPECT_THAT(parsed.error->message, HasSubstr(c.message_part)) << c.text;
    // Keys read before the error are dropped too, such as the Up of "{Up}{Nope}".
    EXPECT_TRUE(parsed.keys.empty()) << c.text;
  }
}

// The name holds control bytes and is over 100 characters long, so a message under 80 cannot quote
// it whole or unchanged.
TEST(KeyNotation, ErrorMessageStaysOnOnePrintableLine) {
  const ParsedKeys parsed = parse_key_notation("{\x01\x1b[2J" + std::string(100, 'x') + "}");
  ASSERT_TRUE(parsed.error.has_value());
  for (const char c : parsed.error->message) {
    EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
  }
  EXPECT_LT(parsed.error->message.size(), 80u);
}

TEST(KeyNotation, EverySpecialKeyHasANameThatReadsBack) {
  // The loop relies on Unmapped being the last KeyName and on the values running from 0 without
  // gaps; a name added after it would not be tested.
  for (int n = 0; n <= static_cast<int>(KeyName::Unmapped); ++n) {
    const auto name = static_cast<KeyName>(n);
    const auto text = key_notation_name(name);
    // These two have no name in braces: a character is written as itself, and Unmapped stands for
    // input without a meaning.
    if (name == KeyName::Char || name == KeyName::Unmapped) {
      EXPECT_FALSE(text.has_value());
      continue;
    }
    ASSERT_TRUE(text.has_value()) << n;
    const ParsedKeys parsed = parse_key_notation(std::string("{").append(*text).append("}"));
    EXPECT_THAT(parsed.keys, ElementsAreArray({named(name)})) << *text;
  }
}

}  // namespace
}  // namespace drovak
