/*
 * Implements the fakes that screen tests run on and look into afterwards. Keys come from a string,
 * pictures from a map in memory, and RecordingTrace appends an event for each call it gets, in
 * order, with a snapshot of the screen where the call passes one. Tests then pick events by kind
 * and read their snapshots by row and column, both counted from 1.
 */
#include "tests/screens/test_platform.h"

#include <algorithm>

namespace drovak::test {
namespace {

Snapshot snapshot_of(const ScreenView& view) {
  return Snapshot{view.cells, view.cursor_row, view.cursor_column};
}

}  // namespace

std::string Snapshot::row(int r) const {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) text.push_back(static_cast<char>(code(r, c)));
  return text;
}

// In a row of blanks only, find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole text
// is erased and the result is empty.
std::string Snapshot::trimmed_row(int r) const {
  std::string text = row(r);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// Row and column start at 1 and are not checked: row 2, column 3 is cell 1 * 80 + 2 = 82, while a
// 0 can reach outside the grid.
std::uint8_t Snapshot::attr(int r, int c) const {
  return cells[(r - 1) * kScreenColumns + (c - 1)].attr;
}

std::uint8_t Snapshot::code(int r, int c) const {
  return cells[(r - 1) * kScreenColumns + (c - 1)].code;
}

void RecordingTrace::input_started(InputKind kind, const ScreenView& view) {
  events.push_back({Event::Kind::Input, kind, {}, {}, 0, snapshot_of(view)});
}

void RecordingTrace::bell() { events.push_back({Event::Kind::Bell, {}, {}, {}, 0, {}}); }

void RecordingTrace::picture_loaded(std::string_view file, const ScreenView& view) {
  events.push_back({Event::Kind::Picture, {}, std::string(file), {}, 0, snapshot_of(view)});
}

void RecordingTrace::music_played(std::string_view text, MusicMode mode,
                                  std::span<const SoundEntry> /*entries*/) {
  events.push_back({Event::Kind::Music, {}, std::string(text), mode, 0, {}});
}

void RecordingTrace::pause_started(int steps, const ScreenView& view) {
  events.push_back({Event::Kind::Pause, {}, {}, {}, steps, snapshot_of(view)});
}

// The exit status goes into the same number field that holds the steps of a pause, so check the
// event's kind before reading it.
void RecordingTrace::program_ended(int status, const ScreenView& view) {
  events.push_back({Event::Kind::End, {}, {}, {}, status, snapshot_of(view)});
}

void RecordingTrace::input_exhausted(const ScreenView& view) {
  events.push_back({Event::Kind::Exhausted, {}, {}, {}, 0, snapshot_of(view)});
}

// The pointers lead into events itself, not to copies, so they must not outlive the trace.
std::vector<const Event*> RecordingTrace::of_kind(Event::Kind kind) const {
  std::vector<const Event*> found;
  for (const Event& event : events) {
    if (event.kind == kind) found.push_back(&event);
  }
  return found;
}

std::vector<std::string> RecordingTrace::music_texts() const {
  std::vector<std::string> texts;
  for (const Event* event : of_kind(Event::Kind::Music)) texts.push_back(event->text);
  return texts;
}

std::optional<Key> StringKeyboard::read_key() {
  // At the end next_ stays put, so every later call gives nothing as well.
  if (next_ == keys_.size()) return std::nullopt;
  const char c = keys_[next_++];
  if (c == '\n') return Key::named(KeyName::Enter);
  return Key::character(static_cast<std::uint8_t>(c));
}

FileRead MemoryFiles::read_picture(std::string_view name, std::size_t max_bytes) {
  const auto found = files.find(name);
  if (found == files.end()) return {FileRead::Status::NotFound, {}};
  const auto& bytes = found->second;
  // A longer file is cut to max_bytes and still reported as Ok.
  const std::size_t n = std::min(max_bytes, bytes.size());
  return {FileRead::Status::Ok, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)}};
}

std::vector<std::uint8_t> picture_file(std::uint8_t code, std::uint8_t attr, int n,
                                       std::optional<int> held) {
  // The last two header bytes hold n, low byte first: 4000 is written as A0 0F.
  std::vector<std::uint8_t> file{0xFD, 0x00, 0xB8, 0x00, 0x00,
                                 static_cast<std::uint8_t>(n & 0xFF),
                                 static_cast<std::uint8_t>(n >> 8)};
  // The header keeps announcing n even when held is smaller: with n 4000 and held 10, only 10 data
  // bytes follow.
  const int data = held.value_or(n);
  for (int i = 0; i < data; ++i) file.push_back(i % 2 == 0 ? code : attr);
  return file;
}

TestPlatform::TestPlatform(std::string keys)
    : keyboard(std::move(keys)), platform{display, keyboard, clock, speaker, files, trace} {
  files.files.emplace("DROVAK!.SCR", picture_file(kTitleCode, kTitleAttr));
  files.files.emplace("endvak.scr", picture_file(kEndCode, kEndAttr));
}

}  // namespace drovak::test
