#pragma once
// The key notation of replay key files: UTF-8 text where a newline is Enter,
// {Name} is a special key and "{{" is the character "{".

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace drovak {

struct KeyNotationError {
  int line = 1;    // 1-based line of the file where the fault starts
  int column = 1;  // 1-based character (not byte) within that line
  std::string message;
};

struct ParsedKeys {
  std::vector<Key> keys;
  std::optional<KeyNotationError> error;  // set when the text is malformed; keys is then empty
};

// Reads a whole key file. A character with a code page 437 code is typed as
// that code; any other character, and any byte that is not valid UTF-8, is a
// key without a meaning (KeyName::Unmapped).
ParsedKeys parse_key_notation(std::string_view text);

// One key as the notation writes it, so that parse_key_notation reads it back
// as that key: "{Name}" for a special key, "{{" for "{", a character as its
// code page 437 glyph in UTF-8 (code 0, whose glyph is a blank, as U+0000),
// and a key without a meaning as U+FFFD, which has no code.
std::string key_notation_text(Key key);

// The name of a special key in the notation ("Enter", "Bksp", ...), or nothing
// for KeyName::Char and KeyName::Unmapped.
std::optional<std::string_view> key_notation_name(KeyName name);

}  // namespace drovak
