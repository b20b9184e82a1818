// The sound card's figures, each beside its reference in the same run:
// - start to the first screen: the game on a pty without a sound server, with
//   one, with a device slow to open, and over ssh (no device looked for); a
//   minimal curses program for reference;
// - both tunes recorded as they are played, on a sound server (a private
//   PulseAudio with a null sink, recorded from its monitor) and on SDL's disk
//   driver, on an idle machine and while other processes keep every core busy:
//   the gaps and the length against the synthesis' own rendering of the same
//   entries, and the CPU and wake-ups of the whole process against the
//   synthesis alone.
// The server's benchmarks skip themselves where pulseaudio is not installed.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/music/music_notation.h"
#include "console/music/music_player.h"
#include "game/core/game_state.h"
#include "platform/audio/sound_card.h"
#include "platform/audio/tone_synth.h"
#include "platform/files/disk_files.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/terminal/real_clock.h"
#include "platform/waiter.h"
#include "game/screens/closing.h"
#include "game/screens/tunes.h"
#include "bench/music/sound_server.h"
#include "bench/smoke.h"
#include "tests/platform/terminal/pty_driver.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using bench::Child;
using bench::kRate;
using bench::on_path;
using bench::scratch_directory;
using bench::SoundServer;

// While it lives, asks the server now and then how far ahead of what is heard
// the game's stream is (what the stream holds and what the sink holds): a
// bell waits for the next buffer, then for that much.
class LatencyWatch {
 public:
  LatencyWatch() : thread_([this] { run(); }) {}
  ~LatencyWatch() {
    stop_ = true;
    thread_.join();
  }
  LatencyWatch(const LatencyWatch&) = delete;
  LatencyWatch& operator=(const LatencyWatch&) = delete;
  double max_ms() const { return max_us_ / 1000.0; }

 private:
  void run() {
    pthread_setname_np(pthread_self(), "bench-latency");
    while (!stop_) {
      std::this_thread::sleep_for(500ms);
      std::FILE* pactl = popen("pactl list sink-inputs 2>/dev/null", "r");
      if (pactl == nullptr) continue;
      char line[512];
      double sum = 0;
      while (std::fgets(line, sizeof line, pactl) != nullptr) {
        double us = 0;
        if (std::sscanf(line, " Buffer Latency: %lf usec", &us) == 1 ||
            std::sscanf(line, " Sink Latency: %lf usec", &us) == 1) {
          sum += us;
        }
      }
      pclose(pactl);
      max_us_ = std::max(max_us_.load(), sum);
    }
  }

  std::atomic<bool> stop_{false};
  std::atomic<double> max_us_{0};
  std::thread thread_;
};

// Other processes keeping every core busy while they live.
class MachineLoad {
 public:
  explicit MachineLoad(unsigned processes) {
    for (unsigned i = 0; i < processes; ++i) {
      const pid_t pid = fork();
      if (pid == 0) {
        volatile unsigned long spin = 0;
        for (;;) spin = spin + 1;
      }
      if (pid > 0) pids_.push_back(pid);
    }
  }
  ~MachineLoad() {
    for (pid_t pid : pids_) kill(pid, SIGKILL);
    for (pid_t pid : pids_) waitpid(pid, nullptr, 0);
  }
  MachineLoad(const MachineLoad&) = delete;
  MachineLoad& operator=(const MachineLoad&) = delete;

 private:
  std::vector<pid_t> pids_;
};

std::vector<float> read_pcm(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<float> pcm;
  float sample = 0;
  while (in.read(reinterpret_cast<char*>(&sample), sizeof sample)) pcm.push_back(sample);
  return pcm;
}

// Keeps the entries the game queued, text by text.
class EntryTrace final : public Trace {
 public:
  void music_played(std::string_view, MusicMode, std::span<const SoundEntry> entries) override {
    queued.insert(queued.end(), entries.begin(), entries.end());
  }
  std::vector<SoundEntry> queued;
};

class ListSource final : public SoundSource {
 public:
  explicit ListSource(const std::vector<SoundEntry>& entries) : entries_(entries) {}
  std::optional<SoundEntry> next_entry() override {
    if (next_ == entries_.size()) return std::nullopt;
    return entries_[next_++];
  }
  void entry_progress(std::uint32_t) override {}
  void drop_all() override {}
  void wait_until_played() override {}
  bool done() const { return next_ == entries_.size(); }

