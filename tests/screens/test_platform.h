#pragma once
// A platform for driving the screens in tests: typed keys from a string, a
// fixed clock, pictures held in memory and a trace that keeps every event
// with a copy of the screen it saw.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace drovak::test {

// The screen as an event saw it.
struct Snapshot {
  CellGrid cells{};
  int cursor_row = 1;
  int cursor_column = 1;

  // Row 1..25 as its character codes.
  std::string row(int r) const;
  // Row 1..25 without its trailing blanks.
  std::string trimmed_row(int r) const;
  std::uint8_t attr(int r, int c) const;
  std::uint8_t code(int r, int c) const;
};

struct Event {
  enum class Kind { Input, Bell, Picture, Music, Pause, End, Exhausted };
  Kind kind;
  InputKind input = InputKind::Line;  // Input
  std::string text;                   // Picture: the file; Music: the text
  MusicMode mode = MusicMode::Foreground;  // Music
  int number = 0;                     // Pause: the steps; End: the status
  Snapshot screen;                    // all but Bell and Music
};

class RecordingTrace final : public Trace {
 public:
  void input_started(InputKind kind, const ScreenView& view) override;
  void bell() override;
  void picture_loaded(std::string_view file, const ScreenView& view) override;
  void music_played(std::string_view text, MusicMode mode,
                    std::span<const SoundEntry> entries) override;
  void pause_started(int steps, const ScreenView& view) override;
  void program_ended(int status, const ScreenView& view) override;
  void input_exhausted(const ScreenView& view) override;

  std::vector<Event> events;

  std::vector<const Event*> of_kind(Event::Kind kind) const;
  std::vector<std::string> music_texts() const;
};

// Types the characters of a string, '\n' as Enter; the input then ends.
class StringKeyboard final : public Keyboard {
 public:
  explicit StringKeyboard(std::string keys) : keys_(std::move(keys)) {}
  std::optional<Key> read_key() override;
  void discard_typed() override {}  // no key is typed before it is read

 private:
  std::string keys_;
  std::size_t next_ = 0;
};

class FixedClock final : public Clock {
 public:
  std::uint8_t tick_byte() override { return seed; }
  TimeOfDay time_of_day() override { return time; }
  void wait(std::chrono::microseconds) override {}

  std::uint8_t seed = 0;
  TimeOfDay time{12, 0, 0, 0};
};

class MemoryFiles final : public Files {
 public:
  FileRead read_picture(std::string_view name, std::size_t max_bytes) override;
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
};

// Plays nothing (every queued entry counts as played at once) and notes when
// it was silenced, as the number of trace events by then.
class RecordingSpeaker final : public Speaker {
 public:
  explicit RecordingSpeaker(const RecordingTrace& trace) : trace_(trace) {}
  void bell() override {}
  void silence() override { silenced_after.push_back(trace_.events.size()); }

  std::vector<std::size_t> silenced_after;

 private:
  const RecordingTrace& trace_;
};

class SilentDisplay final : public Display {
 public:
  void present(const ScreenView&) override {}
};

// A picture file: the header, then every cell given as one code and attribute,
// n data bytes in all (a short file holds fewer: `held` of them).
std::vector<std::uint8_t> picture_file(std::uint8_t code, std::uint8_t attr, int n = 4000,
                                       std::optional<int> held = std::nullopt);

struct TestPlatform {
  explicit TestPlatform(std::string keys);

  StringKeyboard keyboard;
  FixedClock clock;
  RecordingTrace trace;
  MemoryFiles files;
  SilentDisplay display;
  RecordingSpeaker speaker{trace};
  Platform platform;
};

// The picture cells the test pictures are drawn with.
inline constexpr std::uint8_t kTitleCode = 'T';
inline constexpr std::uint8_t kTitleAttr = 0x1E;
inline constexpr std::uint8_t kEndCode = 'E';
inline constexpr std::uint8_t kEndAttr = 0x4F;

}  // namespace drovak::test
