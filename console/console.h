#pragma once
// The 80x25 colour text console the whole game writes to and reads from, with
// the writing rules (item placement, line advance, scrolling of lines 1-24),
// the line editor and the two input operations.

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/numbers.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/screen.h"

namespace drovak {

// One step of a counting pause, the same in every pause. When the final pause
// of 7500 steps begins, the closing tune can still have a full queue and the
// entry being played to run, up to 11.7 s: 1.6 ms a step (12 s) lets it be
// heard to its end, the sound card's latency and a loaded machine included.
inline constexpr std::chrono::microseconds kCountingPauseStep{1600};

// The console's colours are 0..31: the sixteen PC colours (platform/screen.h),
// then the same sixteen blinking.
constexpr int blinking(int colour) { return colour + 16; }

class Console {
 public:
  explicit Console(Platform& platform);

  // Writing.
  void set_colour(int colour);  // 0..31
  int colour() const { return colour_; }
  void clear_screen();
  void move_cursor(int row, int column);
  void write_text(std::string_view text);   // one item
  void write_number(Number x);              // one item
  void end_line();                          // the line advance, streamed to the display as a line end
  void write_chars(std::string_view text);  // character writing, no item placement
  // Character writing that leaves each cell's colour as it stands: plain text
  // over whatever the screen shows, as the fatal report is written.
  void write_plain_chars(std::string_view text);
  void beep();

  // Reading. Both end the program (ProgramEnd, EndOfInput) when the keys run out.
  std::string read_line();
  std::string read_answer(std::string_view prompt);
  // One key press awaited without being shown, after every typed key is thrown away.
  void await_any_key();

  // Time.
  std::string time_text();
  std::uint8_t timer_tick_byte();
  void counting_pause(int steps);
  void wait(std::chrono::microseconds duration);  // a wait that is not a counting pause

  // The screen memory as it stands.
  const CellGrid& cells() const { return cells_; }
  // Write access to the screen memory past the writing rules, for the picture
  // loader, which copies onto it directly: every row counts as changed, and
  // none as written text, since a picture is none.
  CellGrid& writable_cells() {
    changed_rows_ = kAllRows;
    written_rows_ = 0;
    return cells_;
  }
  // Tells the display and the trace that a picture now stands on the screen.
  void picture_loaded(std::string_view file);

  ScreenView view() const;
  void present();
  int cursor_row() const { return cursor_row_; }
  int cursor_column() const { return cursor_column_; }
  Platform& platform() { return platform_; }

 private:
  // Character writing, streamed to the display; with keep_colour the cell's
  // attribute is left as it was.
  void put_char(std::uint8_t code, bool keep_colour = false);
  void scroll_up();  // lines 1-24 up by one, line 24 blank
  Cell& cell(int row, int column);
  std::uint8_t attribute() const;
  // Runs the line editor from the cursor and returns the typed line; the
  // cursor is left where it stood when Enter was pressed.
  std::string edit_line(InputKind kind);
  Key next_key();  // ends the program when the keys run out

  Platform& platform_;
  CellGrid cells_{};
  RowSet changed_rows_ = kAllRows;  // since the last present: every write marks its row
  RowSet written_rows_ = 0;         // since the last present, following the text as it scrolls
  int scrolled_lines_ = 0;          // since the last present
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  int colour_ = 7;
  CursorShape cursor_ = CursorShape::Hidden;
};

// The fatal report: the message with its module and address line, then, unless
// input or output is redirected, "Hit any key to return to system" and one key.
// It is plain text from the cursor on: each cell keeps the colour it showed.
// Ends the program with status 1 (a failure, not the success that 0 would say).
[[noreturn]] void fatal_report(Console& console, std::string_view message, std::uint16_t segment, std::uint16_t offset);

}  // namespace drovak
