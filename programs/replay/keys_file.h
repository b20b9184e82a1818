#pragma once
// The keys to type, from a file or standard input. A regular file is read as
// the game reads its keys, a line at a time, so that the replay's memory is
// the same for a file of any size: it is read through once before the game
// starts, so that a malformed key is refused before anything runs, and again
// as the game plays. Anything else (standard input, a pipe, a device), which
// cannot be read twice, is read whole first.

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/keyboard.h"

namespace drovak {

struct OpenedKeys {
  std::unique_ptr<Keyboard> keys;
  std::string error;  // when keys is null: "cannot read ...", or "FILE:LINE:COLUMN: reason"
};

// The keys of the file named, as what was opened is: what the name meant a
// moment before may have been replaced since.
OpenedKeys open_keys_file(const std::string& path);

struct LoadedKeys {
  std::vector<Key> keys;
  std::optional<std::string> error;  // the reason, for the one-line report
};

// Reads and parses the keys of a whole stream: `where` names it in the report
// of a malformed key, `unreadable` starts the report of a failed read.
LoadedKeys load_keys(std::FILE* stream, std::string_view where, std::string_view unreadable);

// The keys typed on standard input, read whole.
LoadedKeys load_standard_input_keys();

// A regular file's keys, read a line at a time as the game reads them.
class KeysFile final : public Keyboard {
 public:
  ~KeysFile() override;
  KeysFile(const KeysFile&) = delete;
  KeysFile& operator=(const KeysFile&) = delete;

  // The next key of the file; nothing, for good, once the file is used up.
  std::optional<Key> read_key() override;
  void discard_typed() override {}

 private:
  friend OpenedKeys open_keys_file(const std::string& path);
  explicit KeysFile(std::FILE* file) : file_(file) {}

  std::FILE* file_;
  std::string line_;           // the line being read, as long as the longest line
  std::deque<Key> line_keys_;  // the keys of the line being typed
  bool ended_ = false;
};

}  // namespace drovak
