// What the terminal costs: bytes sent per typed command, per echoed key and
// per scrolled line, each against its information floor (output_floor.h) in
// the same run; the time from a key press to its echo at the banner's prompt,
// the instructions question and the command prompt (medians, against a
// raw-mode echo program and a minimal curses one in the same run, key for key
// in turn), the CPU used while waiting at a prompt, and the time from start to
// the first screen against a minimal curses program, with and without a sound
// server.

#include <benchmark/benchmark.h>

#include <sched.h>

#include <algorithm>
#include <clocale>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench/music/sound_server.h"
#include "bench/smoke.h"
#include "bench/terminal/output_floor.h"
#include "console/console.h"
#include "platform/audio/speakers.h"
#include "platform/files/disk_files.h"
#include "platform/headless/key_notation.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/terminal/terminfo_screen.h"
#include "game/screens/program.h"
#include "tests/platform/terminal/pty_driver.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;

// What one present sent, and its floor.
struct Sent {
  std::size_t bytes = 0;
  std::size_t floor = 0;
};

// Shows the console on a screen whose pty counts what arrives, and counts the
// floor of every present beside what it sent.
class MeasuredDisplay final : public Display {
 public:
  MeasuredDisplay(TerminfoScreen& screen, test::CountingPty& pty)
      : screen_(screen), pty_(pty), floor_(screen.depth()), counted_(pty.settle()) {}

  void present(const ScreenView& view) override {
    std::size_t floor = floor_.next(view);
    screen_.present(view);
    std::size_t counted = pty_.settle();
    last_ = Sent{counted - counted_, floor};
    counted_ = counted;
    total_.bytes += last_.bytes;
    total_.floor += last_.floor;
  }
  const Sent& last() const { return last_; }
  const Sent& total() const { return total_; }

 private:
  TerminfoScreen& screen_;
  test::CountingPty& pty_;
  bench::OutputFloor floor_;
  std::size_t counted_;
  Sent last_;
  Sent total_;
};

// The console writing onto a screen on a pty that counts what arrives.
struct CountedConsole {
  test::CountingPty pty{25, 80};
  std::unique_ptr<TerminfoScreen> screen;
  std::unique_ptr<MeasuredDisplay> display;
  ScriptedKeyboard keyboard{{}};
  VirtualClock clock{0, TimeOfDay{12, 0, 0, 0}};
  std::unique_ptr<Speaker> speaker = make_headless_speaker();
  DiskFiles files{"."};
  Trace trace;
  std::unique_ptr<Platform> platform;
  std::unique_ptr<Console> console;

  explicit CountedConsole(const char* term) {
    std::setlocale(LC_ALL, "C.UTF-8");
    screen = TerminfoScreen::open({term, pty.out(), pty.in(), true, {}});
    display = std::make_unique<MeasuredDisplay>(*screen, pty);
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
  }
};

