#pragma once
// A display with no screen: it keeps what the last present() showed, so a
// test can look at what the player would have seen at the last wait.

#include <optional>

#include "platform/display.h"
#include "platform/screen.h"

namespace drovak {

struct ShownScreen {
  CellGrid cells{};
  int cursor_row = 1;
  int cursor_column = 1;
  CursorShape cursor = CursorShape::Hidden;
};

class HeadlessDisplay final : public Display {
 public:
  void present(const ScreenView& view) override;

  // What the last present() showed; nothing before the first.
  const std::optional<ShownScreen>& last_shown() const { return last_; }
  int presents() const { return presents_; }

 private:
  std::optional<ShownScreen> last_;
  int presents_ = 0;
};

}  // namespace drovak
