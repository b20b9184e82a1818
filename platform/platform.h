#pragma once
// The program's whole outside world, chosen in main: the game wires terminal
// back ends, the replay tool headless ones.

#include "platform/clock.h"
#include "platform/display.h"
#include "platform/files.h"
#include "platform/keyboard.h"
#include "platform/speaker.h"
#include "platform/trace.h"

namespace drovak {

struct Platform {
  Display& display;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  Files& files;
  Trace& trace;
};

}  // namespace drovak
