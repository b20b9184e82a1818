#pragma once
// Turns the bytes a terminal sends into the keys of the line editor: a pure
// function of the bytes read so far, and of whether the Esc delay has passed.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/keyboard.h"

namespace drovak {

// A sequence the terminal's description names for a key (terminfo kLFT5, khome, ...).
struct KeySequence {
  std::string bytes;
  Key key;
};

struct DecodedKey {
  Key key;
  std::size_t consumed = 0;  // 0: the bytes so far may start a longer sequence; read more
};

class KeyDecoder {
 public:
  // utf8: typed characters arrive as UTF-8; otherwise one byte is one Latin-1 character.
  explicit KeyDecoder(bool utf8 = true, std::vector<KeySequence> extra = {});

  // Decodes the key at the front of bytes (not empty). With more_may_follow false
  // (the Esc delay has passed and nothing came), a lone Esc is the Esc key and any
  // other unfinished sequence is one unmapped key, so nothing is left hanging.
  DecodedKey decode(std::span<const std::uint8_t> bytes, bool more_may_follow) const;

 private:
  DecodedKey decode_escape(std::span<const std::uint8_t> bytes, bool more_may_follow) const;
  DecodedKey decode_character(std::span<const std::uint8_t> bytes, bool more_may_follow) const;

  bool utf8_;
  std::vector<KeySequence> extra_;
};

}  // namespace drovak
