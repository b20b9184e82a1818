// The two input operations of the console under any key sequence, from any
// place on the screen: read_line and read_answer never put the cursor off the
// screen, never touch line 25 unless the line was typed there, write only the
// attributes of colour numbers and hand back no more than a line can hold.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/program_end.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/headless/scripted_keyboard.h"
#include "tests/soak/screen_invariants.h"

namespace {

using namespace drovak;

// Checks the cursor each time the console shows the screen, and line 25 when
// it is guarded; the whole screen is checked after each input (cheaper, and an
// attribute cannot go wrong and right again within one input).
class CheckingDisplay final : public Display {
 public:
  std::string guarded_row;  // what line 25 must keep showing; empty when it may change
  void present(const ScreenView& view) override {
    fuzz::check(view.cursor_row >= 1 && view.cursor_row <= kScreenRows && view.cursor_column >= 1 &&
                    view.cursor_column <= kScreenColumns + 1,
                "the cursor is off the screen");
    if (!guarded_row.empty()) {
      fuzz::check(checks::row_text(view.cells, kScreenRows) == guarded_row, "line 25 changed");
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const int start_row = data[0] % kScreenRows + 1;
  const int lead_chars = data[1] % 100;  // up to a line and a bit before the first input
  const std::uint8_t modes = data[2];    // bit i: the i-th input is read_answer
  const std::string prompt = (modes & 0x80) ? "] to continue" : "";

  CheckingDisplay display;
  ScriptedKeyboard keyboard(fuzz::keys_from_bytes(std::span(data + 3, size - 3)));
  fuzz::QuietPlatform quiet(display, keyboard);
  Console console(quiet.platform);

  console.set_colour(data[1] % 32);
  console.clear_screen();
  console.move_cursor(kScreenRows, 1);
  console.write_chars(std::string(kScreenColumns, '='));
  console.move_cursor(start_row, 1);
  console.write_chars(std::string(static_cast<std::size_t>(lead_chars), '.'));
  if (console.cursor_row() < kScreenRows) display.guarded_row = checks::row_text(console.cells(), kScreenRows);

  try {
    for (int input = 0;; ++input) {
      if (modes & (1u << (input % 7))) {
        const std::string answer = console.read_answer(prompt);
        fuzz::check(answer.size() <= kMaxLineLength, "an answer longer than a line");
      } else {
        const std::string line = console.read_line();
        fuzz::check(line.size() <= kMaxLineLength, "a line longer than the limit");
      }
      // Line 25 holds only what was typed on it at the first input.
      if (display.guarded_row.empty()) display.guarded_row = checks::row_text(console.cells(), kScreenRows);
      const std::string fault = checks::screen_fault(console.view());
      fuzz::check(fault.empty(), fault);
      console.present();
    }
  } catch (const ProgramEnd& end) {
    fuzz::check(end.reason == ProgramEnd::Reason::EndOfInput, "an input ended the program");
  }
  return 0;
}