void report(benchmark::State& state, const std::string& name, const Sent& sent, double count) {
  state.counters[name + "_bytes"] = static_cast<double>(sent.bytes) / count;
  state.counters[name + "_floor"] = static_cast<double>(sent.floor) / count;
  state.counters[name + "_x_floor"] =
      sent.floor == 0 ? 0.0 : static_cast<double>(sent.bytes) / static_cast<double>(sent.floor);
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  std::size_t mid = values.size() / 2;
  return values.size() % 2 == 1 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// The game's own play, from the keys of bench/replay's whole game: what each
// typed command costs (from one line prompt to the next: the echo of its keys,
// the game's answer, the next prompt), and what each echoed key costs.
class PlayTrace final : public Trace {
 public:
  explicit PlayTrace(const MeasuredDisplay& display) : display_(display) {}
  void input_started(InputKind kind, const ScreenView&) override {
    in_line_ = kind == InputKind::Line;
    if (!in_line_) return;
    Sent now = display_.total();
    if (started_) commands_.push_back({now.bytes - at_start_.bytes, now.floor - at_start_.floor});
    started_ = true;
    at_start_ = now;
  }
  bool in_line() const { return in_line_; }
  const std::vector<Sent>& commands() const { return commands_; }

 private:
  const MeasuredDisplay& display_;
  bool in_line_ = false;
  bool started_ = false;
  Sent at_start_;
  std::vector<Sent> commands_;
};

// Counts the present that shows each character key typed into a line.
class EchoCountingKeyboard final : public Keyboard {
 public:
  EchoCountingKeyboard(std::vector<Key> keys, const MeasuredDisplay& display, const PlayTrace& trace)
      : keys_(std::move(keys)), display_(display), trace_(trace) {}
  std::optional<Key> read_key() override {
    // The present before this read showed the key read last.
    if (echo_pending_) echoes_.push_back(display_.last());
    auto key = keys_.read_key();
    echo_pending_ = key && key->name == KeyName::Char && trace_.in_line();
    return key;
  }
  void discard_typed() override {}
  const std::vector<Sent>& echoes() const { return echoes_; }

 private:
  ScriptedKeyboard keys_;
  const MeasuredDisplay& display_;
  const PlayTrace& trace_;
  bool echo_pending_ = false;
  std::vector<Sent> echoes_;
};

std::vector<Key> whole_game_keys() {
  std::ifstream file(DROVAK_BENCH_KEYS, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  return parse_key_notation(text).keys;
}

void BM_BytesDuringPlay(benchmark::State& state, const char* term) {
  constexpr std::size_t kLines = 40;
  std::vector<Key> keys = whole_game_keys();
  if (keys.empty()) {
    state.SkipWithError("cannot read the whole-game keys");
    return;
  }
  std::setlocale(LC_ALL, "C.UTF-8");
  std::vector<double> command_bytes;
  std::vector<double> command_floor;
  std::vector<double> echo_bytes;
  std::vector<double> echo_floor;
  for (auto _ : state) {
    test::CountingPty pty{25, 80};
    auto screen = TerminfoScreen::open({term, pty.out(), pty.in(), true, {}});
    MeasuredDisplay display{*screen, pty};
    PlayTrace trace{display};
    EchoCountingKeyboard keyboard{keys, display, trace};
    VirtualClock clock{4, TimeOfDay{12, 0, 0, 0}};
    auto speaker = make_headless_speaker();
    DiskFiles files{DROVAK_BENCH_PICTURES};
    Platform platform{display, keyboard, clock, *speaker, files, trace};
    run_program(platform);
    // The first line typed is the first command; the opening screens come before it.
    const std::vector<Sent>& commands = trace.commands();
    if (commands.size() < kLines + 1) {
      state.SkipWithError("the game read fewer lines than measured");
      return;
    }
    command_bytes.clear();
    command_floor.clear();
    for (std::size_t i = 1; i <= kLines; ++i) {
      command_bytes.push_back(static_cast<double>(commands[i].bytes));
      command_floor.push_back(static_cast<double>(commands[i].floor));
    }
    echo_bytes.clear();
    echo_floor.clear();
    for (const Sent& echo : keyboard.echoes()) {
      echo_bytes.push_back(static_cast<double>(echo.bytes));
      echo_floor.push_back(static_cast<double>(echo.floor));
    }
  }
  state.counters["command_bytes"] = median(command_bytes);
  state.counters["command_floor"] = median(command_floor);
  state.counters["command_x_floor"] = median(command_bytes) / median(command_floor);
  std::vector<double> ratios;
  for (std::size_t i = 0; i < command_bytes.size(); ++i) ratios.push_back(command_bytes[i] / command_floor[i]);
  state.counters["command_worst_x_floor"] = *std::max_element(ratios.begin(), ratios.end());
  state.counters["echo_bytes"] = median(echo_bytes);
  state.counters["echo_worst_bytes"] = *std::max_element(echo_bytes.begin(), echo_bytes.end());
  state.counters["echo_floor"] = median(echo_floor);
  state.counters["echo_worst_floor"] = *std::max_element(echo_floor.begin(), echo_floor.end());
}
BENCHMARK_CAPTURE(BM_BytesDuringPlay, xterm_256color, "xterm-256color")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BytesDuringPlay, linux, "linux")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BytesDuringPlay, xterm_direct, "xterm-direct")->Iterations(1)->Unit(benchmark::kMillisecond);

// One line written and scrolled up at a time, as fights report blow by blow.
void BM_BytesPerScroll(benchmark::State& state, const char* term) {
  CountedConsole counted{term};
  Sent start = counted.display->total();
  int i = 0;
  for (auto _ : state) {
    counted.console->set_colour(10 + i++ % 5);
    counted.console->write_text("The Sniper gets you in the arm. Strength =");
    counted.console->write_number(i);
    counted.console->end_line();
    counted.console->present();
  }
  Sent total = counted.display->total();
  report(state, "scroll", Sent{total.bytes - start.bytes, total.floor - start.floor},
         static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_BytesPerScroll, xterm_256color, "xterm-256color");
BENCHMARK_CAPTURE(BM_BytesPerScroll, linux, "linux");

// Seventeen lines at once, as `status` lists what the soldier carries: still a
// scroll, never the whole screen again.
void BM_BytesPerSeventeenLineScroll(benchmark::State& state, const char* term) {
  CountedConsole counted{term};
  Sent start = counted.display->total();
  int i = 0;
  for (auto _ : state) {
    for (int line = 0; line < 17; ++line) {
      counted.console->set_colour(10 + (i + line) % 5);
      counted.console->write_text("Grenades");
      counted.console->write_number(i * 17 + line);  // every line new: nothing to reuse but the scroll
      counted.console->end_line();
    }
    ++i;
    counted.console->present();
  }
  Sent total = counted.display->total();
  report(state, "per_line", Sent{total.bytes - start.bytes, total.floor - start.floor},
         17.0 * static_cast<double>(state.iterations()));
}
BENCHMARK_CAPTURE(BM_BytesPerSeventeenLineScroll, xterm_256color, "xterm-256color");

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
// when the echoed character comes back out. The benchmark sleeps in poll
// meanwhile, as the programs do: spinning, it would take the processor from
// the program it waits for when both share one (taskset -c 0), and time the
// scheduler instead. Its own wake-up is the same for every program timed. The
// character is taken back afterwards (not timed) so that the line never fills up.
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

// Two processors this process may run on: one for the benchmark, one for the
// programs timed, so that each program wakes on the same processor and a
// sleeping core's wake-up is the same for all. On one processor alone
// (taskset -c 0) nothing is pinned.
std::optional<std::pair<int, int>> two_processors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return std::nullopt;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE && cpus.size() < 2; ++cpu) {
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  }
  if (cpus.size() < 2) return std::nullopt;
  return std::pair{cpus[0], cpus[1]};
}

