/*
 * Remembers the last picture asked for until the trace reports it loaded, and words a line about
 * one that never was. Each read replaces what was pending, so only the latest request can be
 * reported, and failure() changes nothing.
 */
#include "programs/drovak/picture_watch.h"

#include <system_error>
#include <utility>

#include "platform/printable.h"

namespace drovak {
namespace {

// A directory as the player would type it: absolute, without "." or "..",
// its control bytes escaped.
std::string shown(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(directory, error);
  // Without an absolute form the directory is shown as it was given.
  if (error) return printable_path(directory.string());
  std::string text = absolute.lexically_normal().string();
  // "/pics/." normalizes to "/pics/" and is shown as "/pics"; the size check keeps the root "/"
  // whole.
  if (text.size() > 1 && text.back() == '/') text.pop_back();
  return printable_path(text);
}

}  // namespace

FileRead PictureWatch::read_picture(std::string_view name, std::size_t max_bytes) {
  FileRead read = disk_.read_picture(name, max_bytes);
  // `found` stays empty for NotFound, which failure() relies on to choose its wording.
  pending_ = Pending{std::string(name), read.status,
                     read.status == FileRead::Status::NotFound ? std::nullopt : disk_.locate(name)};
  return read;
}

void PictureWatch::picture_loaded(std::string_view file, const ScreenView& /*view*/) {
  if (pending_ && pending_->name == file) pending_.reset();
}

std::optional<std::string> PictureWatch::failure() const {
  if (!pending_) return std::nullopt;
  std::string line = "drovak: picture " + printable(pending_->name) + ": ";
  if (!pending_->found) {
    line += "not found";
  } else {
    line += shown(*pending_->found);
    // Every status but Unreadable ends up here, as the file was located but its picture never
    // reported loaded.
    line += pending_->status == FileRead::Status::Unreadable ? " cannot be read" : " is not a whole picture";
  }
  // The directories in the order searched, up to the one that decided.
  line += "; searched ";
  bool first = true;
  for (const std::filesystem::path& directory : disk_.directories()) {
    if (!first) line += ", ";
    first = false;
    line += shown(directory);
    // With a, b, c searched and the file in b, the list stops after b; with nothing found it names
    // all three.
    if (pending_->found && pending_->found->parent_path() == directory) break;
  }
  return line;
}

}  // namespace drovak
