#pragma once
// Fakes of the platform seams for the tests of every layer: keys typed from a
// script (also after the console exists), a display and a trace that keep what
// they were told with a copy of the screen, a clock that only counts its
// waits, picture files held in memory and a speaker that only counts; and
// FakePlatform, all of them wired together as a test asks.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace drovak::testing {

// Row r (1..25) of a screen as its character codes, trailing blanks kept.
std::string row_text(const CellGrid& cells, int r);
// The same without its trailing blanks.
std::string trimmed_row_text(const CellGrid& cells, int r);

// The screen as a display or a trace event saw it.
struct Snapshot {
  CellGrid cells{};
  int cursor_row = 1;
  int cursor_column = 1;
  CursorShape cursor = CursorShape::Hidden;
  RowSet changed_rows = kAllRows;  // as the console said
  RowSet written_rows = 0;         // as the console said
  int scrolled_lines = 0;          // as the console said

  std::string row(int r) const { return row_text(cells, r); }
  std::string trimmed_row(int r) const { return trimmed_row_text(cells, r); }
  std::uint8_t code(int r, int c) const;
  std::uint8_t attr(int r, int c) const;
};

Snapshot snapshot_of(const ScreenView& view);

// Keeps every screen it was shown and the stream a redirected output gets.
class FakeDisplay final : public Display {
 public:
  void present(const ScreenView& view) override { presented.push_back(snapshot_of(view)); }
  void wrote_char(std::uint8_t code) override { stream.push_back(static_cast<char>(code)); }
  void wrote_line_end() override { stream.push_back('\n'); }
  void showed_picture(const ScreenView&) override { ++pictures; }
  bool is_console() const override { return console; }
  int presents() const { return static_cast<int>(presented.size()); }

  std::vector<Snapshot> presented;
  std::string stream;  // the redirected-output stream, line ends as '\n'
  int pictures = 0;
  bool console = true;
};

// Hands out the keys typed so far, one a read; the input ends when none is left.
class FakeKeyboard final : public Keyboard {
 public:
  std::optional<Key> read_key() override;
  void discard_typed() override { ++discards; }
  bool is_console() const override { return console; }

  // Characters of the text as keys, '\n' as Enter.
  void type(std::string_view text);
  void press(KeyName name) { keys.push_back(Key::named(name)); }

  std::deque<Key> keys;
  int reads = 0;
  int discards = 0;  // the keys stay: they stand for keys typed later, not ahead
  bool console = true;
};

// A clock whose tick byte and time of day are the test's to set, and whose
// waits return at once and are kept. The game thread's waits on the music go
// to a waiter of the test's when it gives one (a virtual time its speaker
// moves on), else to a real one.
class FakeClock final : public Clock {
 public:
  std::uint8_t tick_byte() override { return tick; }
  TimeOfDay time_of_day() override { return time; }
  void wait(std::chrono::microseconds duration) override { waits.push_back(duration); }
  Waiter& waiter() override { return music_waiter != nullptr ? *music_waiter : thread_waiter; }

  std::uint8_t tick = 0;
  TimeOfDay time{};
  std::vector<std::chrono::microseconds> waits;
  Waiter* music_waiter = nullptr;
  ThreadWaiter thread_waiter;
};

// Picture files held in memory: a name not held is not found.
class MemoryFiles final : public Files {
 public:
  FileRead read_picture(std::string_view name, std::size_t max_bytes) override;
  // Holds (or replaces) a readable file of that name.
  void add(const std::string& name, std::vector<std::uint8_t> bytes);

  std::map<std::string, FileRead, std::less<>> files;
  std::size_t asked_max_bytes = 0;  // of the last read
};