void pin(pid_t pid, int cpu) {
  cpu_set_t only;
  CPU_ZERO(&only);
  CPU_SET(cpu, &only);
  sched_setaffinity(pid, sizeof only, &only);
}

// Gives the benchmark back the processors it had.
class PinnedForTiming {
 public:
  PinnedForTiming() {
    CPU_ZERO(&saved_);
    sched_getaffinity(0, sizeof saved_, &saved_);
    cpus_ = two_processors();
    if (cpus_) pin(0, cpus_->first);
  }
  ~PinnedForTiming() { sched_setaffinity(0, sizeof saved_, &saved_); }
  PinnedForTiming(const PinnedForTiming&) = delete;
  PinnedForTiming& operator=(const PinnedForTiming&) = delete;
  void pin_program(const test::PtyProgram& program) const {
    if (cpus_) pin(program.pid(), cpus_->second);
  }
  bool pinned() const { return cpus_.has_value(); }

 private:
  cpu_set_t saved_;
  std::optional<std::pair<int, int>> cpus_;
};

// The game at one kind of prompt against the raw-mode echo program and a
// minimal curses program, in the same run, key for key in turn (the order
// rotates), so that all see the same load. A second raw echo program in the
// same rotation shows how finely the run can tell two programs apart.
// Counters: the medians in microseconds, the game's ratio to the raw echo
// (the figure to keep near 1), the curses program's, and the raw echo's to itself.
void key_to_echo_against_raw(benchmark::State& state, test::PtyProgram& game) {
  const PinnedForTiming pinned;
  test::PtyProgram echo{{RAW_ECHO}, program_env()};
  test::PtyProgram curses{{CURSES_ECHO}, program_env()};
  test::PtyProgram echo_again{{RAW_ECHO}, program_env()};
  for (const test::PtyProgram* program : {&game, &echo, &curses, &echo_again}) pinned.pin_program(*program);
  std::this_thread::sleep_for(50ms);  // let them reach raw mode
  game.drain(20ms);
  curses.drain(20ms);
  test::PtyProgram* programs[] = {&game, &echo, &curses};
  std::vector<std::chrono::nanoseconds> times[3];
  std::vector<std::chrono::nanoseconds> echo_again_times;
  std::size_t first = 0;
  for (auto _ : state) {
    std::chrono::nanoseconds taken[3];
    for (std::size_t i = 0; i < 3; ++i) {
      const std::size_t which = (first + i) % 3;
      taken[which] = time_echo(*programs[which]);
    }
    first = (first + 1) % 3;
    const auto e2 = time_echo(echo_again);
    if (std::max({taken[0], taken[1], taken[2], e2}) == std::chrono::nanoseconds::max()) {
      state.SkipWithError("no echo");
      break;
    }
    for (std::size_t i = 0; i < 3; ++i) times[i].push_back(taken[i]);
    echo_again_times.push_back(e2);
    state.SetIterationTime(std::chrono::duration<double>(taken[0]).count());
  }
  echo.type("\x04");
  curses.type("\x04");
  echo_again.type("\x04");
  if (times[0].empty()) return;
  const auto game_median = median(times[0]);
  const auto echo_median = median(times[1]);
  const auto curses_median = median(times[2]);
  const auto against_echo = [&](std::chrono::nanoseconds t) {
    return std::chrono::duration<double>(t) / std::chrono::duration<double>(echo_median);
  };
  state.counters["game_median_us"] = std::chrono::duration<double, std::micro>(game_median).count();
  state.counters["raw_echo_median_us"] = std::chrono::duration<double, std::micro>(echo_median).count();
  state.counters["curses_echo_median_us"] = std::chrono::duration<double, std::micro>(curses_median).count();
  state.counters["ratio"] = against_echo(game_median);
  state.counters["ref_curses_echo_ratio"] = against_echo(curses_median);
  state.counters["ref_raw_echo_to_itself"] = against_echo(median(echo_again_times));
  state.counters["pinned"] = pinned.pinned() ? 1 : 0;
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
BENCHMARK(BM_KeyToEchoAtTheBanner)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(bench::iterations(1000));

// The game whose setup plays the title tune: on a fast clock in the smoke run.
std::vector<std::string> env_past_the_tune() {
  std::vector<std::string> env = program_env();
  for (std::string& word : bench::smoke_clock(LIBFAKETIME)) env.push_back(std::move(word));
  return env;
}

// The game past the title tune (about 40 s) at the instructions question.
bool reach_instructions_question(benchmark::State& state, test::PtyProgram& game) {
  if (!game.read_until("Please press", 10s)) {
    state.SkipWithError("the game showed no banner");
    return false;
  }
  game.type("\r");
  if (!game.read_until("instructions?", 120s)) {
    state.SkipWithError("the game never asked about instructions");
    return false;
  }
  game.drain(50ms);
  return true;
}

// At the instructions question (a question's answer, after the title tune).
void BM_KeyToEchoAtTheInstructionsQuestion(benchmark::State& state) {
  test::PtyProgram game{{DROVAK_GAME}, env_past_the_tune()};
  if (!reach_instructions_question(state, game)) return;
  key_to_echo_against_raw(state, game);
}
BENCHMARK(BM_KeyToEchoAtTheInstructionsQuestion)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::iterations(1000));

