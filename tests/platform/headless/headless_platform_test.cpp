#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "console/picture/screen_image.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "game/screens/program.h"
#include "tests/support/fake_platform.h"

namespace drovak {
namespace {

// The scripted keyboard as the replay's contract has it, under the whole
// program: a key counts as typed only when it is read, so the fatal report's
// flush drops none and its key wait takes the next key of the script; when the
// keys run out the input that began is told first, then the end of the keys,
// with the line as typed so far.
struct ScriptedRun {
  int status = -1;
  std::vector<std::string> events;  // EventListTrace::names()
  testing::Snapshot last;           // the screen of the last event
  std::size_t keys_read = 0;
};

ScriptedRun run_scripted(const std::string& typed, bool with_pictures) {
  std::vector<Key> keys;
  for (const char c : typed) keys.push_back(c == '\n' ? Key::named(KeyName::Enter) : Key::character(c));
  testing::FakeDisplay display;
  ScriptedKeyboard keyboard(keys);
  VirtualClock clock(0, TimeOfDay{12, 0, 0, 0});
  testing::FakeSpeaker speaker;
  testing::MemoryFiles files;
  if (with_pictures) {
    files.add("DROVAK!.SCR", screen_image_file(CellGrid{}));
    files.add("endvak.scr", screen_image_file(CellGrid{}));
  }
  testing::EventListTrace trace;
  Platform platform{display, keyboard, clock, speaker, files, trace};
  ScriptedRun run;
  run.status = run_program(platform);
  run.events = trace.names();
  if (!trace.events.empty()) run.last = trace.events.back().screen;
  run.keys_read = keyboard.keys_read();
  return run;
}

TEST(ScriptedKeyboard, TheFatalReportsFlushDropsNoKeyAndItsKeyWaitTakesTheNextOne) {
  // No title picture: the fatal report after the banner's Enter.
  const ScriptedRun run = run_scripted("\nkx", false);
  EXPECT_EQ(run.status, 1);
  ASSERT_GE(run.events.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(run.events.end() - 2, run.events.end()), (std::vector<std::string>{"key", "end"}));
  EXPECT_EQ(run.keys_read, 2u) << "the key after the one awaited was read too";
}

TEST(ScriptedKeyboard, KeysRunningOutEndTheInputThatBeganWithTheLineAsTyped) {
  for (const auto& [typed, line] : std::vector<std::pair<std::string, std::string>>{
           {"\nn\nwa", "Command> wa"},  // in the middle of a line
           {"\nn\n", "Command> "},      // before the first key of a line
       }) {
    SCOPED_TRACE(typed);
    const ScriptedRun run = run_scripted(typed, true);
    EXPECT_EQ(run.status, 0) << "the end of the keys is a clean stop";
    ASSERT_GE(run.events.size(), 2u);
    EXPECT_EQ(std::vector<std::string>(run.events.end() - 2, run.events.end()),
              (std::vector<std::string>{"line", "eof"}));
    EXPECT_EQ(run.keys_read, typed.size());
    // What stands before the cursor ends with the prompt and the keys typed.
    const std::string before = run.last.row(run.last.cursor_row).substr(0, run.last.cursor_column - 1);
    EXPECT_TRUE(before.ends_with(line)) << "|" << before << "|";
  }
}

TEST(VirtualClock, TellsRecordedTimesInOrderThenTheLastAgain) {
  VirtualClock clock(7, std::vector<TimeOfDay>{{9, 0, 0, 0}, {9, 0, 1, 50}});
  EXPECT_EQ(clock.time_of_day().second, 0);
  EXPECT_EQ(clock.time_of_day().second, 1);
  EXPECT_EQ(clock.time_of_day().hundredths, 50);
  EXPECT_EQ(clock.tick_byte(), 7);

  VirtualClock none(0, std::vector<TimeOfDay>{});
  const TimeOfDay noon = none.time_of_day();
  EXPECT_EQ(noon.hour, 12);
  EXPECT_EQ(noon.minute + noon.second + noon.hundredths, 0);
}

// A long record's times are read from its file as the game asks for them:
// the clock asks for none before the first is read, one for each read, and
// none again once they have run out.
TEST(VirtualClock, AsksForEachTimeOnlyWhenTheProgramReadsIt) {
  int asked = 0;
  VirtualClock clock(7, OneByOne<TimeOfDay>([&asked]() -> std::optional<TimeOfDay> {
                       ++asked;
                       if (asked > 2) return std::nullopt;
                       return TimeOfDay{9, 0, asked, 0};
                     }));
  EXPECT_EQ(asked, 0);
  const std::vector<int> seconds = {1, 2, 2, 2};
  for (std::size_t read = 0; read < seconds.size(); ++read) {
    EXPECT_EQ(clock.time_of_day().second, seconds[read]) << "read " << read + 1;
    EXPECT_EQ(asked, static_cast<int>(std::min<std::size_t>(read + 1, 3))) << "read " << read + 1;
  }
}

TEST(HeadlessDisplay, KeepsACopyOfTheLastViewShown) {
  HeadlessDisplay display;
  EXPECT_FALSE(display.last_shown().has_value());

  CellGrid cells{};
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
