#pragma once
// The seam to whatever yields key presses: a terminal, a redirected stream, a script.

#include <cstdint>
#include <optional>

namespace drovak {

enum class KeyName : std::uint8_t {
  Char,  // a character key; Key::code holds its code page 437 code
  Enter,
  Backspace,
  Delete,
  Left,
  Right,
  Home,
  End,
  CtrlLeft,
  CtrlRight,
  CtrlEnd,
  Escape,
  Insert,
  Tab,
  Up,
  Down,
  Unmapped,  // a key without a code page 437 character and without a meaning
};

struct Key {
  KeyName name = KeyName::Unmapped;
  std::uint8_t code = 0;  // for KeyName::Char only
  friend bool operator==(const Key&, const Key&) = default;

  static constexpr Key character(std::uint8_t c) { return Key{KeyName::Char, c}; }
  static constexpr Key named(KeyName n) { return Key{n, 0}; }
};

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // Waits for the next key press. Nothing when the input has ended for good.
  virtual std::optional<Key> read_key() = 0;

  // Throws away every key typed but not yet read (a keyboard buffer flush).
  virtual void discard_typed() = 0;

  // True when the keys come from the console, false when input is redirected.
  virtual bool is_console() const { return true; }
};

}  // namespace drovak
