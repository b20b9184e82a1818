// What the terminal costs: bytes sent per typed command and per scroll, the
// time from a key press to its echo at the banner's and at the command prompt
// (medians, against a raw-mode echo program in the same run, key for key in
// turn), the CPU used while waiting at a prompt, and the time from start to
// the first screen.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <clocale>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/terminal/pty_driver.h"
#include "console/console.h"
#include "platform/audio/speakers.h"
#include "platform/files/disk_files.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/terminal/curses_screen.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;

class ScreenDisplay final : public Display {
 public:
  explicit ScreenDisplay(CursesScreen& screen) : screen_(screen) {}
  void present(const ScreenView& view) override { screen_.present(view); }

 private:
  CursesScreen& screen_;
};

// The console writing onto a curses screen on a pty that counts what arrives.
struct CountedConsole {
  test::CountingPty pty{25, 80};
  std::unique_ptr<CursesScreen> screen;
  std::unique_ptr<ScreenDisplay> display;
  ScriptedKeyboard keyboard{{}};
  VirtualClock clock{0, TimeOfDay{12, 0, 0, 0}};
  std::unique_ptr<Speaker> speaker = make_headless_speaker();
  DirectoryFiles files{"."};
  Trace trace;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Console> console;

  explicit CountedConsole(const char* term) {
    std::setlocale(LC_ALL, "C.UTF-8");
    screen = CursesScreen::open({term, pty.out(), pty.in(), true});
    display = std::make_unique<ScreenDisplay>(*screen);
    platform = std::make_unique<Platform>(Platform{*display, keyboard, clock, *speaker, files, trace});
    console = std::make_unique<Console>(*platform);
    console->clear_screen();
    // A screen full of a game's lines, the cursor on line 24, where every line end scrolls.
    for (int i = 0; i < 30; ++i) {
      console->set_colour(10 + i % 5);
      console->write_text("Strength =");
      console->write_number(150 - i);
      console->write_text("      Enemy strength =");
      console->write_number(40 + i);
      console->end_line();
    }
    console->present();
    pty.settle();
  }
};

void typed_command(Console& console) {
  console.set_colour(14);
  console.end_line();
  console.write_text("Command");
  console.write_text("> ");
  console.present();
  for (char c : std::string("walk")) {
    console.write_chars(std::string(1, c));  // the line editor's echo, one key at a time
    console.present();
  }
  console.end_line();
  console.set_colour(10);
  static int quadrant = 0;
  console.write_text("Location:  Quadrant(");
  console.write_number(++quadrant);
  console.write_text(")");
  console.end_line();
  console.set_colour(12);
  console.write_text("You see a");
  console.set_colour(9);
  console.write_text(" Sniper ");
  console.set_colour(12);
  console.write_text("approaching.");
  console.end_line();
  console.present();
}

