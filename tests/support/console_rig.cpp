/*
 * Reads the console's current cells for tests, turning 1-based rows and columns into an index into
 * the row-by-row grid.
 */
#include "tests/support/console_rig.h"

namespace drovak::testing {

std::string ConsoleRig::line(int row) const { return trimmed_row_text(console.view().cells, row); }

Cell ConsoleRig::at(int row, int column) const {
  return console.view().cells[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
}

}  // namespace drovak::testing
