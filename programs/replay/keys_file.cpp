#include "programs/replay/keys_file.h"

#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "platform/headless/key_notation.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/printable.h"
#include "platform/read_whole.h"

namespace drovak {
namespace {

// One line with its line end, if it has one, into `line`: false at the end
// of the file or when it cannot be read (errno tells which: 0 at the end).
// A line is read no further than kMostReadBytes and one byte, so that a file
// of one endless line (a sparse file) is refused without being held.
bool next_line(std::FILE* file, std::string& line) {
  line.clear();
  errno = 0;
  for (int c = 0; (c = getc_unlocked(file)) != EOF;) {
    line.push_back(static_cast<char>(c));
    if (c == '\n' || line.size() > kMostReadBytes) return true;
  }
  return !line.empty() && std::ferror(file) == 0;
}

}  // namespace

OpenedKeys open_keys_file(const std::string& path) {
  const std::string shown = printable_path(path);
  const std::string unreadable = "cannot read keys file '" + shown + "'";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return {nullptr, unreadable + ": " + std::strerror(errno)};
  struct stat status {};
  if (::fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode)) {
    LoadedKeys loaded = load_keys(file, shown, unreadable);
    std::fclose(file);
    if (loaded.error) return {nullptr, std::move(*loaded.error)};
    return {std::make_unique<ScriptedKeyboard>(std::move(loaded.keys)), {}};
  }
  std::unique_ptr<KeysFile> keys(new KeysFile(file));
  int number = 0;
  while (next_line(file, keys->line_)) {
    ++number;
    if (keys->line_.size() > kMostReadBytes) return {nullptr, unreadable + ": a line of more than 64 MiB"};
    const ParsedKeys parsed = parse_key_notation(keys->line_);
    if (parsed.error) {
      return {nullptr, shown + ":" + std::to_string(number) + ":" + std::to_string(parsed.error->column) + ": " +
                           parsed.error->message};
    }
  }
  if (errno != 0 || std::ferror(file)) return {nullptr, unreadable + ": " + std::strerror(errno != 0 ? errno : EIO)};
  std::rewind(file);
  return {std::move(keys), {}};
}

LoadedKeys load_keys(std::FILE* stream, std::string_view where, std::string_view unreadable) {
  std::string text;
  if (const auto failure = read_whole_stream(stream, text)) return {{}, std::string(unreadable) + ": " + *failure};
  ParsedKeys parsed = parse_key_notation(text);
  if (parsed.error) {
    return {{},
            std::string(where) + ":" + std::to_string(parsed.error->line) + ":" + std::to_string(parsed.error->column) +
                ": " + parsed.error->message};
  }
  return {std::move(parsed.keys), std::nullopt};
}

LoadedKeys load_standard_input_keys() {
  return load_keys(stdin, "standard input", "cannot read the keys from standard input");
}

KeysFile::~KeysFile() { std::fclose(file_); }

std::optional<Key> KeysFile::read_key() {
  while (line_keys_.empty() && !ended_) {
    if (!next_line(file_, line_)) {
      ended_ = true;
      break;
    }
    // Read whole once already: a line that fails now (the file changed
    // meanwhile) ends the keys.
    const ParsedKeys parsed = parse_key_notation(line_);
    if (parsed.error || line_.size() > kMostReadBytes) {
      ended_ = true;
      break;
    }
    line_keys_.assign(parsed.keys.begin(), parsed.keys.end());
  }
  if (line_keys_.empty()) return std::nullopt;
  const Key key = line_keys_.front();
  line_keys_.pop_front();
  return key;
}

}  // namespace drovak
