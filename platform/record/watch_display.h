#pragma once
// The screen of a watched game, and over its bottom line, only while the
// player changes something (a pause, a speed), what watching is doing. The
// console's cells are never touched: the record's checks are of them.

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/screen.h"

namespace drovak {

class WatchDisplay final : public Display {
 public:
  explicit WatchDisplay(Display& display) : display_(display) {}

  void present(const ScreenView& view) override;
  void wrote_char(std::uint8_t code) override { display_.wrote_char(code); }
  void wrote_line_end() override { display_.wrote_line_end(); }
  void showed_picture(const ScreenView& view) override { display_.showed_picture(view); }
  bool is_console() const override { return display_.is_console(); }

  // Shows `text` (code page 437, cut at 80) on the bottom line over the
  // game's, or the game's own line again (nothing); at once, once the game
  // has shown its first screen.
  void show_status(std::optional<std::string> text);
  const std::optional<std::string>& status() const { return status_; }

 private:
  void show();

  Display& display_;
  CellGrid cells_{};
  int cursor_row_ = 1;
  int cursor_column_ = 1;
  CursorShape cursor_ = CursorShape::Hidden;
  bool presented_ = false;
  std::optional<std::string> status_;
};

// The bottom line's attribute while watching says something: black on light grey.
inline constexpr std::uint8_t kWatchStatusAttribute = 0x70;

}  // namespace drovak
