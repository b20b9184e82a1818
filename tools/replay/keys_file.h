#pragma once
// A keys file read as the game reads its keys, a line at a time, so that the
// replay's memory is the same for a file of any size. It is read through
// once before the game starts, so that a malformed key is refused before
// anything runs, and again as the game plays.

#include <cstdio>
#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "platform/keyboard.h"

namespace drovak {

class KeysFile final : public Keyboard {
 public:
  struct Opened {
    std::unique_ptr<KeysFile> keys;
    std::string error;  // when keys is null: "cannot read ...", or "FILE:LINE:COLUMN: reason"
  };

  // A regular file, which alone can be read twice; anything else is read
  // whole (load_keys).
  static Opened open(const std::string& path);

  ~KeysFile() override;
  KeysFile(const KeysFile&) = delete;
  KeysFile& operator=(const KeysFile&) = delete;

  // The next key of the file; nothing, for good, once the file is used up.
  std::optional<Key> read_key() override;
  void discard_typed() override {}

 private:
  explicit KeysFile(std::FILE* file) : file_(file) {}

  std::FILE* file_;
  std::string line_;  // the line being read, as long as the longest line
  std::deque<Key> line_keys_;  // the keys of the line being typed
  bool ended_ = false;
};

}  // namespace drovak
