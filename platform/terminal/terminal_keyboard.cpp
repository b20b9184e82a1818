#include "platform/terminal/terminal_keyboard.h"

#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace drovak {
namespace {

constexpr std::uint8_t kCtrlL = 0x0C;

}  // namespace

std::chrono::milliseconds escape_delay_from(const char* escdelay) {
  constexpr std::chrono::milliseconds kDefault{25};
  if (escdelay == nullptr) return kDefault;
  int value = 0;
  const char* end = escdelay + std::strlen(escdelay);
  auto [where, error] = std::from_chars(escdelay, end, value);
  if (error != std::errc{} || where != end || value < 0) return kDefault;
  return std::chrono::milliseconds{std::min(value, 10'000)};
}

TerminalKeyboard::TerminalKeyboard(TerminalSession& session)
    : session_(session),
      decoder_(session.utf8(), session.described_keys()),
      escape_delay_(escape_delay_from(std::getenv("ESCDELAY"))) {}

bool TerminalKeyboard::read_more() {
  std::uint8_t bytes[256];
  for (;;) {
    ssize_t n = ::read(session_.input_fd(), bytes, sizeof bytes);
    if (n > 0) {
      pending_.insert(pending_.end(), bytes, bytes + n);
      return true;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    ended_ = true;
    return false;
  }
}

// Marked hot, as the frame diff's part of an echo is: see frame_diff.cpp.
[[gnu::hot]] std::optional<Key> TerminalKeyboard::decode_pending() {
  while (!pending_.empty()) {
    if (pending_.front() == kCtrlL) {
      // Ctrl+L redraws the whole screen, as in most full-screen terminal
      // programs; it is no key of the game's, so neither the bell nor the line.
      pending_.erase(pending_.begin());
      session_.redraw();
      continue;
    }
    DecodedKey decoded = decoder_.decode(pending_, true);
    if (decoded.consumed == 0) {
      // The start of a sequence: the rest comes at once, or it was a lone key.
      auto deadline = std::chrono::steady_clock::now() + escape_delay_;
      if (!ended_ && session_.wait_for_input(deadline)) {
        read_more();
        continue;
      }
      decoded = decoder_.decode(pending_, false);
    }
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(decoded.consumed));
    return decoded.key;
  }
  return std::nullopt;
}

[[gnu::hot]] std::optional<Key> TerminalKeyboard::read_key() {
  while (!ended_) {
    if (pending_.empty()) {
      std::uint8_t bytes[256];
      const ssize_t n = session_.read_input(bytes, sizeof bytes);
      if (n <= 0) {
        ended_ = true;
        break;
      }
      pending_.insert(pending_.end(), bytes, bytes + n);
      continue;
    }
    if (const std::optional<Key> key = decode_pending()) return key;
  }
  return std::nullopt;
}

std::optional<Key> TerminalKeyboard::typed_key() {
  if (pending_.empty() && !ended_) {
    // The terminal is read only when it has bytes: a read would wait for them.
    // (A deadline already passed would not look at all.)
    if (!session_.wait_for_input(std::chrono::steady_clock::now() + std::chrono::milliseconds(1))) {
      return std::nullopt;
    }
    read_more();
  }
  return decode_pending();
}

void TerminalKeyboard::discard_typed() {
  tcflush(session_.input_fd(), TCIFLUSH);
  pending_.clear();
}

}  // namespace drovak
