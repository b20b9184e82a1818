/*
 * Joins a pseudo-terminal to a libvterm emulator and compares cell colours with the PC's. A reader
 * thread collects what is written to the slave side into a buffer under the mutex, but the
 * emulator itself is fed on the thread that calls sync() or feed(). Cells, row text and cursor
 * therefore show written output only after a sync(), which sends a marker through the pty and
 * waits for the reader to receive it.
 */
#include "tests/platform/terminal/vterm_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

namespace drovak::test {

bool shows_pc_colour(VTermColor got, ColourDepth depth, int pc_colour) {
  const std::uint32_t want = pc_to_rgb(pc_colour);
  switch (depth) {
    case ColourDepth::Eight:
    case ColourDepth::Sixteen:
      return VTERM_COLOR_IS_INDEXED(&got) && got.indexed.idx == pc_to_terminal_index(pc_colour);
    case ColourDepth::Cube: {
      // By xterm's palette, which the 256-colour terminals share (libvterm's
      // own cube has other steps).
      if (!VTERM_COLOR_IS_INDEXED(&got) || got.indexed.idx < 16) return false;
      const std::uint32_t light = fixed_colour_rgb(got.indexed.idx);
      for (int shift : {16, 8, 0}) {
        // PC colour 6, 0xAA5500, against the cube's 0xAF5F00 differs by 5, 10 and 0, so it just
        // passes.
        if (std::abs(static_cast<int>(light >> shift & 0xFF) - static_cast<int>(want >> shift & 0xFF)) > 10)
          return false;
      }
      return true;
    }
    case ColourDepth::Direct:
      return VTERM_COLOR_IS_RGB(&got) &&
             (std::uint32_t{got.rgb.red} << 16 | std::uint32_t{got.rgb.green} << 8 | got.rgb.blue) == want;
  }
  return false;
}

VtermTerminal::VtermTerminal(int rows, int columns, bool utf8) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  // On failure the streams stay null and no thread starts: opened() is false, and the destructor's
  // checks skip what was not made.
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  // Each stream owns a duplicate descriptor, so fclose leaves slave_ open for the ioctl and the
  // marker.
  slave_out_ = fdopen(dup(slave_), "w");
  slave_in_ = fdopen(dup(slave_), "r");
  vt_ = vterm_new(rows, columns);
  vterm_set_utf8(vt_, utf8 ? 1 : 0);
  screen_ = vterm_obtain_screen(vt_);
  // libvterm keeps the pointer to this table, which is why it is a member. It is set before the
  // reset, so that the cursor properties the reset announces arrive here.
  callbacks_.settermprop = &VtermTerminal::on_settermprop;
  vterm_screen_set_callbacks(screen_, &callbacks_, this);
  vterm_screen_reset(screen_, 1);
  reader_ = std::thread([this] { read_loop(); });
}

VtermTerminal::~VtermTerminal() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  if (slave_out_ != nullptr) std::fclose(slave_out_);
  if (slave_in_ != nullptr) std::fclose(slave_in_);
  if (slave_ >= 0) close(slave_);
  // The thread uses master_, so it must end before that is closed. It sees stop_ on its next
  // round, and a poll lasts at most 50 ms.
  if (reader_.joinable()) reader_.join();
  if (master_ >= 0) close(master_);
  if (vt_ != nullptr) vterm_free(vt_);
}

void VtermTerminal::read_loop() {
  char buffer[8192];
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stop_) return;
    }
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, 50) <= 0) continue;
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) continue;
    // The lock is taken after the read, so a sync() is not held up while the thread waits for
    // bytes.
    std::lock_guard lock(mutex_);
    received_.append(buffer, static_cast<std::size_t>(n));
    received_total_ += static_cast<std::size_t>(n);
    arrived_.notify_all();
  }
}

int VtermTerminal::on_settermprop(VTermProp prop, VTermValue* value, void* self) {
  auto* terminal = static_cast<VtermTerminal*>(self);
  if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursor_visible_ = value->boolean != 0;
  if (prop == VTERM_PROP_CURSORSHAPE) terminal->cursor_shape_ = value->number;
  return 1;
}

void VtermTerminal::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(slave_, TIOCSWINSZ, &size);
  // Output written for the old size is fed before the emulator changes to the new one.
  sync();
  vterm_set_size(vt_, rows, columns);
}

bool VtermTerminal::sync() {
  // An OSC string the emulator ignores marks the end of what was written so far.
  std::fflush(slave_out_);
  // The marker goes straight to the descriptor, so the stream has to be flushed first. The count
  // keeps a late marker from an earlier call from being taken for this one.
  std::string marker = "\x1b]7777;sync" + std::to_string(++sync_count_) + "\x07";
  if (write(slave_, marker.data(), marker.size()) != static_cast<ssize_t>(marker.size())) return false;
  std::unique_lock lock(mutex_);
  bool arrived =
      arrived_.wait_for(lock, std::chrono::seconds(20), [&] { return received_.find(marker) != std::string::npos; });
  feed(received_);
  // After a timeout the marker is not found, rfind gives npos and substr keeps everything that
  // came.
  last_received_ = received_.substr(0, received_.rfind(marker));
  received_.clear();
  return arrived;
}

std::string for_libvterm(std::string bytes) {
  for (const char* form : {"38:2::", "48:2::"}) {
    for (std::size_t at = bytes.find(form); at != std::string::npos; at = bytes.find(form, at)) {
      // Offset 5 is the second colon: "38:2::170:85:0" becomes "38:2:170:85:0". The search goes on
      // from the same place.
      bytes.erase(at + 5, 1);
    }
  }
  return bytes;
}

void VtermTerminal::feed(const std::string& bytes) {
  std::string fixed = for_libvterm(bytes);
  vterm_input_write(vt_, fixed.data(), fixed.size());
}

VTermScreenCell VtermTerminal::cell(int row, int column) {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row, column}, &cell);
  return cell;
}

std::u32string VtermTerminal::row_text(int row) {
  int rows = 0;
  int columns = 0;
  vterm_get_size(vt_, &rows, &columns);
  std::u32string text;
  for (int c = 0; c < columns; ++c) {
    char32_t ch = cell(row, c).chars[0];
    // An empty cell holds 0 and becomes a blank, so the text has one character for each column.
    text += ch == 0 ? U' ' : ch;
  }
  return text;
}

int VtermTerminal::cursor_row() {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.row;
}

int VtermTerminal::cursor_column() {
  VTermPos pos{};
  vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
  return pos.col;
}

}  // namespace drovak::test
