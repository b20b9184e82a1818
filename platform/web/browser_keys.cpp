#include "platform/web/browser_keys.h"

#include <array>
#include <utility>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace drovak {
namespace {

Key character_key(char32_t c) {
  if (const auto code = unicode_to_cp437(c)) return Key::character(*code);
  return Key::named(KeyName::Unmapped);
}

// The named keys of KeyboardEvent.key the game reads, without Ctrl.
constexpr std::array<std::pair<std::string_view, KeyName>, 13> kNamedKeys{{
    {"Enter", KeyName::Enter},
    {"Backspace", KeyName::Backspace},
    {"Delete", KeyName::Delete},
    {"ArrowLeft", KeyName::Left},
    {"ArrowRight", KeyName::Right},
    {"Home", KeyName::Home},
    {"End", KeyName::End},
    {"Escape", KeyName::Escape},
    {"Insert", KeyName::Insert},
    {"Tab", KeyName::Tab},
    {"ArrowUp", KeyName::Up},
    {"ArrowDown", KeyName::Down},
    {"Esc", KeyName::Escape},  // older browsers' name
}};

// Keys of the editing block the game does not use: they ring the bell, as in
// the terminal, instead of scrolling the page.
constexpr std::array<std::string_view, 3> kMeaninglessKeys{"PageUp", "PageDown", "Clear"};

std::optional<char32_t> single_character(std::string_view text) {
  const auto decoded = utf8::decode_front(text);
  if (!decoded || decoded->length != text.size()) return std::nullopt;
  return decoded->character;
}

}  // namespace

std::optional<Key> key_from_browser(std::string_view key, KeyModifiers modifiers) {
  if (modifiers.meta) return std::nullopt;
  if (modifiers.ctrl && !modifiers.alt) {
    // Ctrl with a key is the browser's shortcut, but for the three the line
    // editor reads.
    if (key == "ArrowLeft") return Key::named(KeyName::CtrlLeft);
    if (key == "ArrowRight") return Key::named(KeyName::CtrlRight);
    if (key == "End") return Key::named(KeyName::CtrlEnd);
    return std::nullopt;
  }
  if (const auto c = single_character(key)) {
    // Ctrl+Alt with a character is AltGr on many layouts: the character it types.
    if (modifiers.alt && !modifiers.ctrl) return std::nullopt;
    return character_key(*c);
  }
  if (modifiers.alt) return std::nullopt;
  if (key == "Tab" && modifiers.shift) return Key::named(KeyName::Unmapped);
  for (const auto& [name, game_key] : kNamedKeys) {
    if (name == key) return Key::named(game_key);
  }
  for (const auto name : kMeaninglessKeys) {
    if (name == key) return Key::named(KeyName::Unmapped);
  }
  return std::nullopt;
}

std::vector<Key> keys_from_text(std::string_view text) {
  std::vector<Key> keys;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      keys.push_back(Key::named(KeyName::Enter));
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      continue;
    }
    if (c == '\t') {
      keys.push_back(Key::named(KeyName::Tab));
      ++i;
      continue;
    }
    const auto decoded = utf8::decode_front(text.substr(i));
    if (!decoded) {
      keys.push_back(Key::named(KeyName::Unmapped));
      ++i;
      continue;
    }
    keys.push_back(character_key(decoded->character));
    i += decoded->length;
  }
  return keys;
}

}  // namespace drovak