 private:
  const std::vector<SoundEntry>& entries_;
  std::size_t next_ = 0;
};

// The synthesis alone: the entries rendered back to back in device buffers.
struct Rendered {
  std::vector<float> pcm;
  double cpu_s = 0;
};
Rendered render_alone(const std::vector<SoundEntry>& entries) {
  ListSource source(entries);
  ToneSynth synth(kRate);
  std::vector<float> buffer(1024);
  Rendered out;
  const auto began = std::clock();
  while (!source.done() || !synth.idle()) {
    synth.render(buffer, &source);
    out.pcm.insert(out.pcm.end(), buffer.begin(), buffer.end());
  }
  for (int i = 0; i < 10; ++i) {  // the fade and the filters' tail
    synth.render(buffer, &source);
    out.pcm.insert(out.pcm.end(), buffer.begin(), buffer.end());
  }
  out.cpu_s = static_cast<double>(std::clock() - began) / CLOCKS_PER_SEC;
  return out;
}

// The sound in a recording: from the first to the last sample above -40 dBFS,
// and the silences within (at least 1 ms below -60 dBFS).
struct Shape {
  std::size_t first = 0;
  std::size_t last = 0;
  std::vector<std::size_t> silences;  // their lengths in samples, in order
};
Shape shape_of(const std::vector<float>& pcm) {
  Shape shape;
  shape.first = pcm.size();
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (std::fabs(pcm[i]) > 0.01F) {
      shape.first = std::min(shape.first, i);
      shape.last = i;
    }
  }
  std::size_t quiet = 0;
  for (std::size_t i = shape.first; i <= shape.last && i < pcm.size(); ++i) {
    if (std::fabs(pcm[i]) < 0.001F) {
      ++quiet;
      continue;
    }
    if (quiet >= kRate / 1000) shape.silences.push_back(quiet);
    quiet = 0;
  }
  return shape;
}

// Where a recording parts from the synthesis: the time into the tune, and how
// much later (silence inserted) or earlier (sound lost) it goes on.
struct Parting {
  double at_s = 0;
  double shift_ms = 0;
};

struct Comparison {
  std::vector<Parting> partings;
  double gaps = 0;              // places where the recording leaves the synthesis' sound
  double extra_silence_ms = 0;  // silence beyond the synthesis' own
  double length_error_ms = 0;   // the recording's sound against the synthesis'
};

constexpr float kSameSample = 1e-4F;

// How many samples of the recording from `at` agree with the reference from
// `ref_at`, up to `limit`.
std::size_t agreeing(const std::vector<float>& got, std::size_t at, const std::vector<float>& want, std::size_t ref_at,
                     std::size_t limit) {
  std::size_t n = 0;
  while (n < limit && at + n < got.size() && ref_at + n < want.size() &&
         std::fabs(got[at + n] - want[ref_at + n]) <= kSameSample) {
    ++n;
  }
  return n;
}

// Walks the recording against the synthesis' rendering, sample by sample from
// the first sound on: each place where they part is a gap (silence inserted,
// or sound lost), after which they are lined up again at the offset where they
// agree the longest (within a note a period's shift agrees for a while too).
std::vector<Parting> find_gaps(const std::vector<float>& got, std::size_t got_first, const std::vector<float>& want,
                               const Shape& want_shape) {
  constexpr std::ptrdiff_t kSearch = kRate / 10;  // look 100 ms either way
  constexpr std::size_t kEnough = kRate;          // a second of agreement
  std::vector<Parting> gaps;
  std::ptrdiff_t offset = static_cast<std::ptrdiff_t>(got_first) - static_cast<std::ptrdiff_t>(want_shape.first);
  for (std::size_t r = want_shape.first; r <= want_shape.last;) {
    const std::ptrdiff_t g = static_cast<std::ptrdiff_t>(r) + offset;
    if (g >= 0 && static_cast<std::size_t>(g) < got.size() &&
        std::fabs(got[static_cast<std::size_t>(g)] - want[r]) <= kSameSample) {
      ++r;
      continue;
    }
    gaps.push_back({static_cast<double>(r - want_shape.first) / kRate, 0});
    std::size_t resume = r;
    while (resume <= want_shape.last && std::fabs(want[resume]) < 0.01F) ++resume;
    const std::size_t limit = std::min(kEnough, want_shape.last + 1 - std::min(resume, want_shape.last));
    std::size_t best = 0;
    const std::ptrdiff_t was = offset;
    for (std::ptrdiff_t candidate = was - kSearch; candidate <= was + kSearch; ++candidate) {
      const std::ptrdiff_t at = static_cast<std::ptrdiff_t>(resume) + candidate;
      if (at < 0) continue;
      const std::size_t n = agreeing(got, static_cast<std::size_t>(at), want, resume, limit);
      if (n > best) {
        best = n;
        offset = candidate;
      }
    }
    if (best < kRate / 200) return gaps;  // they never agree again
    gaps.back().shift_ms = 1000.0 * static_cast<double>(offset - was) / kRate;
    r = resume + best;
  }
  return gaps;
}

