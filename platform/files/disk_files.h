#pragma once
// The picture files on disk. A picture is asked for by a bare file name, which
// is matched without regard to letter case against the entries of each
// directory searched: the name picks an entry, it never becomes a path of its
// own, so "/", "." and ".." lead nowhere.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace drovak {

// Looks in each directory in turn; the first that holds a file of that name
// decides, even when that file cannot be read.
class DiskFiles final : public Files {
 public:
  // The game's search: picture_directories().
  DiskFiles();
  // One directory only: the replay tool's --data DIR, the page's pictures, tests.
  explicit DiskFiles(std::filesystem::path directory);
  explicit DiskFiles(std::vector<std::filesystem::path> directories);
  FileRead read_picture(std::string_view name, std::size_t max_bytes) override;

  const std::vector<std::filesystem::path>& directories() const { return directories_; }
  // The entry read_picture would read for that name: the match in the first
  // directory that holds one.
  std::optional<std::filesystem::path> locate(std::string_view name) const;

 private:
  std::vector<std::filesystem::path> directories_;
};

// The directories among `candidates` that can hold pictures, in their order:
// "." (the current directory) always, any other only when it is a directory,
// and each directory once (the installed data directory is also the one
// beside an installed program).
std::vector<std::filesystem::path> existing_directories(const std::vector<std::filesystem::path>& candidates);

// Where the game looks for its pictures, in order, as existing_directories
// keeps them: the current directory, the installed data directory, then
// beside the running program: <exe dir>/../data (the build tree) and
// <exe dir>/../share/games/drovak (an unpacked prefix).
std::vector<std::filesystem::path> picture_directories();

}  // namespace drovak
