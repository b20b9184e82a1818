/*
 * Carries out the scripted and recording side of the fakes. The FakePlatform constructor loads a
 * setup into them and binds each seam to the test's own object or to the fake; the program then
 * draws keys from a queue and pictures from a map, while trace events gather in a list that tests
 * filter by kind or read as words. Rows and columns count from 1.
 */
#include "tests/support/fake_platform.h"

#include <utility>

namespace drovak::testing {
namespace {

// Row 1, column 1 is index 0, and row 2 starts at kScreenColumns. The range is not checked.
const Cell& cell_at(const CellGrid& cells, int r, int c) {
  return cells[static_cast<std::size_t>((r - 1) * kScreenColumns + (c - 1))];
}

}  // namespace

std::string row_text(const CellGrid& cells, int r) {
  std::string text;
  for (int c = 1; c <= kScreenColumns; ++c) {
    text.push_back(static_cast<char>(cell_at(cells, r, c).code));
  }
  return text;
}

std::string trimmed_row_text(const CellGrid& cells, int r) {
  std::string text = row_text(cells, r);
  // On an all-blank row the search gives npos, and adding 1 wraps it to 0, so the whole text is
  // erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::uint8_t Snapshot::code(int r, int c) const { return cell_at(cells, r, c).code; }

std::uint8_t Snapshot::attr(int r, int c) const { return cell_at(cells, r, c).attr; }

Snapshot snapshot_of(const ScreenView& view) {
  // The values must follow the order of Snapshot's fields. The cells are copied, so later changes
  // to the screen leave the snapshot alone.
  return Snapshot{view.cells,        view.cursor_row,   view.cursor_column, view.cursor,
                  view.changed_rows, view.written_rows, view.scrolled_lines};
}

std::optional<Key> FakeKeyboard::read_key() {
  // Counts the reads that find no key as well.
  ++reads;
  if (keys.empty()) return std::nullopt;
  const Key key = keys.front();
  keys.pop_front();
  return key;
}

void FakeKeyboard::type(std::string_view text) {
  for (const char c : text) {
    keys.push_back(c == '\n' ? Key::named(KeyName::Enter) : Key::character(static_cast<std::uint8_t>(c)));
  }
}

FileRead MemoryFiles::read_picture(std::string_view name, std::size_t max_bytes) {
  asked_max_bytes = max_bytes;
  const auto found = files.find(name);
  if (found == files.end()) return FileRead{};
  // Works on a copy, so that cutting it to `max_bytes` leaves the held file whole for later reads.
  FileRead read = found->second;
  if (read.bytes.size() > max_bytes) read.bytes.resize(max_bytes);
  return read;
}

void MemoryFiles::add(const std::string& name, std::vector<std::uint8_t> bytes) {
  files[name] = FileRead{FileRead::Status::Ok, std::move(bytes)};
}

// The platform is declared after the fakes, so they exist by the time it is bound to them. Objects
// named in the setup are not owned and must outlive this one.
FakePlatform::FakePlatform(const FakePlatformSetup& setup)
    : platform{setup.display != nullptr ? *setup.display : display,
               keyboard,
               clock,
               setup.speaker != nullptr ? *setup.speaker : speaker,
               setup.files != nullptr ? *setup.files : files,
               setup.trace != nullptr ? *setup.trace : trace} {
  keyboard.type(setup.keys);
  keyboard.console = setup.console;
  display.console = setup.console;
  clock.time = setup.time;
  clock.music_waiter = setup.music_waiter;
}

// The pointers lead into `events` and go stale when a further event makes the vector reallocate.
std::vector<const Event*> EventListTrace::of_kind(Event::Kind kind) const {
  std::vector<const Event*> found;
  for (const Event& event : events) {
    if (event.kind == kind) found.push_back(&event);
  }
  return found;
}

std::vector<std::string> EventListTrace::texts_of(Event::Kind kind) const {
  std::vector<std::string> texts;
  for (const Event* event : of_kind(kind)) texts.push_back(event->text);
  return texts;
}

std::vector<std::string> EventListTrace::names() const {
  // Indexed by the number of the InputKind, so the words must stay in that enum's order.
  static constexpr const char* kInputNames[] = {"line", "answer", "key"};
  std::vector<std::string> result;
  for (const Event& event : events) {
    switch (event.kind) {
      case Event::Kind::Input: result.emplace_back(kInputNames[static_cast<int>(event.input)]); break;
      case Event::Kind::Bell: result.emplace_back("bell"); break;
      case Event::Kind::Picture: result.push_back("picture " + event.text); break;
      case Event::Kind::Music: result.push_back("music " + event.text); break;
      case Event::Kind::Pause: result.emplace_back("pause"); break;
      case Event::Kind::End: result.emplace_back("end"); break;
      case Event::Kind::Exhausted: result.emplace_back("eof"); break;
    }
  }
  return result;
}

}  // namespace drovak::testing