Comparison compare(const std::vector<float>& recording, const std::vector<float>& reference) {
  const Shape got = shape_of(recording);
  const Shape want = shape_of(reference);
  Comparison c;
  if (got.first >= got.last) {
    c.gaps = 1;
    c.length_error_ms = -1000.0 * static_cast<double>(want.last - want.first) / kRate;
    return c;
  }
  const auto total = [](const Shape& s) {
    std::size_t n = 0;
    for (std::size_t q : s.silences) n += q;
    return static_cast<double>(n);
  };
  c.extra_silence_ms = 1000.0 * (total(got) - total(want)) / kRate;
  c.length_error_ms =
      1000.0 * (static_cast<double>(got.last - got.first) - static_cast<double>(want.last - want.first)) / kRate;
  c.partings = find_gaps(recording, got.first, reference, want);
  c.gaps = static_cast<double>(c.partings.size());
  return c;
}

// CPU time of the whole process and the wake-ups of all its threads.
struct Usage {
  double cpu_s = 0;
  double switches = 0;
  std::chrono::steady_clock::time_point at;
};
// The benchmark's own threads are named so, and left out of what the game uses.
constexpr std::string_view kBenchThreadPrefix = "bench-";

// CPU time and wake-ups of the process's threads, the benchmark's own left out
// (the sound server's latency is asked for by starting a program, which costs).
Usage usage_now() {
  Usage u;
  const double tick_s = 1.0 / static_cast<double>(sysconf(_SC_CLK_TCK));
  for (const auto& task : fs::directory_iterator("/proc/self/task")) {
    std::string comm;
    std::getline(std::ifstream(task.path() / "comm"), comm);
    if (comm.rfind(kBenchThreadPrefix, 0) == 0) continue;
    std::string stat;
    std::getline(std::ifstream(task.path() / "stat"), stat);
    // After the name in parentheses: state is field 3, utime and stime 14 and 15.
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int number = 3; number <= 15 && fields >> field; ++number) {
      if (number >= 14) ticks += std::stod(field);
    }
    u.cpu_s += ticks * tick_s;
    std::ifstream status(task.path() / "status");
    std::string line;
    while (std::getline(status, line)) {
      // Times a thread went to sleep and was woken; not preemptions by the load.
      if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
        u.switches += std::stod(line.substr(line.find(':') + 1));
      }
    }
  }
  u.at = std::chrono::steady_clock::now();
  return u;
}

enum class Tune { Theme, Closing };

