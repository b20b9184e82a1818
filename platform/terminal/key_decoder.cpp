#include "platform/terminal/key_decoder.h"

#include <algorithm>
#include <optional>

#include "platform/cp437.h"
#include "platform/terminal/terminal_glyphs.h"

namespace drovak {
namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::size_t kLongestCsi = 32;  // bytes of a CSI sequence before it is cut off

constexpr Key named(KeyName n) { return Key::named(n); }
constexpr Key unmapped() { return Key::named(KeyName::Unmapped); }

// Modifier parameter of xterm-style sequences: 1 + (shift 1, alt 2, ctrl 4, meta 8).
bool has_ctrl(int modifier) { return modifier >= 2 && ((modifier - 1) & 4) != 0; }

// Ctrl changes Left, Right and End into the word and erase keys; every other
// modifier, and Ctrl on the other keys, leaves the key as it is.
Key with_modifier(Key key, int modifier) {
  if (!has_ctrl(modifier)) return key;
  switch (key.name) {
    case KeyName::Left: return named(KeyName::CtrlLeft);
    case KeyName::Right: return named(KeyName::CtrlRight);
    case KeyName::End: return named(KeyName::CtrlEnd);
    default: return key;
  }
}

std::optional<Key> letter_key(std::uint8_t final) {
  switch (final) {
    case 'A': return named(KeyName::Up);
    case 'B': return named(KeyName::Down);
    case 'C': return named(KeyName::Right);
    case 'D': return named(KeyName::Left);
    case 'H': return named(KeyName::Home);
    case 'F': return named(KeyName::End);
    default: return std::nullopt;
  }
}

// The vt220 editing keys, CSI n ~ (and rxvt's CSI n ^ with Ctrl, CSI n $ with Shift).
std::optional<Key> tilde_key(int number) {
  switch (number) {
    case 1:
    case 7: return named(KeyName::Home);
    case 2: return named(KeyName::Insert);
    case 3: return named(KeyName::Delete);
    case 4:
    case 8: return named(KeyName::End);
    default: return std::nullopt;
  }
}

// SS3 finals: cursor keys in application mode, rxvt's Ctrl+arrows (lower case)
// and the keypad in application mode, which the game switches on (smkx): its
// digit keys' codes come from st, urxvt and mlterm for the keypad's
// Num Lock-off keys (SS3 t for its Left), its digits themselves arriving
// as digits.
Key ss3_key(std::uint8_t final, int modifier) {
  if (auto key = letter_key(final)) return with_modifier(*key, modifier);
  switch (final) {
    case 'a': return named(KeyName::Up);
    case 'b': return named(KeyName::Down);
    case 'c': return named(KeyName::CtrlRight);
    case 'd': return named(KeyName::CtrlLeft);
    case 'M': return named(KeyName::Enter);
    case 'j': return Key::character('*');
    case 'k': return Key::character('+');
    case 'l': return Key::character(',');
    case 'm': return Key::character('-');
    case 'o': return Key::character('/');
    case 'X': return Key::character('=');
    // The keypad's editing keys, as its keys are marked beside their digits.
    case 'n': return named(KeyName::Delete);
    case 'p': return named(KeyName::Insert);
    case 'q': return with_modifier(named(KeyName::End), modifier);
    case 'r': return named(KeyName::Down);
    case 't': return with_modifier(named(KeyName::Left), modifier);
    case 'v': return with_modifier(named(KeyName::Right), modifier);
    case 'w': return named(KeyName::Home);
    case 'x': return named(KeyName::Up);
    default: break;  // 5, Page Up and Page Down have no meaning here
  }
  return unmapped();
}

struct Parameters {
  int first = 1;
  int modifier = 1;
  bool any = false;
};

// Numeric parameters "n;m" (sub-parameters after ':' ignored); missing ones default to 1.
Parameters parse_parameters(std::span<const std::uint8_t> params) {
  Parameters p;
  int index = 0;
  int value = -1;
  bool in_sub = false;
  auto store = [&] {
    if (value >= 0) {
      if (index == 0) p.first = value;
      if (index == 1) p.modifier = value;
      p.any = true;
    }
    value = -1;
  };
  for (std::uint8_t b : params) {
    if (b == ';') {
      store();
      ++index;
      in_sub = false;
    } else if (b == ':') {
      store();
      in_sub = true;
    } else if (b >= '0' && b <= '9' && !in_sub) {
      value = std::min(9999, std::max(value, 0) * 10 + (b - '0'));
    }
  }
  store();
  return p;
}

Key csi_key(std::span<const std::uint8_t> params, std::uint8_t final) {
  // Private or intermediate bytes (CSI ? ..., CSI > ...) never name an editing key.
  bool plain = std::all_of(params.begin(), params.end(),
                           [](std::uint8_t b) { return (b >= '0' && b <= '9') || b == ';' || b == ':'; });
  if (!plain) return unmapped();
  Parameters p = parse_parameters(params);
  if (auto key = letter_key(final)) return with_modifier(*key, p.any ? p.modifier : 1);
  if (final == '~' || final == '^' || final == '$' || final == '@') {
    auto key = tilde_key(p.first);
    if (!key) return unmapped();
    int modifier = final == '^' || final == '@' ? 5 : p.modifier;
    return with_modifier(*key, modifier);
  }
  return unmapped();
}

// Length of a UTF-8 sequence from its first byte, 0 when it cannot start one.
std::size_t utf8_length(std::uint8_t b) {
  if (b < 0x80) return 1;
  if (b >= 0xC2 && b <= 0xDF) return 2;
  if (b >= 0xE0 && b <= 0xEF) return 3;
  if (b >= 0xF0 && b <= 0xF4) return 4;
  return 0;
}

}  // namespace

