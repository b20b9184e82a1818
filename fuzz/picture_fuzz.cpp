// The picture loader under any bytes as a picture file: a file that holds its
// header and all the data it announces is copied onto the screen cell by cell,
// up to the 4000th byte, with nothing else changed; any other ends the program
// with the fatal report; either way the screen stays a screen.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/console.h"
#include "console/picture/load_screen_image.h"
#include "console/picture/screen_image.h"
#include "console/program_end.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovak;
  HeadlessDisplay display;                           // what is shown does not matter here, only the model
  ScriptedKeyboard keyboard({Key::character('x')});  // the key the fatal report awaits
  VirtualClock clock(0, TimeOfDay{12, 0, 0, 0});
  fuzz::SilentSpeaker speaker;
  fuzz::MemoryFiles files;
  files.files["DROVAK!.SCR"] = std::vector<std::uint8_t>(data, data + size);
  Trace trace;
  Platform platform{display, keyboard, clock, speaker, files, trace};
  Console console(platform);

  // A screen the picture can be told apart from, and a cursor it must not move.
  CellGrid& cells = console.writable_cells();
  for (std::size_t i = 0; i < cells.size(); ++i) {
    cells[i] = Cell{static_cast<std::uint8_t>(i % 251), static_cast<std::uint8_t>(i % 13)};
  }
  const CellGrid before = console.cells();
  console.move_cursor(12, 40);
  console.set_colour(21);

  const std::size_t announced = size >= 7 ? static_cast<std::size_t>(data[5] | data[6] << 8) : 0;
  const bool whole = size >= 7 && size - 7 >= announced;
  try {
    load_screen_image(console, "DROVAK!.SCR");
  } catch (const ProgramEnd& end) {
    fuzz::check(!whole, "a whole file ended the program");
    fuzz::check(end.reason == ProgramEnd::Reason::Fatal, "a bad file did not end in the fatal report");
    fuzz::check(console.cursor_row() >= 1 && console.cursor_row() <= kScreenRows,
                "the report left the cursor off the screen");
    return 0;
  }
  fuzz::check(whole, "a short file loaded without the fatal report");
  fuzz::check(console.cursor_row() == 12 && console.cursor_column() == 40 && console.colour() == 21,
              "loading a picture moved the cursor or changed the colour");
  const std::size_t shown = std::min(announced, kScreenDataBytes);
  for (std::size_t i = 0; i < kScreenDataBytes; ++i) {
    const Cell& cell = console.cells()[i / 2];
    const std::uint8_t got = i % 2 == 0 ? cell.code : cell.attr;
    const std::uint8_t old = i % 2 == 0 ? before[i / 2].code : before[i / 2].attr;
    fuzz::check(got == (i < shown ? data[7 + i] : old), "a cell differs from the file's data");
  }
  return 0;
}
