/*
 * Keeps the cells last shown and repaints only what differs, both when the game presents a screen
 * and when the blink phase changes. Each repainted cell widens one dirty rectangle, which a single
 * flush then copies to the canvas. Painting reads the stored cells, cursor and phases, so these
 * are updated before a cell is marked.
 */
#include "platform/web/web_display.h"

#include <algorithm>

#include "platform/web/page.h"

namespace drovak {

// Present skips cells equal to the stored ones, so the initial empty cells are drawn here or they
// might never be.
WebDisplay::WebDisplay() : pixels_(kScreenFont) {
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) mark(i);
  flush();
}

// The cursor column may be 81, past the row's end; it is drawn on column 80, as index 80 would be
// the next row's first cell.
int WebDisplay::cursor_index() const {
  return (cursor_row_ - 1) * kScreenColumns + (std::min(cursor_column_, kScreenColumns) - 1);
}

void WebDisplay::present(const ScreenView& view) {
  const int old_cursor = cursor_index();
  const CursorShape old_shape = cursor_;
  bool any_blinks = false;
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    const Cell cell = view.cells[static_cast<std::size_t>(i)];
    // Tested before the skip below, since unchanged cells blink too.
    any_blinks = any_blinks || blinks(cell.attr);
    if (cell == shown_[static_cast<std::size_t>(i)]) continue;
    shown_[static_cast<std::size_t>(i)] = cell;
    mark(i);
  }
  cursor_row_ = std::clamp(view.cursor_row, 1, kScreenRows);
  cursor_column_ = std::clamp(view.cursor_column, 1, kScreenColumns + 1);
  cursor_ = view.cursor;
  // The cursor's new state is already stored, so repainting the old cell erases it there.
  if (old_cursor != cursor_index() || old_shape != cursor_) {
    mark(old_cursor);
    mark(cursor_index());
  }
  flush();
  drovak_page_blinking(any_blinks ? 1 : 0, cursor_ != CursorShape::Hidden ? 1 : 0);
  for (const SpokenEvent& event : spoken_.present(view)) {
    drovak_page_spoken(static_cast<int>(event.kind), event.text.c_str());
  }
}

void WebDisplay::blink(bool characters_shown, bool cursor_shown) {
  if (characters_shown != characters_shown_) {
    characters_shown_ = characters_shown;
    for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
      if (blinks(shown_[static_cast<std::size_t>(i)].attr)) mark(i);
    }
  }
  if (cursor_shown != cursor_shown_) {
    cursor_shown_ = cursor_shown;
    if (cursor_ != CursorShape::Hidden) mark(cursor_index());
  }
  flush();
}

void WebDisplay::mark(int index) {
  paint(index);
  const int row = index / kScreenColumns;
  const int column = index % kScreenColumns;
  dirty_top_ = std::min(dirty_top_, row);
  dirty_bottom_ = std::max(dirty_bottom_, row);
  dirty_left_ = std::min(dirty_left_, column);
  dirty_right_ = std::max(dirty_right_, column);
}

void WebDisplay::paint(int index) {
  const bool has_cursor = cursor_ != CursorShape::Hidden && cursor_shown_ && index == cursor_index();
  pixels_.paint(index / kScreenColumns + 1, index % kScreenColumns + 1, shown_[static_cast<std::size_t>(index)],
                characters_shown_, has_cursor ? cursor_ : CursorShape::Hidden);
}

// Columns 3 to 5 give x 24 and width 24. The reset leaves an inverted rectangle, so the next mark
// sets all four edges.
void WebDisplay::flush() {
  if (dirty_bottom_ < 0) return;
  drovak_page_show(pixels_.rgba(), dirty_left_ * kGlyphWidth, dirty_top_ * kGlyphHeight,
                   (dirty_right_ - dirty_left_ + 1) * kGlyphWidth, (dirty_bottom_ - dirty_top_ + 1) * kGlyphHeight);
  dirty_top_ = kScreenRows;
  dirty_bottom_ = -1;
  dirty_left_ = kScreenColumns;
  dirty_right_ = -1;
}

}  // namespace drovak
