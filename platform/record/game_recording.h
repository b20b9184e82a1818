#pragma once
// One game being recorded: the record file, opened and refused before the
// game starts, and the writer the recording keyboard and clock share.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/record/game_record.h"
#include "platform/record/record_file.h"

namespace drovak {

class GameRecording {
 public:
  struct Started {
    std::unique_ptr<GameRecording> recording;
    std::string error;  // why not, in one line, when recording is null
  };

  // Opens the file and writes the record's first lines, with the version of
  // the game: refused when the file exists (unless `overwrite`), cannot be
  // opened, or takes no byte.
  static Started start(const std::string& path, bool overwrite, std::string_view game_version);

  RecordWriter& writer() { return writer_; }

  // The game never started: a file made for it is removed (see RecordFile::abandon).
  void abandon() { file_->abandon(); }

  // Ends the record. When a write failed on the way, the one-line report.
  std::optional<std::string> finish();

 private:
  GameRecording(std::unique_ptr<RecordFile> file, std::string_view game_version)
      : file_(std::move(file)), writer_(*file_, game_version) {}

  std::unique_ptr<RecordFile> file_;
  RecordWriter writer_;
};

}  // namespace drovak