// Plays a tune on the sound card as the game does: the theme's texts in the
// foreground; the closing as the closing screens play it, its final pause
// included, then the program's end silences the speaker.
struct Played {
  std::vector<SoundEntry> entries;
  double seconds = 0;
  double cpu_percent = 0;
  double wakeups_per_s = 0;
  bool on_card = false;
};
Played play(Tune tune, const std::function<void()>& before_playing) {
  Played played;
  auto speaker = open_sound_speaker();
  if (!speaker) return played;
  played.on_card = true;
  // In the game the device has long been open when a tune begins: its stream
  // settles first (the server's latency adjusts as a stream joins).
  std::this_thread::sleep_for(500ms);
  before_playing();
  HeadlessDisplay display;
  ScriptedKeyboard keyboard({Key::named(KeyName::Enter)});
  ThreadWaiter waiter;  // the game thread's one wait, with no terminal to follow
  RealClock clock{waiter};
  DiskFiles files{DROVAK_DATA_DIR};
  EntryTrace trace;
  Platform platform{display, keyboard, clock, *speaker, files, trace};
  Console console(platform);
  {
    MusicPlayer music(console);
    const Usage before = usage_now();
    if (tune == Tune::Theme) {
      for (const auto text : kThemeTune) music.play_music(text);
    } else {
      run_closing(console, music);
    }
    music.stop();
    const Usage after = usage_now();
    played.seconds = std::chrono::duration<double>(after.at - before.at).count();
    played.cpu_percent = 100.0 * (after.cpu_s - before.cpu_s) / played.seconds;
    played.wakeups_per_s = (after.switches - before.switches) / played.seconds;
  }
  speaker.reset();
  played.entries = std::move(trace.queued);
  return played;
}

enum class Output { Server, Disk };

// One recording of a tune; the counters say how it compares with the synthesis.
void BM_RecordedTune(benchmark::State& state, Output output, Tune tune) {
  const bool loaded = state.range(0) != 0;
  const fs::path file = scratch_directory() / "recording.raw";
  std::optional<SoundServer> server;
  if (output == Output::Server) {
    server.emplace();
    if (!server->running()) {
      state.SkipWithError("no sound server: apt-get install pulseaudio pulseaudio-utils");
      return;
    }
    unsetenv("SDL_AUDIODRIVER");
  } else {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
  }
  for (auto _ : state) {
    std::unique_ptr<Child> recorder;
    std::optional<MachineLoad> load;
    std::optional<LatencyWatch> latency;
    const Played played = play(tune, [&] {
      if (server) recorder = server->record(file);
      if (loaded) load.emplace(std::thread::hardware_concurrency());
      if (server) latency.emplace();
    });
    const double held_ms = latency ? latency->max_ms() : 0;
    latency.reset();
    load.reset();
    if (recorder) {
      std::this_thread::sleep_for(300ms);
      recorder->stop();
    }
    if (!played.on_card) {
      state.SkipWithError("no sound device opened");
      break;
    }
    const Rendered reference = render_alone(played.entries);
    const std::vector<float> recorded = read_pcm(file);
    if (const char* keep = std::getenv("DROVAK_BENCH_KEEP_RECORDINGS")) {
      // For a closer look: the recording and the synthesis' own, as raw floats.
      const std::string name = std::string(output == Output::Server ? "server" : "disk") +
                               (tune == Tune::Theme ? "-theme" : "-closing") + (loaded ? "-loaded" : "-idle");
      fs::copy_file(file, fs::path(keep) / (name + ".raw"), fs::copy_options::overwrite_existing);
      std::ofstream(fs::path(keep) / (name + ".reference.raw"), std::ios::binary)
          .write(reinterpret_cast<const char*>(reference.pcm.data()),
                 static_cast<std::streamsize>(reference.pcm.size() * sizeof(float)));
    }
    const Comparison c = compare(recorded, reference.pcm);
    if (std::getenv("DROVAK_BENCH_KEEP_RECORDINGS") != nullptr) {
      for (const Parting& p : c.partings) {
        std::fprintf(stderr, "gap at %.3f s: %+.2f ms\n", p.at_s, p.shift_ms);
      }
    }
    const double sound_s = static_cast<double>(reference.pcm.size()) / kRate;
    state.SetIterationTime(played.seconds);
    state.counters["gaps"] = c.gaps;
    state.counters["extra_silence_ms"] = c.extra_silence_ms;
    state.counters["length_error_ms"] = c.length_error_ms;
    state.counters["cpu_percent"] = played.cpu_percent;
    state.counters["wakeups_per_s"] = played.wakeups_per_s;
    state.counters["ref_synth_cpu_percent"] = 100.0 * reference.cpu_s / sound_s;
    if (server) state.counters["server_held_max_ms"] = held_ms;
  }
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
  fs::remove(file);
}
BENCHMARK_CAPTURE(BM_RecordedTune, theme_on_server, Output::Server, Tune::Theme)
    ->ArgName("loaded")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RecordedTune, closing_on_server, Output::Server, Tune::Closing)
    ->ArgName("loaded")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RecordedTune, theme_on_disk, Output::Disk, Tune::Theme)
    ->ArgName("loaded")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RecordedTune, closing_on_disk, Output::Disk, Tune::Closing)
    ->ArgName("loaded")
    ->Arg(1)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// Follows a recording file as the recorder writes it: when each of its
