#include "tools/replay/replay.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>

#include "platform/headless/headless_display.h"
#include "platform/headless/key_notation.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/platform.h"
#include "tools/replay/json_trace.h"
#include "tools/replay/replay_wiring.h"

namespace drovak {
namespace {

std::optional<std::string> read_whole_file(const std::string& file, std::string& text) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return std::string(std::strerror(errno));
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) text.append(buffer, got);
  // fopen accepts a directory; the read is what fails.
  const int failure = std::ferror(stream) ? errno : 0;
  std::fclose(stream);
  if (failure != 0) return std::string(std::strerror(failure));
  return std::nullopt;
}

}  // namespace

LoadedKeys load_keys(const std::string& file, std::istream& standard_input) {
  std::string text;
  const bool from_stdin = file == "-";
  if (from_stdin) {
    text.assign(std::istreambuf_iterator<char>(standard_input), std::istreambuf_iterator<char>());
    if (standard_input.bad()) return {{}, "cannot read the keys from standard input"};
  } else if (const auto failure = read_whole_file(file, text)) {
    return {{}, "cannot read keys file '" + file + "': " + *failure};
  }

  ParsedKeys parsed = parse_key_notation(text);
  if (parsed.error) {
    const std::string where = from_stdin ? "standard input" : file;
    return {{},
            where + ":" + std::to_string(parsed.error->line) + ":" +
                std::to_string(parsed.error->column) + ": " + parsed.error->message};
  }
  return {std::move(parsed.keys), std::nullopt};
}

int run_replay(const ReplayOptions& options, std::vector<Key> keys, std::ostream& out) {
  ScriptedKeyboard keyboard(std::move(keys));
  VirtualClock clock(options.seed, options.time);
  HeadlessDisplay display;
  JsonTrace trace(out);
  const std::unique_ptr<Speaker> speaker = replay_speaker();
  const std::unique_ptr<Files> files = replay_files(options.data_dir);
  Platform platform{display, keyboard, clock, *speaker, *files, trace};

  run_replayed_program(platform);
  out.flush();
  return out ? 0 : kEventsNotWritten;
}

}  // namespace drovak
