#pragma once
// A console over the fake platform, ready for a test to script and inspect.

#include <string>

#include "console/console.h"
#include "tests/support/fake_platform.h"

namespace drovak::testing {

struct ConsoleRig : FakePlatform {
  explicit ConsoleRig(const FakePlatformSetup& setup = {}) : FakePlatform(setup) {}

  Console console{platform};

  // Row `row` of the console's cells without its trailing blanks.
  std::string line(int row) const;
  Cell at(int row, int column) const;
};

}  // namespace drovak::testing
