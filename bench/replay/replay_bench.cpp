// What one replay costs: a whole game from the opening banner to the end of
// the closing, keys from a fixed file, events written to a stream that only
// counts them; and the screen snapshot that most events carry.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <ostream>
#include <streambuf>
#include <string>

#include "platform/headless/key_notation.h"
#include "programs/replay/json_trace.h"
#include "programs/replay/replay.h"

namespace drovak {
namespace {

// Counts what is written and keeps none of it.
class CountingBuffer final : public std::streambuf {
 public:
  std::size_t bytes = 0;
  std::size_t lines = 0;

 protected:
  // Block writes land here. Reporting all n characters as taken keeps the stream from entering a
  // failed state, so later output is still counted.
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    bytes += static_cast<std::size_t>(n);
    lines += static_cast<std::size_t>(std::count(s, s + n, '\n'));
    return n;
  }
  // No put area is ever set, so a character put singly comes here instead of to xsputn; a lone
  // '\n' adds one byte and one line.
  int_type overflow(int_type c) override {
    if (c != traits_type::eof()) {
      ++bytes;
      lines += c == '\n';
    }
    return c;
  }
};

// Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty string, not
// an error.
std::string whole_game_keys() {
  std::ifstream file(DROVAK_BENCH_KEYS, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void BM_WholeReplay(benchmark::State& state) {
  const ParsedKeys keys = parse_key_notation(whole_game_keys());
  if (keys.error || keys.keys.empty()) {
    state.SkipWithError("cannot read the whole-game keys file");
    return;
  }
  ReplayOptions options;
  options.seed = 4;
  options.data_dir = DROVAK_BENCH_PICTURES;
  CountingBuffer counter;
  std::ostream out(&counter);
  for (auto _ : state) {
    // Reset on each pass, so that after the loop the counts are those of the last replay alone.
    counter.bytes = counter.lines = 0;
    run_replay(options, keys.keys, out);
  }
  // Counts newlines, so it equals the number of events only while each takes exactly one line.
  state.counters["events"] = static_cast<double>(counter.lines);
  state.counters["json_bytes"] = static_cast<double>(counter.bytes);
  state.counters["keys"] = static_cast<double>(keys.keys.size());
  // The counter holds one replay's bytes, hence the multiplication.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * counter.bytes));
}
BENCHMARK(BM_WholeReplay)->Unit(benchmark::kMillisecond);

void BM_SnapshotEvent(benchmark::State& state) {
  CellGrid cells{};
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Both values wrap at 256: cell 37 gets 259 - 256 = 3 as its first.
    cells[i] = Cell{static_cast<std::uint8_t>(i * 7), static_cast<std::uint8_t>(i)};
  }
  const ScreenView view{cells, 24, 10, CursorShape::Underline};
  CountingBuffer counter;
  std::ostream out(&counter);
  JsonTrace trace(out);
  for (auto _ : state) trace.input_started(InputKind::Line, view);
  // Never reset in the loop, the counter already totals all iterations.
  state.SetBytesProcessed(static_cast<std::int64_t>(counter.bytes));
}
BENCHMARK(BM_SnapshotEvent)->Unit(benchmark::kMicrosecond);

void BM_ParseKeys(benchmark::State& state) {
  const std::string text = whole_game_keys();
  // Keeps the compiler from dropping a parse whose result is unused.
  for (auto _ : state) benchmark::DoNotOptimize(parse_key_notation(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseKeys);

}  // namespace
}  // namespace drovak

BENCHMARK_MAIN();