KeyDecoder::KeyDecoder(bool utf8, std::vector<KeySequence> extra) : utf8_(utf8), extra_(std::move(extra)) {
  // Only escape sequences are looked up here; single bytes have one meaning everywhere.
  std::erase_if(extra_, [](const KeySequence& s) { return s.bytes.size() < 2 || s.bytes[0] != kEsc; });
  // The longest sequence first, so that a sequence wins over any prefix of it.
  std::stable_sort(extra_.begin(), extra_.end(),
                   [](const KeySequence& a, const KeySequence& b) { return a.bytes.size() > b.bytes.size(); });
}

// Marked hot, as the frame diff's part of an echo is: see frame_diff.cpp.
[[gnu::hot]] DecodedKey KeyDecoder::decode(std::span<const std::uint8_t> bytes, bool more_may_follow) const {
  if (bytes.empty()) return {unmapped(), 0};
  std::uint8_t b = bytes[0];
  switch (b) {
    case kEsc: return decode_escape(bytes, more_may_follow);
    case '\r':
    case '\n': return {named(KeyName::Enter), 1};
    case '\t': return {named(KeyName::Tab), 1};
    case 0x7F:
    case 0x08: return {named(KeyName::Backspace), 1};
    default: break;
  }
  if (b < 0x20) return {unmapped(), 1};
  return decode_character(bytes, more_may_follow);
}

[[gnu::hot]] DecodedKey KeyDecoder::decode_character(std::span<const std::uint8_t> bytes, bool more_may_follow) const {
  std::uint8_t b = bytes[0];
  if (b < 0x80) return {Key::character(b), 1};
  if (!utf8_) {
    auto code = unicode_to_cp437(b);
    return {code ? Key::character(*code) : unmapped(), 1};
  }
  std::size_t length = utf8_length(b);
  if (length == 0) return {unmapped(), 1};
  char32_t ch = b & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= bytes.size()) return more_may_follow ? DecodedKey{unmapped(), 0} : DecodedKey{unmapped(), i};
    if ((bytes[i] & 0xC0) != 0x80) return {unmapped(), i};
    ch = (ch << 6) | (bytes[i] & 0x3F);
  }
  // Overlong three- and four-byte forms and surrogates are not characters.
  bool valid = !(length == 3 && ch < 0x800) && !(length == 4 && (ch < 0x10000 || ch > 0x10FFFF)) &&
               !(ch >= 0xD800 && ch <= 0xDFFF);
  auto code = valid ? unicode_to_cp437(ch) : std::nullopt;
  return {code ? Key::character(*code) : unmapped(), length};
}

