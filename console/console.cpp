/*
 * Writes land in a grid of cells held in memory, and present() passes the display a view of it.
 * Each write marks its row as changed; present() clears those marks and the scroll count once the
 * display has had them. The key reads, the pauses and the bell present first, so that the player
 * sees the latest text before the program waits. Apart from this, written characters and line ends
 * are also streamed to the display one by one.
 */
#include "console/console.h"

#include <algorithm>

#include "console/program_end.h"

namespace drovak {

namespace {
// The cursor's column after a character lands in the last one. The line advance is put off until
// the next character, so filling a line to its edge does not scroll by itself.
constexpr int kFullColumn = kScreenColumns + 1;
}  // namespace

Console::Console(Platform& platform) : platform_(platform) {}

// The functions every typed key runs through are marked hot, so that the
// compiler keeps them together: a key then wakes few cold pages of code.
[[gnu::hot]] std::uint8_t Console::attribute() const { return attribute_of(colour_ % 16, kBlack, colour_ >= 16); }

// Takes a row and column counted from 1 and marks the row before handing the cell out, so it is
// for writing; a mere read through it would mark the row too.
[[gnu::hot]] Cell& Console::cell(int row, int column) {
  changed_rows_ |= row_bit(row);
  written_rows_ |= row_bit(row);
  return cells_[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

void Console::set_colour(int colour) { colour_ = std::clamp(colour, 0, 31); }

void Console::clear_screen() {
  cells_.fill(Cell{32, attribute()});
  changed_rows_ = kAllRows;
  written_rows_ = 0;
  cursor_row_ = 1;
  cursor_column_ = 1;
}

void Console::move_cursor(int row, int column) {
  cursor_row_ = std::clamp(row, 1, kScreenRows);
  cursor_column_ = std::clamp(column, 1, kScreenColumns);
}

void Console::scroll_up() {
  const auto row_begin = [this](int row) { return cells_.begin() + (row - 1) * kScreenColumns; };
  std::copy(row_begin(2), row_begin(kScrollRows + 1), row_begin(1));
  std::fill(row_begin(kScrollRows), row_begin(kScrollRows + 1), Cell{32, attribute()});
  changed_rows_ |= kAllRows & ~row_bit(kScreenRows);
  // Text written on lines 2-24 moves up a line; line 1's is gone, line 25 stays.
  const RowSet scrolling = kAllRows & ~row_bit(kScreenRows);
  written_rows_ = ((written_rows_ & scrolling) >> 1) | (written_rows_ & row_bit(kScreenRows));
  // After kScrollRows scrolls none of the scrolling lines last presented is left, so a higher
  // count would say nothing more.
  if (scrolled_lines_ < kScrollRows) ++scrolled_lines_;
}

void Console::end_line() {
  cursor_column_ = 1;
  if (cursor_row_ == kScreenRows) cursor_row_ = kScrollRows;
  if (cursor_row_ < kScrollRows) {
    ++cursor_row_;
  } else {
    scroll_up();
  }
  platform_.display.wrote_line_end();
}

void Console::put_char(std::uint8_t code, bool keep_colour) {
  if (cursor_column_ == kFullColumn) end_line();
  Cell& target = cell(cursor_row_, cursor_column_);
  target.code = code;
  if (!keep_colour) target.attr = attribute();
  ++cursor_column_;
  platform_.display.wrote_char(code);
}

void Console::write_chars(std::string_view text) {
  for (const char c : text) put_char(static_cast<std::uint8_t>(c));
}

void Console::write_plain_chars(std::string_view text) {
  for (const char c : text) put_char(static_cast<std::uint8_t>(c), true);
}

void Console::write_text(std::string_view text) {
  const int room = kFullColumn - cursor_column_;
  // An item that does not fit moves whole to the next line. At column 71 the room is 81 - 71 = 10,
  // so 10 characters stay and 11 move. From column 1 moving would gain nothing, so a longer item
  // is written there and wrapped by put_char.
  if (static_cast<int>(text.size()) > room && cursor_column_ != 1) end_line();
  write_chars(text);
}

void Console::write_number(Number x) { write_text(number_text(x)); }

void Console::beep() {
  platform_.trace.bell();
  present();  // the bell may wait for a tune still playing
  platform_.speaker.bell();
}

void Console::await_any_key() {
  platform_.keyboard.discard_typed();
  platform_.trace.input_started(InputKind::Key, view());
  next_key();
}

[[gnu::hot]] Key Console::next_key() {
  present();
  const std::optional<Key> key = platform_.keyboard.read_key();
  if (!key) {
    present();
    platform_.trace.input_exhausted(view());
    throw ProgramEnd{ProgramEnd::Reason::EndOfInput, 0};
  }
  return *key;
}

std::string Console::time_text() { return drovak::time_text(platform_.clock.time_of_day()); }

std::uint8_t Console::timer_tick_byte() { return platform_.clock.tick_byte(); }

void Console::counting_pause(int steps) {
  platform_.trace.pause_started(steps, view());
  present();
  platform_.clock.wait(std::max(steps, 0) * kCountingPauseStep);
}

void Console::wait(std::chrono::microseconds duration) {
  present();
  platform_.clock.wait(duration);
}

void Console::picture_loaded(std::string_view file) {
  platform_.trace.picture_loaded(file, view());
  platform_.display.showed_picture(view());
}

[[gnu::hot]] ScreenView Console::view() const {
  return ScreenView{cells_, cursor_row_, cursor_column_, cursor_, changed_rows_, written_rows_, scrolled_lines_};
}

[[gnu::hot]] void Console::present() {
  platform_.display.present(view());
  // Cleared only after the display has had the view, which carries these values.
  changed_rows_ = 0;
  written_rows_ = 0;
  scrolled_lines_ = 0;
}

}  // namespace drovak