void BM_BytesPerTypedCommand(benchmark::State& state, const char* term) {
  CountedConsole counted{term};
  std::size_t start = counted.pty.settle();
  for (auto _ : state) typed_command(*counted.console);
  std::size_t bytes = counted.pty.settle() - start;
  state.counters["bytes_per_command"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_BytesPerTypedCommand, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_BytesPerTypedCommand, linux, "linux");

void BM_BytesPerScroll(benchmark::State& state, const char* term) {
  CountedConsole counted{term};
  std::size_t start = counted.pty.settle();
  int i = 0;
  for (auto _ : state) {
    counted.console->set_colour(10 + i++ % 5);
    counted.console->write_text("The Sniper gets you in the arm. Strength =");
    counted.console->write_number(i);
    counted.console->end_line();
    counted.console->present();
  }
  std::size_t bytes = counted.pty.settle() - start;
  state.counters["bytes_per_scroll"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK_CAPTURE(BM_BytesPerScroll, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_BytesPerScroll, linux, "linux");

// For comparison: the whole screen sent again, which a scroll must not cost.
void BM_BytesPerWholeRedraw(benchmark::State& state) {
  CountedConsole counted{"xterm-256color"};
  std::size_t start = counted.pty.settle();
  for (auto _ : state) counted.screen->redraw();
  std::size_t bytes = counted.pty.settle() - start;
  state.counters["bytes_per_redraw"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BytesPerWholeRedraw);

std::vector<std::string> program_env() {
  // No sound device over "ssh": the game starts the same everywhere.
  return {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=bench 1 bench 2"};
}

// Key press to echo: the key goes in on the pty's master side, the clock stops
// when the echoed character comes back out. The character is taken back
// afterwards (not timed) so that the line never fills up.
std::chrono::nanoseconds time_echo(test::PtyProgram& program) {
  auto pressed = std::chrono::steady_clock::now();
  program.type("a");
  if (!program.read_until("a", 5s)) return std::chrono::nanoseconds::max();
  auto echoed = std::chrono::steady_clock::now() - pressed;
  program.type("\x7f");
  program.drain(2ms);
  return echoed;
}

std::chrono::nanoseconds median(std::vector<std::chrono::nanoseconds> samples) {
  std::nth_element(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2), samples.end());
  return samples[samples.size() / 2];
}

// The game at one kind of prompt against the raw-mode echo program, in the
// same run, key for key in turn, so that both see the same load. Counters:
// the medians in microseconds and their ratio (the figure to keep near 1).
void key_to_echo_against_raw(benchmark::State& state, test::PtyProgram& game) {
  test::PtyProgram echo{{RAW_ECHO}, program_env()};
  std::this_thread::sleep_for(50ms);  // let it reach raw mode
  std::vector<std::chrono::nanoseconds> game_times;
  std::vector<std::chrono::nanoseconds> echo_times;
  for (auto _ : state) {
    auto g = time_echo(game);
    auto e = time_echo(echo);
    if (g == std::chrono::nanoseconds::max() || e == std::chrono::nanoseconds::max()) {
      state.SkipWithError("no echo");
      break;
    }
    game_times.push_back(g);
    echo_times.push_back(e);
    state.SetIterationTime(std::chrono::duration<double>(g).count());
  }
  echo.type("\x04");
  if (game_times.empty()) return;
  auto game_median = median(game_times);
  auto echo_median = median(echo_times);
  state.counters["game_median_us"] = std::chrono::duration<double, std::micro>(game_median).count();
  state.counters["raw_echo_median_us"] = std::chrono::duration<double, std::micro>(echo_median).count();
  state.counters["ratio"] = std::chrono::duration<double>(game_median) / std::chrono::duration<double>(echo_median);
}

// At the banner's prompt (a question's answer).
void BM_KeyToEchoAtTheBanner(benchmark::State& state) {
  test::PtyProgram game{{DROVAK_GAME}, program_env()};
  if (!game.read_until("Please press", 10s)) {
    state.SkipWithError("the game showed no banner");
    return;
  }
  game.drain(50ms);
  key_to_echo_against_raw(state, game);
}
BENCHMARK(BM_KeyToEchoAtTheBanner)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

// At the command prompt (a typed line), past the title tune (about 20 s).
void BM_KeyToEchoAtTheCommandPrompt(benchmark::State& state) {
  test::PtyProgram game{{DROVAK_GAME}, program_env()};
  if (!game.read_until("Please press", 10s)) {
    state.SkipWithError("the game showed no banner");
    return;
  }
  game.type("\r");
  if (!game.read_until("instructions?", 120s)) {
    state.SkipWithError("the game never asked about instructions");
    return;
  }
  game.drain(50ms);
  game.type("n\r");
  if (!game.read_until("Command", 10s)) {
    state.SkipWithError("the game showed no command prompt");
    return;
  }
  game.drain(200ms);
  key_to_echo_against_raw(state, game);
}
BENCHMARK(BM_KeyToEchoAtTheCommandPrompt)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(400);

// The CPU the game uses while it waits at a prompt with nothing blinking.
void BM_CpuWhileWaitingAtAPrompt(benchmark::State& state) {
  test::PtyProgram game{{DROVAK_GAME}, program_env()};
  if (!game.read_until("Please press", 10s)) {
    state.SkipWithError("the game showed no banner");
    return;
  }
  for (auto _ : state) {
    auto cpu_before = game.cpu_time();
    auto wall_before = std::chrono::steady_clock::now();
    game.drain(3000ms);  // nothing should come: returns after 3 s of quiet
    auto wall = std::chrono::steady_clock::now() - wall_before;
    auto cpu = game.cpu_time() - cpu_before;
    state.SetIterationTime(std::chrono::duration<double>(wall).count());
    state.counters["cpu_percent"] =
        100.0 * std::chrono::duration<double>(cpu).count() / std::chrono::duration<double>(wall).count();
  }
}
BENCHMARK(BM_CpuWhileWaitingAtAPrompt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_StartToFirstScreen(benchmark::State& state) {
  for (auto _ : state) {
    auto started = std::chrono::steady_clock::now();
    test::PtyProgram game{{DROVAK_GAME}, program_env()};
    if (!game.read_until("Please press", 10s)) {
      state.SkipWithError("the game showed no banner");
      break;
    }
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  }
}
BENCHMARK(BM_StartToFirstScreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace
}  // namespace drovak
