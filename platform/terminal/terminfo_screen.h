#pragma once
// Shows the console's 80x25 cells on a terminal with the terminal's own
// capabilities (terminfo, through ncurses' tinfo library): a front buffer of
// what the terminal shows and the console's screen as the back buffer; each
// present sends only the differences (frame_diff.h), in one write. Glyphs of
// code page 437, the PC colours on an explicit black background, software
// blinking, the typing cursor, the alternate screen and the terminal's modes,
// and the notice shown while the terminal is too small. Knows nothing of
// signals or keys: the terminal session drives it.

#include <termios.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/screen.h"
#include "platform/terminal/frame_diff.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/terminal_capabilities.h"

namespace drovak {

struct TerminfoScreenOptions {
  std::string term;  // the terminal description to use (TERM, or its -direct variant)
  std::FILE* out = nullptr;
  std::FILE* in = nullptr;
  bool utf8 = true;           // the locale's character set is UTF-8
  TerminalIdentity identity;  // what the terminal says of itself besides its description
};

class TerminfoScreen {
 public:
  // Nothing when the terminal description cannot be found or cannot place the cursor.
  static std::unique_ptr<TerminfoScreen> open(const TerminfoScreenOptions& options);
  // With the description already read (load_capabilities); it must place the cursor.
  static std::unique_ptr<TerminfoScreen> open(const TerminfoScreenOptions& options, TerminalCapabilities caps);
  ~TerminfoScreen();
  TerminfoScreen(const TerminfoScreen&) = delete;
  TerminfoScreen& operator=(const TerminfoScreen&) = delete;

  // Sends the cells that changed since the last call.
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
  // Whether the game draws on a screen of its own, which leaving takes away.
  bool has_alternate_screen() const { return !caps_.rmcup.empty(); }
  // What puts the terminal's screen, colours and cursor right, for a crash.
  std::string reset_bytes() const;

  ColourDepth depth() const { return caps_.colours ? caps_.depth : ColourDepth::Eight; }
  // The editing keys' sequences as this terminal's description names them.
  std::vector<KeySequence> described_keys() const { return caps_.keys; }

 private:
  TerminfoScreen(const TerminfoScreenOptions& options, TerminalCapabilities caps);
  void take_modes();
  std::string enter();  // the alternate screen and the keypad's mode, the first time
  // What every way out sends: colours, margins, modes, a fresh line, the cursor's own shape.
  std::string way_out(bool shape_set) const;
  void draw();
  std::string frame_bytes();  // the model, blink phase applied, against the front buffer
  void show_notice();
  std::string sgr_for(std::uint8_t attr) const;
  void send(const std::string& bytes);

  TerminfoScreenOptions options_;
  TerminalCapabilities caps_;
  int fd_ = -1;
  termios shell_modes_{};
  bool have_modes_ = false;
  int rows_ = 0;
  int columns_ = 0;
  CellGrid model_{};   // what the console holds
  ShownScreen shown_;  // what the terminal shows
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  CursorShape cursor_ = CursorShape::Hidden;
  int blinking_cells_ = 0;
  RowSet unsettled_rows_ = kAllRows;  // rows of the model changed since the last frame was sent
  bool blink_visible_ = true;
  bool left_ = false;
  bool entered_ = false;
};

}  // namespace drovak
