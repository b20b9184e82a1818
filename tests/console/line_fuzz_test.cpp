// Random key sequences against the pure key handling: whatever is typed, the
// screen shows exactly the line, blanks where it was longer, and nothing else
// on the screen changes.

#include <gtest/gtest.h>

#include <random>

#include "console/line_editor.h"
#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

Key random_key(std::mt19937& gen) {
  static const KeyName named[] = {
      KeyName::Backspace, KeyName::Delete,   KeyName::Left,      KeyName::Right,   KeyName::Home,
      KeyName::End,       KeyName::CtrlLeft, KeyName::CtrlRight, KeyName::CtrlEnd, KeyName::Escape,
      KeyName::Insert,    KeyName::Tab,      KeyName::Up,        KeyName::Down,    KeyName::Unmapped,
  };
  const int pick = std::uniform_int_distribution<int>(0, 99)(gen);
  if (pick < 70) {
    static const char typed[] = "ab yz09,.\"-";
    return Key::character(static_cast<std::uint8_t>(typed[pick % (sizeof typed - 1)]));
  }
  return Key::named(named[pick % std::size(named)]);
}

TEST(LineFuzz, TheScreenAlwaysShowsTheLineAndNothingElseChanges) {
  std::mt19937 gen(20261222);
  for (int round = 0; round < 300; ++round) {
    ConsoleRig rig;
    for (Cell& c : rig.console.writable_cells()) c = Cell{'.', 3};
    const int row = std::uniform_int_distribution<int>(1, 20)(gen);
    const int column = std::uniform_int_distribution<int>(1, 80)(gen);
    rig.console.move_cursor(row, column);

    LineState model;
    std::size_t longest = 0;
    int bells = 0;
    const int presses = std::uniform_int_distribution<int>(0, 400)(gen);
    for (int i = 0; i < presses; ++i) {
      const Key key = random_key(gen);
      rig.keyboard.keys.push_back(key);
      if (apply_key(model, key) == KeyOutcome::Refused) ++bells;
      longest = std::max(longest, model.text.size());
    }
    rig.keyboard.press(KeyName::Enter);
    apply_key(model, Key::named(KeyName::Enter));

    ASSERT_EQ(rig.console.read_line(), model.text) << "round " << round;
    ASSERT_EQ(rig.speaker.bells, bells) << "round " << round;
    const std::size_t start = static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1);
    const CellGrid& cells = rig.console.view().cells;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      Cell expected{'.', 3};
      if (i >= start && i < start + longest) {
        const std::size_t at = i - start;
        expected = at < model.text.size() ? Cell{static_cast<std::uint8_t>(model.text[at]), 7} : Cell{' ', 7};
      }
      ASSERT_EQ(cells[i], expected) << "round " << round << " cell " << i;
    }
    // The line advance is from the screen line where the cursor stood at Enter.
    const std::size_t cursor = start + model.cursor;
    const bool just_past_a_full_line = model.cursor == model.text.size() && cursor % kScreenColumns == 0 &&
                                       cursor >= start + longest && model.cursor > 0 &&
                                       cursor / kScreenColumns > start / kScreenColumns;
    const int enter_row = static_cast<int>(cursor / kScreenColumns) + 1 - (just_past_a_full_line ? 1 : 0);
    EXPECT_EQ(rig.console.cursor_row(), enter_row + 1) << "round " << round;
    EXPECT_EQ(rig.console.cursor_column(), 1);
  }
}

}  // namespace
}  // namespace drovak
