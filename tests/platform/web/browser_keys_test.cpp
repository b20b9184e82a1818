// The browser's key events and text as the game's keys.

#include "platform/web/browser_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovak {
namespace {

struct KeyCase {
  std::string key;
  KeyModifiers modifiers;
  std::optional<Key> expected;  // nothing: the browser keeps the key
};

TEST(BrowserKeys, EditingKeysCharactersAndTheBrowsersOwn) {
  const KeyModifiers none{};
  const KeyModifiers ctrl{.ctrl = true};
  const KeyModifiers shift{.shift = true};
  const std::vector<KeyCase> cases = {
      {"Enter", none, Key::named(KeyName::Enter)},
      {"Backspace", none, Key::named(KeyName::Backspace)},
      {"Delete", none, Key::named(KeyName::Delete)},
      {"ArrowLeft", none, Key::named(KeyName::Left)},
      {"ArrowRight", none, Key::named(KeyName::Right)},
      {"Home", none, Key::named(KeyName::Home)},
      {"End", none, Key::named(KeyName::End)},
      {"ArrowLeft", ctrl, Key::named(KeyName::CtrlLeft)},
      {"ArrowRight", ctrl, Key::named(KeyName::CtrlRight)},
      {"End", ctrl, Key::named(KeyName::CtrlEnd)},
      {"Escape", none, Key::named(KeyName::Escape)},
      {"Insert", none, Key::named(KeyName::Insert)},
      {"Tab", none, Key::named(KeyName::Tab)},
      {"ArrowUp", none, Key::named(KeyName::Up)},
      {"ArrowDown", none, Key::named(KeyName::Down)},
      {"a", none, Key::character('a')},
      {"W", shift, Key::character('W')},
      {" ", none, Key::character(' ')},
      {"\xC3\xA9", none, Key::character(0x82)},               // é has a code
      {"\xE2\x82\xAC", none, Key::named(KeyName::Unmapped)},  // € has none: the bell
      {"\xE2\x96\x91", none, Key::character(0xB0)},           // ░
      {"PageUp", none, Key::named(KeyName::Unmapped)},
      {"Tab", shift, Key::named(KeyName::Unmapped)},
      // AltGr on many layouts reports Ctrl and Alt with the character it types.
      {"@", KeyModifiers{.ctrl = true, .alt = true}, Key::character('@')},
      // The browser's own: shortcuts, function keys, lone modifiers.
      {"c", ctrl, std::nullopt},
      {"v", ctrl, std::nullopt},
      {"r", KeyModifiers{.meta = true}, std::nullopt},
      {"ArrowLeft", KeyModifiers{.alt = true}, std::nullopt},
      {"f", KeyModifiers{.alt = true}, std::nullopt},
      {"Home", ctrl, std::nullopt},
      {"F5", none, std::nullopt},
      {"F12", none, std::nullopt},
      {"Shift", shift, std::nullopt},
      {"Control", ctrl, std::nullopt},
      {"Dead", none, std::nullopt},
      {"Unidentified", none, std::nullopt},
      {"", none, std::nullopt},
      {"ab", none, std::nullopt},
  };
  for (const KeyCase& c : cases) {
    EXPECT_EQ(key_from_browser(c.key, c.modifiers), c.expected) << "key \"" << c.key << "\"";
  }
}

TEST(BrowserKeys, TextIsTypedAsKeysWithLineEndsAsEnter) {
  const auto enter = Key::named(KeyName::Enter);
  EXPECT_EQ(keys_from_text("go\r\nup\nx\ry\t"),
            (std::vector<Key>{Key::character('g'), Key::character('o'), enter, Key::character('u'), Key::character('p'),
                              enter, Key::character('x'), enter, Key::character('y'), Key::named(KeyName::Tab)}));
  // Characters without a code and bytes that are not UTF-8 are keys without a meaning.
  EXPECT_EQ(keys_from_text("\xC3\xA9\xE2\x82\xAC\xFF"),
            (std::vector<Key>{Key::character(0x82), Key::named(KeyName::Unmapped), Key::named(KeyName::Unmapped)}));
  EXPECT_TRUE(keys_from_text("").empty());
}

}  // namespace
}  // namespace drovak
