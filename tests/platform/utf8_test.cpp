/*
 * Checks UTF-8 encoding and decoding against bytes written out by hand and against each other. The
 * encoder appends to a string, which encoded() wraps for single characters; the decoder reads one
 * character from the front of a text and gives its length, or nothing if the front is malformed.
 */
#include "platform/utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace drovak::utf8 {
namespace {

std::string encoded(char32_t c) {
  std::string out;
  append(out, c);
  return out;
}

TEST(Utf8, EncodesEachLengthAtItsBounds) {
  // The values sit at the changes of length: U+007F takes one byte and U+0080 two, U+07FF two and
  // U+0800 three. NUL is built with a count, because the literal "\0" would convert to an empty
  // string.
  const std::pair<char32_t, std::string> cases[] = {
      {U'\0', std::string(1, '\0')},
      {U'A', "A"},
      {U'\u007F', "\x7F"},
      {U'\u0080', "\xC2\x80"},
      {U'\u00E9', "\xC3\xA9"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\u2550', "\xE2\x95\x90"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0001F600', "\xF0\x9F\x98\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& [c, bytes] : cases) {
    EXPECT_EQ(encoded(c), bytes) << "U+" << std::hex << std::uint32_t{c};
  }
}

TEST(Utf8, AppendsAfterWhatIsThere) {
  std::string out = "x";
  append(out, U'\u2591');
  append(out, U'y');
  EXPECT_EQ(out, "x\xE2\x96\x91y");
}

TEST(Utf8, EveryScalarValueReadsBackAsItself) {
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    if (c == 0xD800) c = 0xE000;  // surrogates are not characters
    // The tail shows that the length covers the character alone: "Atail" has 5 bytes, and 5 - 4 is
    // 1.
    const std::string bytes = encoded(c) + "tail";
    const auto decoded = decode_front(bytes);
    ASSERT_TRUE(decoded.has_value()) << "U+" << std::hex << std::uint32_t{c};
    ASSERT_EQ(decoded->character, c);
    ASSERT_EQ(decoded->length, bytes.size() - 4) << "U+" << std::hex << std::uint32_t{c};
  }
}

TEST(Utf8, ReadsOnlyTheFrontCharacter) {
  const auto ascii = decode_front("A\xC3\xA9");
  ASSERT_TRUE(ascii.has_value());
  EXPECT_EQ(ascii->character, U'A');
  EXPECT_EQ(ascii->length, 1u);
  // The stray \x80 after Z must not spoil the character in front.
  const auto accented = decode_front("\xC3\xA9Z\x80");
  ASSERT_TRUE(accented.has_value());
  EXPECT_EQ(accented->character, U'\u00E9');
  EXPECT_EQ(accented->length, 2u);
}

TEST(Utf8, MalformedFrontsReadAsNothing) {
  // Overlong forms carry a value that fits in fewer bytes: C1 BF would be 0x7F, E0 9F BF 0x7FF and
  // F0 8F BF BF 0xFFFF. Some literals are split because a hex escape would take the following A as
  // another digit.
  const std::pair<const char*, std::string> cases[] = {
      {"an empty text", ""},
      {"a stray continuation byte", "\x80"},
      {"a lead byte no character starts with", "\xFF"},
      {"a five-byte lead", "\xF8\x88\x80\x80\x80"},
      {"two bytes cut short", "\xC3"},
      {"three bytes cut short", "\xE2\x95"},
      {"four bytes cut short", "\xF0\x9F\x98"},
      {"a continuation that is not one",
       "\xC3"
       "A"},
      {"a late continuation that is not one",
       "\xE2\x95"
       "A"},
      {"an overlong two-byte form", "\xC1\xBF"},
      {"an overlong NUL", "\xC0\x80"},
      {"an overlong three-byte form", "\xE0\x9F\xBF"},
      {"an overlong four-byte form", "\xF0\x8F\xBF\xBF"},
      {"the first surrogate", "\xED\xA0\x80"},
      {"the last surrogate", "\xED\xBF\xBF"},
      {"past U+10FFFF", "\xF4\x90\x80\x80"},
  };
  for (const auto& [name, bytes] : cases) {
    EXPECT_FALSE(decode_front(bytes).has_value()) << name;
  }
}

}  // namespace
}  // namespace drovak::utf8
