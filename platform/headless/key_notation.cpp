/*
 * Turns key notation into keys and keys back into notation, with one name table serving both
 * directions. Parsing walks the text once by bytes, while line and column count what a reader
 * sees, and the first malformed brace ends it with an error and no keys. An undecodable character
 * is no error: it becomes a key without a meaning.
 */
#include "platform/headless/key_notation.h"

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/printable.h"
#include "platform/utf8.h"

namespace drovak {
namespace {

constexpr std::array<std::pair<std::string_view, KeyName>, 15> kSpecialKeys{{
    {"Enter", KeyName::Enter},
    {"Bksp", KeyName::Backspace},
    {"Del", KeyName::Delete},
    {"Left", KeyName::Left},
    {"Right", KeyName::Right},
    {"Home", KeyName::Home},
    {"End", KeyName::End},
    {"CtrlLeft", KeyName::CtrlLeft},
    {"CtrlRight", KeyName::CtrlRight},
    {"CtrlEnd", KeyName::CtrlEnd},
    {"Esc", KeyName::Escape},
    {"Ins", KeyName::Insert},
    {"Tab", KeyName::Tab},
    {"Up", KeyName::Up},
    {"Down", KeyName::Down},
}};

// The character at the front of text and how many bytes it took. A malformed
// sequence gives U+FFFD for its first byte only, so reading resynchronises on
// the next byte.
utf8::Decoded next_character(std::string_view text) {
  return utf8::decode_front(text).value_or(utf8::Decoded{U'\uFFFD', 1});
}

Key character_key(char32_t c) {
  if (const auto code = unicode_to_cp437(c)) return Key::character(*code);
  return Key::named(KeyName::Unmapped);
}

// A key name as it can stand in a one-line message, cut short.
std::string shown_name(std::string_view name) { return printable(name, 24); }

// The spelling has to match exactly, capitals included: {enter} is not {Enter}.
std::optional<KeyName> special_key(std::string_view name) {
  for (const auto& [text, key] : kSpecialKeys) {
    if (text == name) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string_view> key_notation_name(KeyName name) {
  for (const auto& [text, key] : kSpecialKeys) {
    if (key == name) return text;
  }
  return std::nullopt;
}

std::string key_notation_text(Key key) {
  switch (key.name) {
    case KeyName::Char:
      if (key.code == '{') return "{{";
      // Sent through the glyph lookup, code 0 would come out as a blank and read back as a
      // different key.
      if (key.code == 0) return std::string(1, '\0');
      return std::string(cp437_to_utf8(key.code));
    case KeyName::Unmapped: return "\uFFFD";
    default: break;
  }
  // Appended, not "{" + string: that makes GCC 12 warn falsely at -O3.
  return std::string("{").append(key_notation_name(key.name).value_or("")).append("}");
}

ParsedKeys parse_key_notation(std::string_view text) {
  ParsedKeys result;
  int line = 1;
  int column = 1;
  // Line and column still stand at the start of the item being read, since they move on after it
  // is accepted, so the error points there.
  const auto fail = [&](std::string message) {
    result.keys.clear();
    result.error = KeyNotationError{line, column, std::move(message)};
    return result;
  };

  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // CR LF is a single Enter; a CR on its own goes on to be read as a character.
    if (c == '\n' || (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
      result.keys.push_back(Key::named(KeyName::Enter));
      i += c == '\r' ? 2 : 1;
      ++line;
      column = 1;
      continue;
    }
    if (c == '{') {
      if (i + 1 < text.size() && text[i + 1] == '{') {
        result.keys.push_back(Key::character('{'));
        i += 2;
        column += 2;
        continue;
      }
      // Stopping at a newline or a second { keeps an unclosed name from borrowing a later }:
      // {Enter{Esc} fails at its first brace.
      const std::size_t close = text.find_first_of("}\n{", i + 1);
      if (close == std::string_view::npos || text[close] != '}') {
        return fail("unclosed key name (write {{ for the character {)");
      }
      const std::string_view name = text.substr(i + 1, close - i - 1);
      const auto key = special_key(name);
      if (!key) return fail("unknown key name {" + shown_name(name) + "}");
      result.keys.push_back(Key::named(*key));
      // For {Enter} at the start of the text, close - i + 1 is 6 - 0 + 1 = 7, the width of the
      // whole item. Bytes equal characters here because the names in the table are ASCII.
      column += static_cast<int>(close - i + 1);
      i = close + 1;
      continue;
    }
    const auto [character, length] = next_character(text.substr(i));
    result.keys.push_back(character_key(character));
    i += length;
    ++column;
  }
  return result;
}

}  // namespace drovak
