#pragma once
// The file a game record goes to. Each piece (a whole line) is written to it
// at once and whole, in one write (no buffer of ours), so a game ended by a
// signal or a crash leaves on disk all that it read, and a write that fails
// part way is taken back to the last whole line.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/record/game_record.h"

namespace drovak {

class RecordFile final : public RecordOutput {
 public:
  struct Opened {
    std::unique_ptr<RecordFile> file;
    std::string error;  // why not, in one line, when file is null
  };

  // Creates the file for a new record. Whatever is at the path already is
  // refused unless `overwrite` says to replace it, and then it must be a
  // regular file (emptied) or a pipe (written to): a symbolic link, dangling
  // or not, a device (a terminal among them) or a directory is refused, and
  // so is a file that cannot be opened for writing. Opening never blocks (a
  // pipe with no reader is refused).
  static Opened open(const std::string& path, bool overwrite);

  ~RecordFile() override;
  RecordFile(const RecordFile&) = delete;
  RecordFile& operator=(const RecordFile&) = delete;

  void write(std::string_view text) override;

  // Why the record stops short, once a write has failed; nothing is written
  // after that.
  const std::optional<std::string>& failure() const { return failure_; }
  // The path as it can stand in a one-line message.
  const std::string& shown_path() const { return shown_path_; }

  // For a game that never started: removes the file when open() made it, so
  // that trying again needs no --overwrite. A file replaced stays as it is.
  void abandon();

 private:
  RecordFile(int fd, std::string path, bool created);

  int fd_;
  std::size_t written_ = 0;  // the bytes of the pieces written whole
  std::string path_;
  std::string shown_path_;
  bool created_;
  std::optional<std::string> failure_;
};

}  // namespace drovak
