/*
 * Copies the view's cells and cursor on each present, counting the calls.
 */
#include "platform/headless/headless_display.h"

namespace drovak {

void HeadlessDisplay::present(const ScreenView& view) {
  last_ = ShownScreen{view.cells, view.cursor_row, view.cursor_column, view.cursor};
  ++presents_;
}

}  // namespace drovak
