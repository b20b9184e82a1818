#pragma once
// A terminal emulator (libvterm) on the far side of a pseudo-terminal: what a
// display writes to the pty is read on a thread of its own and fed to the
// emulator, whose screen the tests then read cell by cell.

#include <vterm.h>

#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "platform/terminal/palette.h"

namespace drovak::test {

// The bytes as libvterm reads them: it takes the ITU form of a direct colour,
// 38:2::R:G:B with its empty colour-space field, one field off, where xterm and
// the terminals after it read it right; dropping the empty field gives libvterm
// the form it knows.
std::string for_libvterm(std::string bytes);

// Whether libvterm's cell colour shows the PC colour as the depth promises:
// the terminal's own palette index (eight or sixteen colours), one of the
// fixed colours 16-255 within 10/255 per channel, or exactly in 24 bits,
// black included.
bool shows_pc_colour(VTermColor got, ColourDepth depth, int pc_colour);

class VtermTerminal {
 public:
  VtermTerminal(int rows, int columns, bool utf8);
  ~VtermTerminal();

  bool opened() const { return slave_out_ != nullptr; }
  std::FILE* out() const { return slave_out_; }
  std::FILE* in() const { return slave_in_; }
  int slave_fd() const { return slave_; }

  // Changes the pty's size (the kernel tells nobody here; call the screen's resized()).
  void resize(int rows, int columns);

  // Waits until everything written to the pty so far has reached the emulator.
  // False if it does not arrive in a generous while (a hang, not a slow machine).
  bool sync();

  VTermScreenCell cell(int row, int column);  // both from 0
  std::u32string row_text(int row);
  int cursor_row();
  int cursor_column();
  bool cursor_visible() const { return cursor_visible_; }
  int cursor_shape() const { return cursor_shape_; }
  std::size_t bytes_received() const { return received_total_; }
  // What the last sync() brought, as the terminal received it.
  const std::string& last_received() const { return last_received_; }

  // Feeds bytes straight to the emulator (text written after the display is gone).
  void feed(const std::string& bytes);

 private:
  static int on_settermprop(VTermProp prop, VTermValue* value, void* self);
  void read_loop();

  int master_ = -1;
  int slave_ = -1;
  std::FILE* slave_out_ = nullptr;
  std::FILE* slave_in_ = nullptr;
  VTerm* vt_ = nullptr;
  VTermScreen* screen_ = nullptr;
  VTermScreenCallbacks callbacks_{};
  bool cursor_visible_ = true;
  int cursor_shape_ = VTERM_PROP_CURSORSHAPE_BLOCK;

  std::mutex mutex_;
  std::condition_variable arrived_;
  std::string received_;  // not yet fed
  std::string last_received_;
  std::size_t received_total_ = 0;
  int sync_count_ = 0;
  bool stop_ = false;
  std::thread reader_;
};

}  // namespace drovak::test
