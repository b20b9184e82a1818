// The whole program under any key sequence, on the headless platform, for any
// seed and with good, missing, short or empty picture files: it never crashes,
// keeps the screen a screen, keeps the menu on line 25 for the whole game, and
// either reaches an end (normal, or the fatal report of a bad picture) or stops
// cleanly once every key has been read.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/picture/screen_image.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/audio/speakers.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "game/screens/program.h"
#include "tests/soak/screen_invariants.h"

namespace {

using namespace drovak;

// Watches every moment the screen is shown to the player.
class CheckingTrace final : public Trace {
 public:
  bool check_attributes = true;
  std::optional<std::string> menu_row;
  std::optional<int> ended_status;
  bool exhausted = false;

  void input_started(InputKind kind, const ScreenView& view) override {
    check(view);
    if (kind != InputKind::Line) return;
    const std::string row = checks::row_text(view.cells, view.cursor_row);
    if (row.substr(0, static_cast<std::size_t>(view.cursor_column - 1)).ends_with("Command> ")) {
      const std::string menu = checks::row_text(view.cells, kScreenRows);
      if (!menu_row) menu_row = menu;
      fuzz::check(menu == *menu_row, "line 25 changed during the game");
    }
  }
  void picture_loaded(std::string_view, const ScreenView& view) override { check(view); }
  void pause_started(int steps, const ScreenView& view) override {
    fuzz::check(steps >= 0, "a pause of a negative number of steps");
    check(view);
  }
  void program_ended(int status, const ScreenView& view) override {
    fuzz::check(!ended_status, "the program ended twice");
    ended_status = status;
    check(view);
  }
  void input_exhausted(const ScreenView& view) override {
    exhausted = true;
    check(view);
  }

 private:
  void check(const ScreenView& view) {
    fuzz::check(view.cursor_row >= 1 && view.cursor_row <= kScreenRows && view.cursor_column >= 1 &&
                    view.cursor_column <= kScreenColumns + 1,
                "the cursor is off the screen");
    if (check_attributes) {
      const std::string fault = checks::screen_fault(view);
      fuzz::check(fault.empty(), fault);
    }
  }
};

// A picture in game colours, or one of the bad files the loader must survive.
std::optional<std::vector<std::uint8_t>> picture(int variant, std::uint8_t fill) {
  CellGrid cells{};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i] = Cell{static_cast<std::uint8_t>(fill + i), attribute_of(static_cast<int>(i % 16), 0, i % 3 == 0)};
  }
  std::vector<std::uint8_t> file = screen_image_file(cells);
  switch (variant) {
    case 0: return file;                                              // whole
    case 1: return std::nullopt;                                      // missing
    case 2: file.resize(kScreenImageHeaderBytes + 999); return file;  // ends inside its data
    default: file.resize(3); return file;                             // shorter than its header
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const std::uint8_t seed = data[0];
  const int title = data[1] & 3;
  const int closing = (data[1] >> 2) & 3;
  const std::vector<Key> keys = fuzz::keys_from_bytes(std::span(data + 2, size - 2));

  HeadlessDisplay display;
  ScriptedKeyboard keyboard(keys);
  VirtualClock clock(seed, TimeOfDay{23, 59, 59, 50 + data[1] % 50});
  const std::unique_ptr<Speaker> speaker = make_headless_speaker();
  fuzz::MemoryFiles files;
  if (auto file = picture(title, 0x20)) files.files["DROVAK!.SCR"] = *file;
  if (auto file = picture(closing, 0xB0)) files.files["endvak.scr"] = *file;
  CheckingTrace trace;
  Platform platform{display, keyboard, clock, *speaker, files, trace};

  const int status = run_program(platform);

  if (trace.exhausted) {
    fuzz::check(keyboard.used_up(), "the keys ran out before they were all read");
    fuzz::check(!trace.ended_status, "the program ended after its keys ran out");
    fuzz::check(status == 0, "the end of the keys is not a clean stop");
  } else {
    fuzz::check(trace.ended_status == status, "the end reported is not the status returned");
    fuzz::check(status == 0 || (status == 1 && (title != 0 || closing != 0)), "a fatal end without a bad picture");
  }
  return 0;
}
