#include "platform/web/spoken_lines.h"

#include <algorithm>

#include "platform/cp437.h"

namespace drovak {
namespace {

bool blank(std::uint8_t code) { return code == 0 || code == 32 || code == 255; }
// The shades, the box drawing lines and the blocks of the PC character set.
bool drawing(std::uint8_t code) { return code >= 176 && code <= 223; }

const Cell& cell_at(const CellGrid& cells, int row, int column) {
  return cells[static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1))];
}

// Rows first..last as one text, its trailing blanks dropped.
std::string rows_text(const CellGrid& cells, int first, int last) {
  std::string text;
  std::size_t kept = 0;
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const std::uint8_t code = cell_at(cells, row, column).code;
      text += cp437_to_utf8(code);
      if (!blank(code)) kept = text.size();
    }
  }
  text.resize(kept);
  return text;
}

}  // namespace

std::string spoken_row(const CellGrid& cells, int row) {
  bool words = false;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const std::uint8_t code = cell_at(cells, row, column).code;
    words = words || (!blank(code) && !drawing(code));
  }
  return words ? rows_text(cells, row, row) : std::string{};
}

void SpokenLines::input_started() { input_starting_ = true; }

void SpokenLines::picture_shown(std::string_view name) { pending_picture_ = name; }

std::vector<SpokenEvent> SpokenLines::present(const ScreenView& view) {
  std::vector<SpokenEvent> events;
  // An input has ended once another starts, once a line input's cursor is
  // gone, or at any present after a key input's own.
  // The Enter that ends a line redraws it: the rows it covers are no news.
  int ended_top = 0;
  int ended_bottom = -1;
  if (in_input_ && (input_starting_ || !typing_ || view.cursor == CursorShape::Hidden)) {
    in_input_ = false;
    turn_due_ = true;
    // Unless the screen was cleared since: then they hold news of their own.
    const int top = input_top_ - view.scrolled_lines;
    const int bottom = input_bottom_ - view.scrolled_lines;
    if (typing_ && top >= 1 && rows_text(view.cells, top, bottom) == typed_) {
      ended_top = top;
      ended_bottom = bottom;
    }
  }
  if (turn_due_) {
    events.push_back({SpokenEvent::Kind::Turn, {}});
    turn_due_ = false;
  }
  if (!pending_picture_.empty()) {
    events.push_back({SpokenEvent::Kind::Picture, pending_picture_});
    standing_picture_ = std::move(pending_picture_);
    pending_picture_.clear();
  } else if (view.changed_rows != 0) {
    standing_picture_.clear();
  }

  bool say_typing = false;
  if (input_starting_) {
    input_starting_ = false;
    in_input_ = true;
    typing_ = view.cursor != CursorShape::Hidden;
    input_top_ = input_bottom_ = view.cursor_row;
    say_typing = typing_;
  } else if (in_input_ && typing_) {
    // A typed line that runs past line 24 scrolls its own first lines up.
    input_top_ = std::max(1, input_top_ - view.scrolled_lines);
    input_bottom_ = std::max(1, input_bottom_ - view.scrolled_lines);
  }
  if (in_input_ && typing_) {
    for (int row = input_top_; row <= kScrollRows; ++row) {
      if ((view.written_rows & row_bit(row)) != 0) input_bottom_ = std::max(input_bottom_, row);
    }
    input_bottom_ = std::max(input_bottom_, std::min(view.cursor_row, kScrollRows));
  }

  for (int row = 1; row <= kScreenRows; ++row) {
    const bool written = (view.written_rows & row_bit(row)) != 0;
    if (in_input_ && typing_ && row >= input_top_ && row <= input_bottom_) {
      say_typing = say_typing || written;
      if (row == input_bottom_ && say_typing) {
        typed_ = rows_text(view.cells, input_top_, input_bottom_);
        events.push_back({SpokenEvent::Kind::Typing, typed_});
      }
      continue;
    }
    if (!written || (row >= ended_top && row <= ended_bottom)) continue;
    std::string text = spoken_row(view.cells, row);
    if (!text.empty()) events.push_back({SpokenEvent::Kind::Line, std::move(text)});
  }
  // Nothing new: no turn to tell of yet.
  if (events.size() == 1 && events.front().kind == SpokenEvent::Kind::Turn) {
    events.clear();
    turn_due_ = true;
  }
  return events;
}

std::string SpokenLines::screen_text(const CellGrid& cells) const {
  if (!standing_picture_.empty()) return standing_picture_;
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) {
    const std::string line = spoken_row(cells, row);
    if (line.empty()) continue;
    if (!text.empty()) text += '\n';
    text += line;
  }
  return text;
}

}  // namespace drovak
