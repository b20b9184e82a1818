#pragma once
// The whole program flow, from the opening bell to the end of the closing
// sequence, on whatever platform main wired.

#include "platform/platform.h"

namespace drovak {

// Runs the program and gives its exit status: 0 at the normal end and at the
// end of input, 1 after a fatal report. The speaker is silent when it returns.
int run_program(Platform& platform);

}  // namespace drovak
