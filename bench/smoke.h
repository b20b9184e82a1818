#pragma once
// The benchmarks' smoke run: when they run as tests (label bench), the
// environment holds DROVAK_BENCH_SMOKE; a case that sets its own number of
// iterations takes one, the others run for the minimum time, and a setup that
// waits for the game's tunes has the game's clock run fast, so that a case
// that no longer runs fails the suite in seconds. The figures of such a run
// mean nothing; run the program itself for them.

#include <cstdlib>
#include <string>
#include <vector>

namespace drovak::bench {

inline bool smoke_run() {
  static const bool smoke = [] {
    const char* value = std::getenv("DROVAK_BENCH_SMOKE");
    return value != nullptr && *value != '\0';
  }();
  return smoke;
}

// A case's number of iterations: as measured, or one in the smoke run.
inline int iterations(int measured) { return smoke_run() ? 1 : measured; }

// The environment words that run a program's clock ten times fast in the
// smoke run, where the tests' libfaketime is there (given as `library`);
// none otherwise, and never in a measured run. A program built with
// AddressSanitizer allows the library preloaded before the sanitizer's runtime.
inline std::vector<std::string> smoke_clock(const std::string& library) {
  if (!smoke_run() || library.empty()) return {};
  return {"FAKETIME=+0 x10", "LD_PRELOAD=" + library, "ASAN_OPTIONS=verify_asan_link_order=0"};
}

}  // namespace drovak::bench
