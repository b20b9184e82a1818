/*
 * Starts and ends a recording: start() opens the record file and lets the writer put down its
 * first lines, and finish() reports the first write that failed.
 */
#include "platform/record/game_recording.h"

namespace drovak {

GameRecording::Started GameRecording::start(const std::string& path, bool overwrite, std::string_view game_version) {
  RecordFile::Opened opened = RecordFile::open(path, overwrite);
  if (!opened.file) return {nullptr, opened.error};
  std::unique_ptr<GameRecording> recording(new GameRecording(std::move(opened.file), game_version));
  // The constructor has already written through the writer, whose writes return nothing, so a
  // failure shows only here; abandon() removes the file only if open() created it.
  if (const auto& failure = recording->file_->failure()) {
    std::string error = "cannot write the record file '" + recording->file_->shown_path() + "': " + *failure;
    recording->abandon();
    return {nullptr, std::move(error)};
  }
  return {std::move(recording), {}};
}

std::optional<std::string> GameRecording::finish() {
  if (const auto& failure = file_->failure()) {
    return "the record file '" + file_->shown_path() + "' stops short: " + *failure;
  }
  return std::nullopt;
}

}  // namespace drovak
