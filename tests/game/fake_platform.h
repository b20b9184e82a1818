#pragma once
// The game's tests on the shared fakes: keys typed into the script at any
// time, a display that keeps only the last screen, a clock that never waits
// and reports a chosen tick byte, and a trace that keeps every event.

#include "platform/headless/headless_display.h"
#include "tests/support/fake_platform.h"

namespace drovak::testing {

struct FakePlatform {
  FakePlatform() { clock.time = TimeOfDay{12, 0, 0, 0}; }

  FakeKeyboard keyboard;
  HeadlessDisplay display;
  FakeClock clock;
  FakeSpeaker speaker;
  MemoryFiles files;
  RecordingTrace trace;
  Platform platform{display, keyboard, clock, speaker, files, trace};

  // The counting pauses, each with the screen at its start.
  std::vector<const Event*> pauses() const { return trace.of_kind(Event::Kind::Pause); }
};

}  // namespace drovak::testing
