#include "platform/terminal/terminfo_screen.h"

#include <stdio_ext.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/write_all.h"

namespace drovak {
namespace {

// The blink bit of the attribute byte, for counting it in eight bytes at a time.
constexpr std::uint8_t kBlinkBit = 0x80;

bool is_blank(const Cell& cell) { return (cell.code == ' ' || cell.code == 0) && background_of(cell.attr) == kBlack; }

// The blinking cells of one row, counted eight bytes at a time.
[[gnu::hot]] int blinking_in(const Cell* row) {
  static_assert(sizeof(Cell) == 2 && std::is_trivially_copyable_v<Cell> && kScreenColumns % 4 == 0 &&
                blinks(kBlinkBit));
  // The attribute is each cell's second byte.
  constexpr std::uint64_t kBlinkBits =
      std::endian::native == std::endian::little ? 0x8000'8000'8000'8000ULL : 0x0080'0080'0080'0080ULL;
  int blinking = 0;
  for (int i = 0; i < kScreenColumns; i += 4) {
    std::uint64_t word = 0;
    std::memcpy(&word, row + i, 8);
    // The four blink bits down to the bottom of their bytes, then added up in the top byte.
    blinking += static_cast<int>((((word & kBlinkBits) >> 7) * 0x0101'0101'0101'0101ULL) >> 56);
  }
  return blinking;
}

int from_environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? 0 : std::atoi(value);
}

}  // namespace

std::unique_ptr<TerminfoScreen> TerminfoScreen::open(const TerminfoScreenOptions& options) {
  std::optional<TerminalCapabilities> caps = load_capabilities(options.term, options.utf8, options.identity);
  if (!caps) return nullptr;
  return open(options, std::move(*caps));
}

std::unique_ptr<TerminfoScreen> TerminfoScreen::open(const TerminfoScreenOptions& options, TerminalCapabilities caps) {
  if (caps.cup.empty() || options.out == nullptr) return nullptr;
  return std::unique_ptr<TerminfoScreen>(new TerminfoScreen(options, std::move(caps)));
}

TerminfoScreen::TerminfoScreen(const TerminfoScreenOptions& options, TerminalCapabilities caps)
    : options_(options), caps_(std::move(caps)), fd_(fileno(options.out)) {
  winsize size{};
  if (ioctl(fd_, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0) {
    rows_ = size.ws_row;
    columns_ = size.ws_col;
  } else {
    rows_ = from_environment("LINES");
    columns_ = from_environment("COLUMNS");
    if (rows_ <= 0) rows_ = 24;
    if (columns_ <= 0) columns_ = 80;
  }
  if (tcgetattr(fd_, &shell_modes_) == 0) {
    have_modes_ = true;
    take_modes();
  }
}

TerminfoScreen::~TerminfoScreen() {
  if (!left_) leave();
}

void TerminfoScreen::take_modes() {
  // Keys one at a time, unechoed; Ctrl+C and Ctrl+Z still signal. Ctrl+S and
  // Ctrl+Q are keys here, not flow control that would freeze the game. No
  // newline translation either way: Enter arrives as CR, and a line feed
  // only moves down (the renderer counts on it).
  termios modes = shell_modes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL);
  modes.c_lflag |= ISIG;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(fd_, TCSADRAIN, &modes);
}

std::string TerminfoScreen::enter() {
  if (entered_) return {};
  entered_ = true;
  // The keypad in transmit mode: the keys then send the strings the
  // description lists (st sends others for Ins and Del without it).
  return caps_.smcup + caps_.smkx + caps_.enacs;
}

// Marked hot, as the frame diff's part of an echo is: see frame_diff.cpp.
[[gnu::hot]] void TerminfoScreen::present(const ScreenView& view) {
  // Only the rows that changed are taken and their blinking cells counted
  // again: this runs on every key, which changes a row or two. Rows the
  // console did not write are not even looked at (comparing the whole screen,
  // here and in the frame diff, read 16 KB a key).
  for (int row = 1; row <= kScreenRows; ++row) {
    if ((view.changed_rows & row_bit(row)) == 0) continue;
    const auto from = static_cast<std::size_t>((row - 1) * kScreenColumns);
    if (same_row(&view.cells[from], &model_[from])) continue;
    blinking_cells_ -= blinking_in(&model_[from]);
    std::memcpy(&model_[from], &view.cells[from], kScreenColumns * sizeof(Cell));
    blinking_cells_ += blinking_in(&model_[from]);
    unsettled_rows_ |= row_bit(row);
  }
  cursor_row_ = std::clamp(view.cursor_row, 1, kScreenRows);
  cursor_column_ = std::clamp(view.cursor_column, 1, kScreenColumns + 1);
  cursor_ = view.cursor;
  if (!fits() || left_) return;
  draw();
}

[[gnu::hot]] void TerminfoScreen::draw() {
  if (entered_) {
    send(frame_bytes());
    return;
  }
  std::string out = enter() + clear_for_game(caps_, shown_);
  send(out + frame_bytes());
}

[[gnu::hot]] std::string TerminfoScreen::frame_bytes() {
  const Frame frame{model_, cursor_row_ - 1, std::min(cursor_column_, kScreenColumns) - 1, cursor_};
  // Rows the model has kept since the last frame are as the terminal shows them.
  const RowSet changed = std::exchange(unsettled_rows_, 0);
  if (blink_visible_ || blinking_cells_ == 0) return render_frame(caps_, shown_, frame, changed);
  // The hidden phase of a blinking cell shows only its background, as on the PC.
  CellGrid cells = model_;
  for (Cell& cell : cells) {
    if (blinks(cell.attr)) cell.code = ' ';
  }
  return render_frame(caps_, shown_, Frame{cells, frame.row, frame.column, frame.cursor}, changed);
}

void TerminfoScreen::show_notice() {
  std::string out = enter() + caps_.civis + caps_.sgr0 + caps_.clear;
  std::string notice = "Drovak needs a terminal of 80 columns by 25 lines; this one has " + std::to_string(columns_) +
                       " by " + std::to_string(rows_) + ". Please enlarge it, or press Ctrl+C to quit.";
  // Wrapped at blanks to the width there is.
  int width = std::max(columns_, 1);
  int y = 0;
  std::size_t start = 0;
  while (start < notice.size() && y < rows_) {
    std::size_t end = std::min(notice.size(), start + static_cast<std::size_t>(width));
    if (end < notice.size()) {
      std::size_t blank = notice.rfind(' ', end);
      if (blank != std::string::npos && blank > start) end = blank;
    }
    out += with_parameters(caps_.cup, y++, 0) + notice.substr(start, end - start);
    start = end;
    while (start < notice.size() && notice[start] == ' ') ++start;
  }
  shown_.forget();
  shown_.cursor = CursorShape::Hidden;
  send(out);
}

void TerminfoScreen::resized(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  if (!left_) redraw();
}

void TerminfoScreen::redraw() {
  if (left_) return;
  if (!fits()) {
    show_notice();
    return;
  }
  shown_.forget();
  // The keypad's mode again too: whatever ran while the game was stopped may
  // have reset it.
  std::string out = entered_ ? caps_.smkx : enter();
  out += clear_for_game(caps_, shown_);
  send(out + frame_bytes());
}

[[gnu::hot]] void TerminfoScreen::set_blink_phase(bool visible) {
  if (visible == blink_visible_) return;
  blink_visible_ = visible;
  unsettled_rows_ = kAllRows;  // the blinking cells' rows change their look
  if (!fits() || left_ || blinking_cells_ == 0) return;
  draw();
}

void TerminfoScreen::bell() { send(caps_.bel); }

void TerminfoScreen::leave() {
  if (left_) return;
  std::string out;
  if (entered_) {
    // The terminal's own cursor shape back, once ours was ever set.
    out = way_out(shown_.style.has_value());
  }
  send(out);
  if (have_modes_) tcsetattr(fd_, TCSADRAIN, &shell_modes_);
  shown_.forget();
  shown_.style.reset();
  entered_ = false;
  left_ = true;
}

void TerminfoScreen::resume() {
  if (!left_) return;
  left_ = false;
  // The shell's modes as they are now, which leaving gives back the next time.
  if (tcgetattr(fd_, &shell_modes_) == 0) {
    have_modes_ = true;
    take_modes();
  }
  redraw();
}

std::string TerminfoScreen::sgr_for(std::uint8_t attr) const {
  std::string out = caps_.sgr0;
  int fg_pc = foreground_of(attr);
  TerminalColour fg = terminal_foreground(caps_.depth, fg_pc);
  if ((caps_.colours && fg.bold) || (!caps_.colours && fg_pc >= 8)) out += caps_.bold;
  if (blinks(attr)) out += caps_.blink;
  if (caps_.colours) {
    out += with_parameters(caps_.setaf, fg.value);
    out += with_parameters(caps_.setab, terminal_background(caps_.depth, background_of(attr)));
  }
  return out;
}

std::string TerminfoScreen::last_screen_text() const {
  std::string out;
  int last_row = cursor_row_;
  auto row_blank = [&](int r) {
    return std::all_of(model_.begin() + (r - 1) * kScreenColumns, model_.begin() + r * kScreenColumns,
                       [](const Cell& c) { return is_blank(c); });
  };
  // An empty line under the cursor is where the shell's prompt goes.
  if (last_row > 1 && row_blank(last_row)) --last_row;
  for (int r = 1; r <= last_row; ++r) {
    const Cell* line = &model_[static_cast<std::size_t>((r - 1) * kScreenColumns)];
    int end = kScreenColumns;
    while (end > 0 && is_blank(line[end - 1])) --end;
    int attr = -1;
    for (int c = 0; c < end; ++c) {
      if (line[c].attr != attr) {
        attr = line[c].attr;
        out += sgr_for(line[c].attr);
      }
      const TerminalGlyph& glyph = caps_.glyphs[line[c].code];
      out += glyph.alternate ? caps_.smacs + glyph.text + caps_.rmacs : glyph.text;
    }
    if (attr != -1) out += caps_.sgr0;
    out += '\n';
  }
  return out;
}

std::string TerminfoScreen::way_out(bool shape_set) const {
  // The cursor to a fresh line under the game's last line: where the
  // terminal has no alternate screen, or ignores it (GNU screen's default),
  // the shell's prompt goes there and not over the game's last line; a line
  // feed on the bottom line scrolls the game's screen up by one.
  const int last_row = std::min(rows_, kScreenRows) - 1;
  return caps_.sgr0 + with_parameters(caps_.csr, 0, rows_ - 1) + with_parameters(caps_.cup, last_row, 0) + "\r\n" +
         caps_.rmkx + (shape_set ? caps_.se : std::string{}) + caps_.cnorm + caps_.rmcup;
}

std::string TerminfoScreen::reset_bytes() const { return way_out(true); }

[[gnu::hot]] void TerminfoScreen::send(const std::string& bytes) {
  // Whatever went to the stream before goes first; asked first, since the
  // game writes nothing there while it plays and a flush per key would be
  // the stream's lock and code for nothing.
  if (__fpending(options_.out) != 0) std::fflush(options_.out);
  write_all(fd_, bytes);
}

}  // namespace drovak
