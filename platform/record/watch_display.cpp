/*
 * Keeps a copy of the last screen presented, so that a status line can be laid over it, changed or
 * taken off without the game presenting again.
 */
#include "platform/record/watch_display.h"

#include <algorithm>

namespace drovak {

void WatchDisplay::present(const ScreenView& view) {
  cells_ = view.cells;
  cursor_row_ = view.cursor_row;
  cursor_column_ = view.cursor_column;
  cursor_ = view.cursor;
  presented_ = true;
  // With no status the view goes on whole, its changed and written rows included; show() passes no
  // written rows.
  if (!status_) {
    display_.present(view);
    return;
  }
  show();
}

void WatchDisplay::show_status(std::optional<std::string> text) {
  if (text == status_) return;
  status_ = std::move(text);
  // Until the first present there are only default cells to show; the status waits for it.
  if (presented_) show();
}

void WatchDisplay::show() {
  // Drawn on a copy: cells_ keeps the game's own bottom line.
  CellGrid shown = cells_;
  if (status_) {
    const auto bottom = shown.begin() + (kScreenRows - 1) * kScreenColumns;
    std::fill(bottom, shown.end(), Cell{' ', kWatchStatusAttribute});
    const std::size_t length = std::min<std::size_t>(status_->size(), kScreenColumns);
    for (std::size_t i = 0; i < length; ++i) {
      bottom[static_cast<std::ptrdiff_t>(i)] = Cell{static_cast<std::uint8_t>((*status_)[i]), kWatchStatusAttribute};
    }
  }
  // The bottom line changed, and whatever the game wrote since it last showed.
  display_.present(ScreenView{shown, cursor_row_, cursor_column_, cursor_, kAllRows});
}

}  // namespace drovak
