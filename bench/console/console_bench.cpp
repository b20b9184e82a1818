// The console's write path as the game drives it: short items, numbers and
// line ends, scrolling lines 1-24 once the screen is full.

#include <benchmark/benchmark.h>

#include <optional>

#include "console/console.h"

namespace drovak {
namespace {

struct NullDisplay : Display {
  void present(const ScreenView&) override {}
};
struct NullKeyboard : Keyboard {
  std::optional<Key> read_key() override { return std::nullopt; }
  void discard_typed() override {}
};
struct NullClock : Clock {
  std::uint8_t tick_byte() override { return 0; }
  TimeOfDay time_of_day() override { return {}; }
  void wait(std::chrono::microseconds) override {}
  Waiter& waiter() override { return waiter_; }
  ThreadWaiter waiter_;
};
struct NullSpeaker : Speaker {
  void bell() override {}
  void silence() override {}
};
struct NullFiles : Files {
  FileRead read_picture(std::string_view, std::size_t) override { return {}; }
};

struct Rig {
  NullDisplay display;
  NullKeyboard keyboard;
  NullClock clock;
  NullSpeaker speaker;
  NullFiles files;
  Trace trace;
  Platform platform{display, keyboard, clock, speaker, files, trace};
  Console console{platform};
};

// A status line as the turn loop writes it: coloured items, two numbers, a line end.
void BM_StatusLine(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    rig.console.set_colour(10);
    rig.console.write_text("Your strength is");
    rig.console.write_number(87);
    rig.console.set_colour(9);
    rig.console.write_text(" Sniper ");
    rig.console.write_text("strength is");
    rig.console.write_number(12);
    rig.console.end_line();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StatusLine);

// Line ends alone on line 24: every one scrolls the 24 lines.
void BM_ScrollingLineEnd(benchmark::State& state) {
  Rig rig;
  rig.console.move_cursor(24, 1);
  for (auto _ : state) rig.console.end_line();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScrollingLineEnd);

// Whole numbers below 10^7, the game's usual numbers.
void BM_NumberTextWhole(benchmark::State& state) {
  float x = 0.0F;
  for (auto _ : state) {
    benchmark::DoNotOptimize(number_text(x));
    x = x < 9999999.0F ? x * 3.0F + 7.0F : 0.0F;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberTextWhole);

// Fractions and large values: the exact decimal expansion is rounded.
void BM_NumberTextRounded(benchmark::State& state) {
  float x = 0.001F;
  for (auto _ : state) {
    benchmark::DoNotOptimize(number_text(x));
    x = x < 1e30F ? x * 1.37F : 0.001F;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NumberTextRounded);

// A screen of 24 numbered lines, the last ones scrolling.
void BM_ScreenOfItems(benchmark::State& state) {
  Rig rig;
  for (auto _ : state) {
    for (int row = 0; row < 24; ++row) {
      rig.console.write_text("You have");
      rig.console.write_number(static_cast<float>(row * 25));
      rig.console.write_text("grenades ");
      rig.console.end_line();
    }
  }
  state.SetItemsProcessed(state.iterations() * 24);
}
BENCHMARK(BM_ScreenOfItems);

}  // namespace
}  // namespace drovak