// One thing the program told its trace.
struct Event {
  enum class Kind { Input, Bell, Picture, Music, Pause, End, Exhausted };
  Kind kind;
  InputKind input = InputKind::Line;       // Input
  std::string text;                        // Picture: the file; Music: the text
  MusicMode mode = MusicMode::Foreground;  // Music
  int number = 0;                          // Pause: the steps; End: the status
  Snapshot screen;                         // all but Bell and Music
  std::vector<SoundEntry> entries;         // Music: what it queued
};

// Keeps every event in a list, with a copy of the screen it saw.
class EventListTrace final : public Trace {
 public:
  void input_started(InputKind kind, const ScreenView& view) override {
    events.push_back({Event::Kind::Input, kind, {}, {}, 0, snapshot_of(view), {}});
  }
  void bell() override { events.push_back({Event::Kind::Bell, {}, {}, {}, 0, {}, {}}); }
  void picture_loaded(std::string_view file, const ScreenView& view) override {
    events.push_back({Event::Kind::Picture, {}, std::string(file), {}, 0, snapshot_of(view), {}});
  }
  void music_played(std::string_view text, MusicMode mode, std::span<const SoundEntry> queued) override {
    events.push_back({Event::Kind::Music, {}, std::string(text), mode, 0, {}, {queued.begin(), queued.end()}});
  }
  void pause_started(int steps, const ScreenView& view) override {
    events.push_back({Event::Kind::Pause, {}, {}, {}, steps, snapshot_of(view), {}});
  }
  void program_ended(int status, const ScreenView& view) override {
    events.push_back({Event::Kind::End, {}, {}, {}, status, snapshot_of(view), {}});
  }
  void input_exhausted(const ScreenView& view) override {
    events.push_back({Event::Kind::Exhausted, {}, {}, {}, 0, snapshot_of(view), {}});
  }

  std::vector<Event> events;

  std::vector<const Event*> of_kind(Event::Kind kind) const;
  // The texts of the events of that kind: the pictures' files, the music's texts.
  std::vector<std::string> texts_of(Event::Kind kind) const;
  // Each event in a word: "line", "answer", "key", "bell", "pause", "eof",
  // "end", "picture <file>", "music <text>".
  std::vector<std::string> names() const;
};

// Plays nothing (every queued entry counts as played at once) and counts;
// given the trace, it notes when it was silenced, as the number of events the
// trace held by then.
class FakeSpeaker final : public Speaker {
 public:
  explicit FakeSpeaker(const EventListTrace* trace = nullptr) : trace_(trace) {}
  void bell() override { ++bells; }
  void silence() override {
    ++silences;
    if (trace_ != nullptr) silenced_after.push_back(trace_->events.size());
  }
  int bells = 0;
  int silences = 0;
  std::vector<std::size_t> silenced_after;

 private:
  const EventListTrace* trace_;
};

// How a test wants its fake platform.
struct FakePlatformSetup {
  std::string_view keys{};      // typed before the first read, '\n' as Enter
  TimeOfDay time{12, 0, 0, 0};  // the clock's time of day
  bool console = true;          // false: output and input redirected, as from a pipe
  // The test's own seams, in place of the fakes':
  Files* files = nullptr;
  Speaker* speaker = nullptr;
  Waiter* music_waiter = nullptr;  // the clock's waits on the music
  Display* display = nullptr;
  Trace* trace = nullptr;
};

// Every seam faked and wired into one Platform: the fakes stay the test's to
// script and to read, whichever of them a seam of the test's own replaced.
struct FakePlatform {
  explicit FakePlatform(const FakePlatformSetup& setup = {});
  FakePlatform(const FakePlatform&) = delete;
  FakePlatform& operator=(const FakePlatform&) = delete;

  // The counting pauses, each with the screen at its start.
  std::vector<const Event*> pauses() const { return trace.of_kind(Event::Kind::Pause); }

  FakeDisplay display;
  FakeKeyboard keyboard;
  FakeClock clock;
  EventListTrace trace;
  FakeSpeaker speaker{&trace};
  MemoryFiles files;
  Platform platform;
};

}  // namespace drovak::testing
