#pragma once
// A console over the shared fakes, ready for a test to script and inspect.

#include <string>

#include "console/console.h"
#include "tests/support/fake_platform.h"

namespace drovak::testing {

struct ConsoleRig {
  FakeDisplay display;
  FakeKeyboard keyboard;
  FakeClock clock;
  FakeSpeaker speaker;
  MemoryFiles files;
  RecordingTrace trace;
  Platform platform{display, keyboard, clock, speaker, files, trace};
  Console console{platform};

  std::string line(int row) const { return trimmed_row_text(console.view().cells, row); }
  Cell at(int row, int column) const {
    return console.view().cells[(row - 1) * kScreenColumns + column - 1];
  }
};

}  // namespace drovak::testing
