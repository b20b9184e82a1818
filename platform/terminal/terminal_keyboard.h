#pragma once
// The keys typed at the terminal, decoded from the bytes it sends.

#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/keyboard.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/terminal_session.h"

namespace drovak {

class TerminalKeyboard final : public Keyboard {
 public:
  explicit TerminalKeyboard(TerminalSession& session);

  // Waits for the next key, the display alive meanwhile. Nothing once the
  // terminal is gone (end of file or a read error on it). Ctrl+L is no key:
  // it redraws the whole screen.
  std::optional<Key> read_key() override;
  void discard_typed() override;

  // A key typed already, without waiting for one (only for the rest of an
  // Esc sequence); nothing when none is. Ctrl+L redraws here too.
  std::optional<Key> typed_key();
  // The terminal is gone: no key will come any more.
  bool ended() const { return ended_; }

 private:
  bool read_more();
  // The next key of the bytes read, waiting for more only for the rest of a
  // sequence; nothing when they hold no whole key.
  std::optional<Key> decode_pending();

  TerminalSession& session_;
  KeyDecoder decoder_;
  std::chrono::milliseconds escape_delay_;
  std::vector<std::uint8_t> pending_;
  bool ended_ = false;
};

// The Esc delay: ESCDELAY (milliseconds) when the player set it, else 25 ms.
std::chrono::milliseconds escape_delay_from(const char* escdelay);

}  // namespace drovak
