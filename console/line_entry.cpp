// The two input operations over the line editor: the typed line is shown at
// the cursor and runs on over the following screen lines when it is longer
// than the rest of its own, scrolling lines 1-24 as it grows.

#include <algorithm>
#include <vector>

#include "console/answer.h"
#include "console/console.h"
#include "console/line_editor.h"

namespace drovak {

// Marked hot, as the rest of a typed key's way is (console.cpp).
[[gnu::hot]] std::string Console::edit_line(InputKind kind) {
  const int start_offset = cursor_column_ - 1;  // 80 when the line is already full
  // The screen line of each 80-character stretch of the typed line. Lines only
  // ever get added, so a shortened line leaves blanks, never stale text.
  std::vector<int> rows{cursor_row_};
  std::size_t drawn = 0;  // characters shown so far, to blank what deletions left

  const auto add_row = [&] {
    const int last = std::min(rows.back(), kScrollRows);
    if (last < kScrollRows) {
      rows.push_back(last + 1);
      return;
    }
    scroll_up();
    for (int& row : rows) {
      if (row <= kScrollRows) --row;  // line 25 stays put; off-screen lines go to 0
    }
    rows.push_back(kScrollRows);
  };

  const auto show = [&](const LineState& line) {
    const std::size_t extent = std::max(drawn, line.text.size());
    for (std::size_t i = 0; i < extent; ++i) {
      const auto offset = static_cast<std::size_t>(start_offset) + i;
      while (rows.size() <= offset / kScreenColumns) add_row();
      const int row = rows[offset / kScreenColumns];
      if (row < 1) continue;
      const auto code = i < line.text.size() ? static_cast<std::uint8_t>(line.text[i]) : std::uint8_t{32};
      cell(row, static_cast<int>(offset % kScreenColumns) + 1) = Cell{code, attribute()};
    }
    drawn = extent;

    const auto offset = static_cast<std::size_t>(start_offset) + line.cursor;
    std::size_t index = offset / kScreenColumns;
    int column = static_cast<int>(offset % kScreenColumns) + 1;
    if (index >= rows.size()) {  // just past a full screen line: stays at its end
      index = rows.size() - 1;
      column = kScreenColumns + 1;
    }
    cursor_row_ = std::max(rows[index], 1);
    cursor_column_ = column;
    cursor_ = line.insert ? CursorShape::Block : CursorShape::Underline;
  };

  LineState line;
  cursor_ = CursorShape::Underline;
  platform_.trace.input_started(kind, view());
  for (;;) {
    const Key key = next_key();
    const KeyOutcome outcome = apply_key(line, key);
    if (outcome == KeyOutcome::Refused) {
      beep();
      continue;
    }
    show(line);
    if (outcome == KeyOutcome::Finished) break;
  }
  cursor_ = CursorShape::Hidden;
  for (const char c : line.text) platform_.display.wrote_char(static_cast<std::uint8_t>(c));
  return line.text;
}

std::string Console::read_line() {
  std::string text = edit_line(InputKind::Line);
  end_line();
  return text;
}

std::string Console::read_answer(std::string_view prompt) {
  for (;;) {
    write_chars(prompt);
    const std::string text = edit_line(InputKind::Answer);
    end_line();
    if (std::optional<std::string> value = parse_answer(text)) return *value;
    end_line();
    write_chars("Redo from start");
    end_line();
  }
}

}  // namespace drovak
