// What drovak-replay's memory grows with: its peak resident size for a keys
// file and for a record of a thousand lines and of a million, each a game
// that ends at once so that the cost is the reading, not the play. A replay
// that streams its input peaks the same for both sizes.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The lines after the ones that end the game: keys the game never reads.
constexpr std::string_view kEndingKeys = "\nn\nend\n\n";

std::filesystem::path bench_file(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("drovak-bench-" + std::to_string(::getpid()) + "-" + name);
}

// A keys file, or a record of the same game (seed 4), with `lines` more lines.
std::filesystem::path write_input(bool record, std::int64_t lines) {
  const std::filesystem::path path = bench_file((record ? "record-" : "keys-") + std::to_string(lines));
  std::ofstream out(path, std::ios::binary);
  if (record) {
    out << "drovak record 1\nkeys {Enter}\nseed 4\nkeys n{Enter}\nkeys end{Enter}\nkeys {Enter}\n";
    for (std::int64_t i = 0; i < lines; ++i) out << "keys walk{Enter}\n";
  } else {
    out << kEndingKeys;
    for (std::int64_t i = 0; i < lines; ++i) out << "walk\n";
  }
  return path;
}

// Runs drovak-replay on the file, its output thrown away; its peak resident
// size in KiB, or -1 when it could not run or failed.
long peak_kib(const std::vector<std::string>& arguments) {
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || ::wait4(child, &status, 0, &usage) != child) return -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return usage.ru_maxrss;
}

void replay_memory(benchmark::State& state, bool record) {
  const std::int64_t lines = state.range(0);
  const std::filesystem::path input = write_input(record, lines);
  const std::vector<std::string> arguments = {DROVAK_REPLAY, record ? "--from" : "--keys", input.string(), "--data",
                                              DROVAK_BENCH_PICTURES};
  long peak = 0;
  for (auto _ : state) {
    peak = peak_kib(arguments);
    if (peak < 0) {
      state.SkipWithError("drovak-replay did not run to its end");
      break;
    }
  }
  state.counters["input_KiB"] = static_cast<double>(std::filesystem::file_size(input)) / 1024.0;
  state.counters["peak_RSS_KiB"] = static_cast<double>(peak);
  std::filesystem::remove(input);
}

void BM_ReplayMemoryKeysFile(benchmark::State& state) { replay_memory(state, false); }
void BM_ReplayMemoryRecord(benchmark::State& state) { replay_memory(state, true); }
BENCHMARK(BM_ReplayMemoryKeysFile)->Arg(1000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReplayMemoryRecord)->Arg(1000)->Arg(1000000)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