// samples had arrived. The recorder writes within its own latency (20 ms) of
// hearing a sample, so a time read here is at most that much after the sound.
class GrowthWatch {
 public:
  explicit GrowthWatch(fs::path file) : file_(std::move(file)), thread_([this] { run(); }) {}
  ~GrowthWatch() { stop(); }
  GrowthWatch(const GrowthWatch&) = delete;
  GrowthWatch& operator=(const GrowthWatch&) = delete;
  void stop() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
  }
  // When the sample at `index` had been written; nothing if it never was.
  std::optional<std::chrono::steady_clock::time_point> written_by(std::size_t index) const {
    const std::uintmax_t needed = (index + 1) * sizeof(float);
    for (const auto& [at, size] : growth_) {
      if (size >= needed) return at;
    }
    return std::nullopt;
  }

 private:
  void run() {
    pthread_setname_np(pthread_self(), "bench-growth");
    std::uintmax_t last = 0;
    while (!stop_) {
      std::error_code error;
      const std::uintmax_t size = fs::file_size(file_, error);
      if (!error && size != last) {
        growth_.emplace_back(std::chrono::steady_clock::now(), size);
        last = size;
      }
      std::this_thread::sleep_for(200us);
    }
  }

  fs::path file_;
  std::vector<std::pair<std::chrono::steady_clock::time_point, std::uintmax_t>> growth_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Where each sound in a recording begins: the first sample above -40 dBFS
// after at least `quiet` of silence.
std::vector<std::size_t> sound_onsets(const std::vector<float>& pcm, std::size_t quiet) {
  std::vector<std::size_t> onsets;
  std::size_t silent_run = quiet;
  for (std::size_t i = 0; i < pcm.size(); ++i) {
    if (std::fabs(pcm[i]) <= 0.01F) {
      ++silent_run;
      continue;
    }
    if (silent_run >= quiet) onsets.push_back(i);
    silent_run = 0;
  }
  return onsets;
}

enum class BellMoment { AfterQuiet, JustAfterASound };

