#pragma once
// The seam to whatever shows the screen: a terminal, a redirected stream, nothing.

#include <cstdint>

#include "platform/screen.h"

namespace drovak {

class Display {
 public:
  virtual ~Display() = default;

  // Brings what the player sees up to date with the console's cells.
  // The console calls it right before anything waits (a key, a pause, the music).
  virtual void present(const ScreenView& view) = 0;

  // The console's writing as a stream, for displays that are not a screen
  // (redirected output). A screen display ignores these and shows cells.
  virtual void wrote_char(std::uint8_t /*code*/) {}
  virtual void wrote_line_end() {}
  virtual void showed_picture(const ScreenView& /*view*/) {}

  // True when the screen output goes to the console (a terminal or the replay's
  // screen), false when it is redirected away from it.
  virtual bool is_console() const { return true; }
};

}  // namespace drovak
