#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"

namespace drovak {
namespace {

TEST(ScriptedKeyboard, GivesTheKeysInOrderThenNothingForGood) {
  ScriptedKeyboard keyboard({Key::character('a'), Key::named(KeyName::Enter)});
  EXPECT_EQ(keyboard.read_key(), Key::character('a'));
  EXPECT_EQ(keyboard.read_key(), Key::named(KeyName::Enter));
  // used_up() turns true as soon as the last key is taken, before any read has come back empty;
  // the empty reads after it do not raise keys_read().
  EXPECT_TRUE(keyboard.used_up());
  EXPECT_EQ(keyboard.read_key(), std::nullopt);
  EXPECT_EQ(keyboard.read_key(), std::nullopt);
  EXPECT_EQ(keyboard.keys_read(), 2u);
}

TEST(ScriptedKeyboard, DiscardingTypedKeysDropsNothingBecauseNoneIsTypedAhead) {
  ScriptedKeyboard keyboard({Key::character('x'), Key::character('y')});
  keyboard.discard_typed();
  EXPECT_EQ(keyboard.read_key(), Key::character('x'));
  keyboard.discard_typed();
  EXPECT_EQ(keyboard.read_key(), Key::character('y'));
  EXPECT_TRUE(keyboard.is_console());
}

TEST(VirtualClock, StandsStillAndOnlyAddsUpTheWaits) {
  VirtualClock clock(200, TimeOfDay{9, 5, 33, 49});
  clock.wait(std::chrono::seconds(3600));
  clock.wait(std::chrono::microseconds(1500));
  EXPECT_EQ(clock.tick_byte(), 200);
  const TimeOfDay time = clock.time_of_day();
  EXPECT_EQ(time.hour, 9);
  EXPECT_EQ(time.minute, 5);
  EXPECT_EQ(time.second, 33);
  EXPECT_EQ(time.hundredths, 49);
  // 3600 s are 3,600,000,000 microseconds, and the second wait adds 1,500. The time of day above
  // has not moved by them.
  EXPECT_EQ(clock.waited(), std::chrono::microseconds(3'600'001'500));
}

TEST(VirtualClock, TellsRecordedTimesInOrderThenTheLastAgain) {
  VirtualClock clock(7, std::vector<TimeOfDay>{{9, 0, 0, 0}, {9, 0, 1, 50}});
  // Each call to time_of_day() takes the next recorded time, so the order of these lines matters:
  // 9:00:00.00, then 9:00:01.50, then that last one again.
  EXPECT_EQ(clock.time_of_day().second, 0);
  EXPECT_EQ(clock.time_of_day().second, 1);
  EXPECT_EQ(clock.time_of_day().hundredths, 50);
  EXPECT_EQ(clock.tick_byte(), 7);

  VirtualClock none(0, std::vector<TimeOfDay>{});
  const TimeOfDay noon = none.time_of_day();
  EXPECT_EQ(noon.hour, 12);
  EXPECT_EQ(noon.minute + noon.second + noon.hundredths, 0);
}

TEST(HeadlessDisplay, KeepsACopyOfTheLastViewShown) {
  HeadlessDisplay display;
  EXPECT_FALSE(display.last_shown().has_value());

  CellGrid cells{};
  // Cells run row by row, 80 to a row and counted from 0, so index 81 is row 2, column 2.
  cells[81] = Cell{'Z', 0x8e};
  display.present(ScreenView{cells, 2, 3, CursorShape::Block});
  cells[81] = Cell{'Q', 7};  // later writing must not show through the copy

  ASSERT_TRUE(display.last_shown().has_value());
  const ShownScreen& shown = *display.last_shown();
  EXPECT_EQ(shown.cells[81], (Cell{'Z', 0x8e}));
  EXPECT_EQ(shown.cursor_row, 2);
  EXPECT_EQ(shown.cursor_column, 3);
  EXPECT_EQ(shown.cursor, CursorShape::Block);
  EXPECT_EQ(display.presents(), 1);
}

}  // namespace
}  // namespace drovak
