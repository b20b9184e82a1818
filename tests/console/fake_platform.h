/*
 * Stands in for the devices behind a Platform, so that a Console can run in a test with no
 * terminal, sound or real delay. ConsoleRig builds the fakes, joins them in a Platform and hands
 * that to the Console. A test first fills the inputs, such as the key queue or the clock's tick,
 * then calls the console, then reads the logs and counters. Presents and most trace events store a
 * Snapshot, so a test can compare several stages of one call. Nothing is reset between calls, so
 * counts run from the rig's construction.
 */
#pragma once
// A tiny scripted platform for the console tests: keys from a list, a display
// and a trace that record what they were told, a clock that only counts.

#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/platform.h"

namespace drovak::testing {

// The screen line (1..25) as text, trailing blanks kept.
inline std::string row_text(const CellGrid& cells, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(cells[(row - 1) * kScreenColumns + column - 1].code));
  }
  return text;
}

inline std::string trimmed(std::string text) {
  // For a row of blanks the search gives npos, and npos + 1 wraps to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

struct Snapshot {
  // The grid is held by value, so later writing on the console cannot alter a recorded screen.
  CellGrid cells;
  int row;
  int column;
  CursorShape cursor;
  std::string line(int r) const { return trimmed(row_text(cells, r)); }
};

inline Snapshot snapshot_of(const ScreenView& view) {
  return Snapshot{view.cells, view.cursor_row, view.cursor_column, view.cursor};
}

class FakeDisplay : public Display {
 public:
  void present(const ScreenView& view) override { presented.push_back(snapshot_of(view)); }
  void wrote_char(std::uint8_t code) override { stream.push_back(static_cast<char>(code)); }
  void wrote_line_end() override { stream.push_back('\n'); }
  void showed_picture(const ScreenView&) override { ++pictures; }
  bool is_console() const override { return console; }

  std::vector<Snapshot> presented;
  std::string stream;  // the redirected-output stream, line ends as '\n'
  int pictures = 0;
  bool console = true;
};

class FakeKeyboard : public Keyboard {
 public:
  std::optional<Key> read_key() override {
    // The attempt is counted even when no key is left; an empty queue is how a test scripts the
    // end of input.
    ++reads;
    if (keys.empty()) return std::nullopt;
    const Key key = keys.front();
    keys.pop_front();
    return key;
  }
  // Only counts the call and leaves the queue alone, so keys typed before a wait for any key are
  // still there to end it.
  void discard_typed() override { ++discards; }
  bool is_console() const override { return console; }

  // Characters of the text as keys, '\n' as Enter.
  void type(std::string_view text) {
    for (const char c : text) {
      keys.push_back(c == '\n' ? Key::named(KeyName::Enter)
                               : Key::character(static_cast<std::uint8_t>(c)));
    }
  }
  void press(KeyName name) { keys.push_back(Key::named(name)); }

  std::deque<Key> keys;
  int reads = 0;
  int discards = 0;
  bool console = true;
};

class FakeClock : public Clock {
 public:
  std::uint8_t tick_byte() override { return tick; }
  TimeOfDay time_of_day() override { return time; }
  // Returns at once and leaves the tick and time as they were; only a test changes those.
  void wait(std::chrono::microseconds duration) override { waits.push_back(duration); }

  std::uint8_t tick = 0;
  TimeOfDay time{};
  std::vector<std::chrono::microseconds> waits;
};

class FakeSpeaker : public Speaker {
 public:
  void bell() override { ++bells; }
  void silence() override { ++silences; }
  int bells = 0;
  int silences = 0;
};

class FakeFiles : public Files {
 public:
  FileRead read_picture(std::string_view, std::size_t) override { return {}; }
};

class FakeTrace : public Trace {
 public:
  struct Event {
    std::string what;  // "line", "answer", "key", "bell", "pause", "eof", "picture"
    std::optional<Snapshot> screen;
    int steps = 0;
  };
  void input_started(InputKind kind, const ScreenView& view) override {
    // Indexed by the value of the InputKind, so this order must follow the enum's.
    const char* names[] = {"line", "answer", "key"};
    events.push_back({names[static_cast<int>(kind)], snapshot_of(view)});
  }
  void bell() override { events.push_back({"bell", std::nullopt}); }
  void picture_loaded(std::string_view file, const ScreenView& view) override {
    events.push_back({"picture " + std::string(file), snapshot_of(view)});
  }
  void pause_started(int steps, const ScreenView& view) override {
    events.push_back({"pause", snapshot_of(view), steps});
  }
  void input_exhausted(const ScreenView& view) override {
    events.push_back({"eof", snapshot_of(view)});
  }
  std::vector<std::string> names() const {
    std::vector<std::string> result;
    for (const Event& e : events) result.push_back(e.what);
    return result;
  }
  std::vector<Event> events;
};

// A console over fakes, ready for a test to script and inspect.
struct ConsoleRig {
  FakeDisplay display;
  FakeKeyboard keyboard;
  FakeClock clock;
  FakeSpeaker speaker;
  FakeFiles files;
  FakeTrace trace;
  // Members are initialised in declaration order: the fakes must stand above the platform that is
  // built from them, and the platform above the console.
  Platform platform{display, keyboard, clock, speaker, files, trace};
  Console console{platform};

  std::string line(int row) const { return trimmed(row_text(console.view().cells, row)); }
  Cell at(int row, int column) const {
    return console.view().cells[(row - 1) * kScreenColumns + column - 1];
  }
};

}  // namespace drovak::testing