DecodedKey KeyDecoder::decode_escape(std::span<const std::uint8_t> bytes, bool more_may_follow) const {
  // What the terminal's description names comes first: it knows this terminal.
  bool longer_possible = false;
  for (const KeySequence& s : extra_) {
    std::size_t n = std::min(s.bytes.size(), bytes.size());
    if (!std::equal(s.bytes.begin(), s.bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.begin())) continue;
    if (n == s.bytes.size()) return {s.key, n};
    longer_possible = true;
  }
  if (bytes.size() == 1) {
    if (more_may_follow) return {unmapped(), 0};
    return {named(KeyName::Escape), 1};
  }
  std::uint8_t introducer = bytes[1];
  if (introducer == kEsc) return {named(KeyName::Escape), 1};
  if (introducer == '[') {
    // The Linux console's function keys: ESC [ [ A .. ESC [ [ E.
    if (bytes.size() >= 3 && bytes[2] == '[') {
      if (bytes.size() >= 4) return {unmapped(), 4};
      return more_may_follow ? DecodedKey{unmapped(), 0} : DecodedKey{unmapped(), 3};
    }
    // CSI: parameter bytes 0x30-0x3F, intermediate bytes 0x20-0x2F, one final byte 0x40-0x7E.
    // Only the first kLongestCsi bytes are looked at, so a sequence that never
    // ends is cut off at the same place however its bytes arrive.
    const std::size_t limit = std::min(bytes.size(), kLongestCsi);
    std::size_t i = 2;
    while (i < limit && bytes[i] >= 0x30 && bytes[i] <= 0x3F) ++i;
    std::size_t params_end = i;
    // rxvt ends its Shift forms with '$', which is otherwise an intermediate byte.
    while (i < limit && bytes[i] >= 0x20 && bytes[i] <= 0x2F && !(bytes[i] == '$' && i == params_end)) ++i;
    if (i == limit) {
      if (more_may_follow && i < kLongestCsi) return {unmapped(), 0};
      return {unmapped(), i};
    }
    std::uint8_t final = bytes[i];
    if ((final < 0x40 || final > 0x7E) && final != '$') return {unmapped(), i};  // broken: drop what came so far
    if (params_end != i) return {unmapped(), i + 1};
    return {csi_key(bytes.subspan(2, params_end - 2), final), i + 1};
  }
  if (introducer == 'O') {
    // SS3, optionally with an old-style modifier digit (ESC O 5 D).
    std::size_t i = 2;
    int modifier = 1;
    if (i < bytes.size() && bytes[i] >= '1' && bytes[i] <= '9') modifier = bytes[i++] - '0';
    if (i == bytes.size()) {
      if (more_may_follow) return {unmapped(), 0};
      // Esc then a typed capital O (or O and a digit) within the delay: one unmapped key.
      return {unmapped(), i};
    }
    return {ss3_key(bytes[i], modifier), i + 1};
  }
  if (longer_possible && more_may_follow) return {unmapped(), 0};
  // Alt with a key (ESC x): no meaning in the line editor.
  if (introducer < 0x80) return {unmapped(), 2};
  DecodedKey rest = decode_character(bytes.subspan(1), more_may_follow);
  if (rest.consumed == 0) return {unmapped(), 0};
  return {unmapped(), 1 + rest.consumed};
}

}  // namespace drovak
