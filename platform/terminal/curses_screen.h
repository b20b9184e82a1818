#pragma once
// Shows the console's 80x25 cells on a terminal through ncursesw: glyphs of code
// page 437, the PC colours on an explicit black background, software blinking,
// the typing cursor, and the notice shown while the terminal is too small.
// Knows nothing of signals or keys: the terminal session drives it.

#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/palette.h"

struct screen;  // ncurses' SCREEN

namespace drovak {

struct CursesScreenOptions {
  std::string term;       // the terminal description to use (TERM, or its -direct variant)
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  bool utf8 = true;       // the locale's character set is UTF-8
};

class CursesScreen {
 public:
  // Nothing when the terminal description cannot be found or used.
  static std::unique_ptr<CursesScreen> open(const CursesScreenOptions& options);
  ~CursesScreen();
  CursesScreen(const CursesScreen&) = delete;
  CursesScreen& operator=(const CursesScreen&) = delete;

  // Draws the cells that changed since the last call and sends them.
  void present(const ScreenView& view);
  // The terminal changed size: the whole screen again, or the notice.
  void resized(int rows, int columns);
  // Everything drawn again from scratch (after a suspend or a stop).
  void redraw();
  bool fits() const { return rows_ >= kScreenRows && columns_ >= kScreenColumns; }
  int rows() const { return rows_; }
  int columns() const { return columns_; }

  bool has_blinking() const { return blinking_cells_ > 0; }
  // Shows (true) or hides the blinking cells' characters, as the PC's blink phases do.
  void set_blink_phase(bool visible);

  void bell();

  // Gives the terminal back (normal screen, modes, cursor), or takes it again.
  void leave();
  void resume();
  bool left() const { return left_; }

  // The last screen for the normal screen: rows 1 to the cursor's, with colours.
  std::string last_screen_text() const;
  // What puts the terminal's screen, colours and cursor right, for a crash.
  std::string reset_bytes() const;

  ColourDepth depth() const { return depth_; }
  // The editing keys' sequences as this terminal's description names them.
  std::vector<KeySequence> described_keys() const;

 private:
  explicit CursesScreen(const CursesScreenOptions& options);
  void draw_cell(int index);
  void draw_all();
  bool scroll_if_scrolled();
  void show_notice();
  void place_cursor_and_send();
  int pair_for(int foreground, int background, bool& bold);
  bool colours_on_screen(std::pair<int, int> colours) const;
  std::string sgr_for(std::uint8_t attr) const;
  void write_raw(const std::string& bytes);

  CursesScreenOptions options_;
  ::screen* screen_ = nullptr;
  ColourDepth depth_ = ColourDepth::Eight;
  int rows_ = 0;
  int columns_ = 0;
  CellGrid model_{};  // what the console holds
  CellGrid shown_{};  // what the curses window holds
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  CursorShape cursor_ = CursorShape::Hidden;
  CursorShape shown_cursor_ = CursorShape::Hidden;
  int blinking_cells_ = 0;
  bool blink_visible_ = true;
  bool left_ = false;
  bool have_model_ = false;
  std::map<std::pair<int, int>, int> pairs_;
  int next_pair_ = 1;
  std::string set_cursor_style_;  // DECSCUSR where the terminal has it
  std::string reset_cursor_style_;
  bool cursor_style_changed_ = false;
};

}  // namespace drovak
