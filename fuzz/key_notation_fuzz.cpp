// The replay tool's key notation under any text: a malformed file gives an
// error with a place in it and no keys; a well-formed one gives keys that,
// written back in the notation, read as the same keys.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/support/fuzz_input.h"
#include "platform/cp437.h"
#include "platform/headless/key_notation.h"
#include "platform/utf8.h"

namespace {

using namespace drovak;

// The keys written back in the notation.
std::string notation_of(const std::vector<Key>& keys) {
  std::string text;
  for (const Key& key : keys) {
    if (key.name == KeyName::Char) {
      if (key.code == '{') {
        text += "{{";
      } else {
        // Code 0 shows as a blank, but U+0000 is what types it.
        utf8::append(text, key.code == 0 ? U'\0' : cp437_to_unicode(key.code));
      }
    } else if (key.name == KeyName::Unmapped) {
      utf8::append(text, U'\U0001F600');  // a character the PC set lacks
    } else {
      const auto name = key_notation_name(key.name);
      fuzz::check(name.has_value(), "a special key without a name");
      text += '{';
      text += *name;
      text += '}';
    }
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParsedKeys parsed = parse_key_notation(text);
  if (parsed.error) {
    fuzz::check(parsed.keys.empty(), "a malformed file still gave keys");
    fuzz::check(parsed.error->line >= 1 && parsed.error->column >= 1, "an error without a place");
    fuzz::check(!parsed.error->message.empty(), "an error without a message");
    return 0;
  }
  fuzz::check(parsed.keys.size() <= size, "more keys than bytes");
  const ParsedKeys again = parse_key_notation(notation_of(parsed.keys));
  fuzz::check(!again.error && again.keys == parsed.keys, "the keys written back read differently");
  return 0;
}
