#include "tools/replay/replay.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/audio/speakers.h"
#include "platform/files/disk_files.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/key_notation.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/platform.h"
#include "screens/program.h"
#include "tools/replay/json_trace.h"

namespace drovak {
namespace {

// A whole game takes a few kilobytes of keys; an endless source (a device, a
// pipe that never ends) is refused instead of filling the memory.
constexpr std::size_t kMostKeyBytes = std::size_t{64} << 20;

// Reads the whole stream; the reason when it cannot be read.
std::optional<std::string> read_whole_stream(std::FILE* stream, std::string& text) {
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    text.append(buffer, got);
    if (text.size() > kMostKeyBytes) return std::string("more than 64 MiB of keys");
  }
  if (std::ferror(stream)) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::optional<std::string> read_whole_file(const std::string& file, std::string& text) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return std::string(std::strerror(errno));
  // fopen accepts a directory; the read is what fails.
  auto failure = read_whole_stream(stream, text);
  std::fclose(stream);
  return failure;
}

// The pictures of --data DIR alone, or the game's usual lookup.
std::unique_ptr<Files> picture_files(const std::optional<std::string>& data_dir) {
  if (data_dir) return std::make_unique<DirectoryFiles>(*data_dir);
  return std::make_unique<DiskFiles>();
}

}  // namespace

std::optional<std::string> data_dir_problem(const std::string& directory) {
  struct stat status {};
  const char* reason = nullptr;
  if (::stat(directory.c_str(), &status) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISDIR(status.st_mode)) {
    reason = std::strerror(ENOTDIR);
  } else {
    return std::nullopt;
  }
  return "cannot look up the pictures in --data '" + printable_path(directory) + "': " + reason;
}

LoadedRecord load_record(const std::string& file) {
  std::string text;
  const std::string shown = printable_path(file);
  if (const auto failure = read_whole_file(file, text)) {
    return {{}, "cannot read record '" + shown + "': " + *failure, std::nullopt};
  }
  ParsedRecord parsed = parse_record(text);
  if (parsed.error) {
    std::string where = shown + ":" + std::to_string(parsed.error->line) + ":";
    if (parsed.error->column > 0) where += std::to_string(parsed.error->column) + ":";
    return {{}, where + " " + parsed.error->message, std::nullopt};
  }
  std::optional<std::string> notice;
  if (parsed.cut_line) {
    notice = shown + ":" + std::to_string(*parsed.cut_line) +
             ": the record is cut short inside its last line, which is left out; replayed up to line " +
             std::to_string(*parsed.cut_line - 1);
  }
  return {std::move(parsed.record), std::nullopt, std::move(notice)};
}

LoadedKeys load_keys(const std::string& file) {
  std::string text;
  const bool from_stdin = file == "-";
  if (from_stdin) {
    if (const auto failure = read_whole_stream(stdin, text)) {
      return {{}, "cannot read the keys from standard input: " + *failure};
    }
  } else if (const auto failure = read_whole_file(file, text)) {
    return {{}, "cannot read keys file '" + printable_path(file) + "': " + *failure};
  }

  ParsedKeys parsed = parse_key_notation(text);
  if (parsed.error) {
    const std::string where = from_stdin ? "standard input" : printable_path(file);
    return {{},
            where + ":" + std::to_string(parsed.error->line) + ":" +
                std::to_string(parsed.error->column) + ": " + parsed.error->message};
  }
  return {std::move(parsed.keys), std::nullopt};
}

namespace {

int run(const ReplayOptions& options, std::vector<Key> keys, VirtualClock& clock, std::ostream& out) {
  ScriptedKeyboard keyboard(std::move(keys));
  HeadlessDisplay display;
  JsonTrace trace(out);
  // The music's entries are taken at once and sound nothing.
  const std::unique_ptr<Speaker> speaker = make_headless_speaker();
  const std::unique_ptr<Files> files = picture_files(options.data_dir);
  Platform platform{display, keyboard, clock, *speaker, *files, trace};

  // The program reports its own end, except at the end of the keys, where the
  // console has already written the "eof" event; its exit status is in "end".
  run_program(platform);
  out.flush();
  return out ? 0 : kEventsNotWritten;
}

}  // namespace

int run_replay(const ReplayOptions& options, std::vector<Key> keys, std::ostream& out) {
  VirtualClock clock(options.seed, options.time);
  return run(options, std::move(keys), clock, out);
}

int run_replay(const ReplayOptions& options, GameRecord record, std::ostream& out) {
  // A record without a seed is of a game that ended before it read one.
  VirtualClock clock(record.seed.value_or(0), std::move(record.times));
  return run(options, std::move(record.keys), clock, out);
}

}  // namespace drovak