// How late the bell is heard on a sound server: rung after a quiet moment
// (the device has run dry), and rung just after a sound has ended (the bell
// waits behind what the device still holds: at most a buffer of silence). Each bell's lateness is
// from the call to its first sample's arrival in the recording, the
// recorder's own latency included, so the figures are upper bounds. Also the
// CPU the sound card costs while the game waits at a prompt.
void BM_BellOnServer(benchmark::State& state, BellMoment moment) {
  SoundServer server;
  if (!server.running()) {
    state.SkipWithError("no sound server: apt-get install pulseaudio pulseaudio-utils");
    return;
  }
  unsetenv("SDL_AUDIODRIVER");
  const fs::path file = scratch_directory() / "bells.raw";
  for (auto _ : state) {
    auto speaker = open_sound_speaker();
    if (!speaker) {
      state.SkipWithError("no sound device opened");
      break;
    }
    std::this_thread::sleep_for(500ms);  // the stream settles, then runs dry
    const Usage quiet_before = usage_now();
    std::this_thread::sleep_for(2s);
    const Usage quiet_after = usage_now();
    auto recorder = server.record(file);
    GrowthWatch growth(file);
    constexpr int kBells = 10;
    std::vector<std::chrono::steady_clock::time_point> rung;
    std::vector<double> call_ms;
    for (int i = 0; i < kBells; ++i) {
      // Away from any rhythm of the device's buffers.
      std::this_thread::sleep_for(std::chrono::milliseconds(700 + 37 * i));
      if (moment == BellMoment::JustAfterASound) {
        // A bell of 146 ms, and the next rung from 5 to 68 ms after it has
        // ended: the worst comes just as it ends, the device still to play
        // the rest of the last buffer it was given, silent but for the bell.
        speaker->bell();
        std::this_thread::sleep_for(146ms + std::chrono::milliseconds(5 + 7 * i));
      }
      const auto before = std::chrono::steady_clock::now();
      speaker->bell();
      rung.push_back(before);
      call_ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before).count());
    }
    std::this_thread::sleep_for(500ms);
    growth.stop();
    recorder->stop();
    speaker.reset();
    const std::vector<float> pcm = read_pcm(file);
    std::vector<std::size_t> onsets = sound_onsets(pcm, kRate / 2);
    if (moment == BellMoment::JustAfterASound) {
      // Each pair is one sound; the second bell begins where the first ends
      // or after it, the first of the pair's onset being the first bell's.
      std::vector<std::size_t> seconds;
      const std::vector<std::size_t> all = sound_onsets(pcm, kRate / 200);  // 5 ms of quiet
      for (const std::size_t first : onsets) {
        const auto next = std::upper_bound(all.begin(), all.end(), first);
        if (next != all.end()) seconds.push_back(*next);
      }
      onsets = seconds;
    }
    if (onsets.size() != rung.size()) {
      state.SkipWithError(
          ("heard " + std::to_string(onsets.size()) + " bells of " + std::to_string(rung.size())).c_str());
      break;
    }
    std::vector<double> late_ms;
    for (std::size_t i = 0; i < rung.size(); ++i) {
      const auto heard = growth.written_by(onsets[i]);
      if (heard) late_ms.push_back(std::chrono::duration<double, std::milli>(*heard - rung[i]).count());
    }
    if (late_ms.empty()) {
      state.SkipWithError("the recording's growth was not followed");
      break;
    }
    std::sort(late_ms.begin(), late_ms.end());
    state.SetIterationTime(1);
    state.counters["bell_late_median_ms"] = late_ms[late_ms.size() / 2];
    state.counters["bell_late_max_ms"] = late_ms.back();
    state.counters["bell_call_max_ms"] = *std::max_element(call_ms.begin(), call_ms.end());
    state.counters["ref_bell_late_allowed_ms"] = 50;
    const double quiet_s = std::chrono::duration<double>(quiet_after.at - quiet_before.at).count();
    state.counters["cpu_percent_at_a_prompt"] = 100.0 * (quiet_after.cpu_s - quiet_before.cpu_s) / quiet_s;
    state.counters["wakeups_per_s_at_a_prompt"] = (quiet_after.switches - quiet_before.switches) / quiet_s;
  }
  fs::remove(file);
}
BENCHMARK_CAPTURE(BM_BellOnServer, after_quiet, BellMoment::AfterQuiet)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_BellOnServer, just_after_a_sound, BellMoment::JustAfterASound)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kSecond);

// The gap finder's own check, on the synthesis' rendering of the theme: as
// it is (no gap), with a dropout of 2.7 ms of silence inserted in a note, and
// with 5 ms of a note lost.
void BM_GapFinderOnKnownFaults(benchmark::State& state) {
  MusicSettings settings;
  std::vector<SoundEntry> theme;
  for (const auto text : kThemeTune) {
    const auto entries = read_music(text, settings);
    if (entries) theme.insert(theme.end(), entries->begin(), entries->end());
  }
  const std::vector<float> reference = render_alone(theme).pcm;
  // Somewhere in the middle of a sounding stretch.
  std::size_t middle = reference.size() / 2;
  while (std::fabs(reference[middle]) < 0.05F) ++middle;
  std::vector<float> dropout = reference;
  dropout.insert(dropout.begin() + static_cast<std::ptrdiff_t>(middle), kRate * 27 / 10000, 0.0F);
  std::vector<float> lost = reference;
  lost.erase(lost.begin() + static_cast<std::ptrdiff_t>(middle),
             lost.begin() + static_cast<std::ptrdiff_t>(middle + kRate / 200));
  Comparison as_is, with_dropout, with_loss;
  for (auto _ : state) {
    as_is = compare(reference, reference);
    with_dropout = compare(dropout, reference);
    with_loss = compare(lost, reference);
  }
  state.counters["gaps_none"] = as_is.gaps;
  state.counters["gaps_one_dropout"] = with_dropout.gaps;
  state.counters["gaps_one_loss"] = with_loss.gaps;
  state.counters["loss_length_error_ms"] = with_loss.length_error_ms;
}
BENCHMARK(BM_GapFinderOnKnownFaults)->Iterations(1)->Unit(benchmark::kMillisecond);

