#pragma once
// A console for the picture tests over the shared fakes: picture files from
// any Files back end (in memory, or the built ones on disk), and output and
// input redirected so that a fatal report waits for no key.

#include "console/console.h"
#include "tests/support/fake_platform.h"

namespace drovak::testing {

struct PictureRig {
  explicit PictureRig(Files& picture_files)
      : platform{display, keyboard, clock, speaker, picture_files, trace}, console(platform) {
    display.console = false;
    keyboard.console = false;
  }

  FakeDisplay display;
  FakeKeyboard keyboard;
  FakeClock clock;
  FakeSpeaker speaker;
  RecordingTrace trace;
  Platform platform;
  Console console;
};

}  // namespace drovak::testing
