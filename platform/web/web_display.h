#pragma once
// The screen on the page's canvas: the cells drawn in pixels by the display
// itself, only the cells that changed since the last present, and the
// blinking characters and the cursor redrawn at each blink phase; what is new
// on the screen goes to the page's lines for screen readers too.

#include "platform/display.h"
#include "platform/screen.h"
#include "platform/web/screen_pixels.h"
#include "platform/web/spoken_lines.h"

namespace drovak {

class WebDisplay final : public Display {
 public:
  WebDisplay();

  void present(const ScreenView& view) override;

  // The page's blink timer: the phases of the characters and the cursor.
  void blink(bool characters_shown, bool cursor_shown);

  // What the canvas shows now, for the tests' read-only view.
  const CellGrid& shown_cells() const { return shown_; }
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  CursorShape cursor() const { return cursor_; }
  SpokenLines& spoken() { return spoken_; }

 private:
  void paint(int index);
  void mark(int index);
  void flush();
  int cursor_index() const;

  CellGrid shown_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  CursorShape cursor_ = CursorShape::Hidden;
  bool characters_shown_ = true;
  bool cursor_shown_ = true;
  ScreenPixels pixels_;
  SpokenLines spoken_;
  // The rectangle of cells to copy to the canvas: rows and columns, 0-based.
  int dirty_top_ = kScreenRows, dirty_bottom_ = -1, dirty_left_ = kScreenColumns, dirty_right_ = -1;
};

}  // namespace drovak