// A device that takes long to open: the disk driver writing into a fifo that
// is opened for reading only after a while, then read (and listened to) to
// the end.
class SlowDevice {
 public:
  explicit SlowDevice(std::chrono::milliseconds delay) : fifo_(scratch_directory() / "slow.fifo") {
    fs::remove(fifo_);
    mkfifo(fifo_.c_str(), 0600);
    reader_ = std::thread([this, delay] {
      std::this_thread::sleep_for(delay);
      // Without blocking: the game's open returns once a reader has it open.
      const int fd = open(fifo_.c_str(), O_RDONLY | O_NONBLOCK);
      float buffer[1024];
      while (!stop_) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0) {
          std::this_thread::sleep_for(5ms);
          continue;
        }
        for (ssize_t i = 0; i < n / static_cast<ssize_t>(sizeof(float)); ++i) {
          if (std::fabs(buffer[i]) > 0.01F) heard_ = true;
        }
      }
      close(fd);
    });
  }
  ~SlowDevice() {
    stop_ = true;
    reader_.join();
    fs::remove(fifo_);
  }
  const fs::path& path() const { return fifo_; }
  bool heard() const { return heard_; }

 private:
  fs::path fifo_;
  std::atomic<bool> heard_{false};
  std::atomic<bool> stop_{false};
  std::thread reader_;
};

std::vector<std::string> terminal_env() { return {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8"}; }

enum class Start { Reference, OverSsh, NoServer, Server, SlowDevice };

// From the program's start to the banner's prompt on its pty. With a device,
// the opening bell is listened for too: it may wait for the device, never be lost.
void BM_StartToFirstScreen(benchmark::State& state, Start start) {
  std::optional<SoundServer> server;
  std::vector<std::string> env = terminal_env();
  std::string program = DROVAK_GAME;
  std::string marker = "Please press";
  switch (start) {
    case Start::Reference: program = FIRST_SCREEN_REFERENCE; break;
    case Start::OverSsh: env.push_back("SSH_CONNECTION=bench 1 bench 2"); break;
    case Start::NoServer:
      for (std::string& variable : bench::no_sound_server_env()) env.push_back(std::move(variable));
      break;
    case Start::Server:
      if (!bench::start_sound_server(state, server)) return;
      break;
    case Start::SlowDevice: break;
  }
  int bells = 0;
  std::vector<double> times_ms;
  for (auto _ : state) {
    std::optional<SlowDevice> slow;
    std::vector<std::string> run_env = env;
    if (start == Start::SlowDevice) {
      slow.emplace(300ms);
      run_env.push_back("SDL_AUDIODRIVER=disk");
      run_env.push_back("SDL_DISKAUDIOFILE=" + slow->path().string());
    }
    const auto began = std::chrono::steady_clock::now();
    test::PtyProgram game{{program}, run_env};
    if (!game.read_until(marker, 10s)) {
      state.SkipWithError("no first screen");
      break;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    state.SetIterationTime(seconds);
    times_ms.push_back(seconds * 1000);
    if (slow) {
      game.drain(700ms);  // the device opens after 300 ms; the bell follows
      bells += slow->heard() ? 1 : 0;
    }
  }
  if (!times_ms.empty()) {
    std::sort(times_ms.begin(), times_ms.end());
    state.counters["median_ms"] = times_ms[times_ms.size() / 2];
  }
  if (start == Start::SlowDevice) {
    state.counters["bell_heard_of_runs"] = static_cast<double>(bells) / static_cast<double>(state.iterations());
  }
}
BENCHMARK_CAPTURE(BM_StartToFirstScreen, reference_minimal_curses, Start::Reference)
    ->Iterations(bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstScreen, over_ssh, Start::OverSsh)
    ->Iterations(bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstScreen, no_sound_server, Start::NoServer)
    ->Iterations(bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstScreen, sound_server, Start::Server)
    ->Iterations(bench::iterations(20))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_StartToFirstScreen, device_300ms_to_open, Start::SlowDevice)
    ->Iterations(bench::iterations(5))
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace drovak