// At the command prompt (a typed line).
void BM_KeyToEchoAtTheCommandPrompt(benchmark::State& state) {
  test::PtyProgram game{{DROVAK_GAME}, env_past_the_tune()};
  if (!reach_instructions_question(state, game)) return;
  game.type("n\r");
  if (!game.read_until("Command", 10s)) {
    state.SkipWithError("the game showed no command prompt");
    return;
  }
  // The prompt's screen blinks: on the smoke run's fast clock its phases come
  // closer together than the quiet waited for in a measured run.
  game.drain(bench::smoke_run() ? 10ms : 200ms);
  key_to_echo_against_raw(state, game);
}
BENCHMARK(BM_KeyToEchoAtTheCommandPrompt)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(bench::iterations(1000));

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

enum class Sound { OverSsh, NoServer, Server };

// From the program's start to the banner's prompt on its pty, the game's and
// a minimal curses program's in turn (which goes first alternates): over ssh
// (no sound device looked for), without a sound server to be found, and with
// one (a private PulseAudio, where it is installed). Counters: the medians in
// milliseconds and the game's ratio to the curses program (the figure to keep
// near 1).
void BM_StartToFirstScreen(benchmark::State& state, Sound sound) {
  std::optional<bench::SoundServer> server;
  std::vector<std::string> env = {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"};
  switch (sound) {
    case Sound::OverSsh: env = program_env(); break;
    case Sound::NoServer:
      for (std::string& variable : bench::no_sound_server_env()) env.push_back(std::move(variable));
      break;
    case Sound::Server:
      if (!bench::start_sound_server(state, server)) return;
      break;
  }
  const auto time_start = [&](const char* program) -> std::optional<double> {
    const auto began = std::chrono::steady_clock::now();
    test::PtyProgram started{{program}, env};
    if (!started.read_until("Please press", 10s)) return std::nullopt;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
  };
  std::vector<double> game_ms;
  std::vector<double> curses_ms;
  bool game_first = true;
  for (auto _ : state) {
    std::optional<double> game;
    std::optional<double> curses;
    if (game_first) {
      game = time_start(DROVAK_GAME);
      curses = time_start(FIRST_SCREEN_REFERENCE);
    } else {
      curses = time_start(FIRST_SCREEN_REFERENCE);
      game = time_start(DROVAK_GAME);
    }
    game_first = !game_first;
    if (!game || !curses) {
      state.SkipWithError("no first screen");
      return;
    }
    game_ms.push_back(*game);
    curses_ms.push_back(*curses);
    state.SetIterationTime(*game / 1000);
  }
  state.counters["game_median_ms"] = median(game_ms);
  state.counters["curses_median_ms"] = median(curses_ms);
  state.counters["ratio"] = median(game_ms) / median(curses_ms);
}
BENCHMARK_CAPTURE(BM_StartToFirstScreen, over_ssh, Sound::OverSsh)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));
BENCHMARK_CAPTURE(BM_StartToFirstScreen, no_sound_server, Sound::NoServer)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));
BENCHMARK_CAPTURE(BM_StartToFirstScreen, sound_server, Sound::Server)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(bench::iterations(20));

}  // namespace
}  // namespace drovak
