/*
 * Searches an ordered list of directories for a picture and lets the first one with a matching
 * entry answer. The list is settled once, at construction, and reading and locating both walk it
 * front to back through the lookup helpers in files_detail. The default list is built from two
 * fixed candidates and two beside the program, then thinned by existing_directories.
 */
#include "platform/files/disk_files.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "platform/files/beside_program.h"
#include "platform/files/directory_lookup.h"

#ifndef DROVAK_INSTALLED_DATA_DIR
#error "DROVAK_INSTALLED_DATA_DIR must name the installed data directory"
#endif

namespace drovak {

DiskFiles::DiskFiles() : DiskFiles(picture_directories()) {}

DiskFiles::DiskFiles(std::filesystem::path directory) : directories_{std::move(directory)} {}

DiskFiles::DiskFiles(std::vector<std::filesystem::path> directories) : directories_(std::move(directories)) {}

FileRead DiskFiles::read_picture(std::string_view name, std::size_t max_bytes) {
  for (const std::filesystem::path& directory : directories_) {
    FileRead read = files_detail::read_from_directory(directory, name, max_bytes);
    // NotFound moves the search on; Unreadable ends it, so a subdirectory bearing the picture's
    // name hides a readable file in a later directory.
    if (read.status != FileRead::Status::NotFound) return read;
  }
  return FileRead{};
}

std::optional<std::filesystem::path> DiskFiles::locate(std::string_view name) const {
  for (const std::filesystem::path& directory : directories_) {
    if (auto entry = files_detail::find_entry(directory, name)) return entry;
  }
  return std::nullopt;
}

std::vector<std::filesystem::path> existing_directories(const std::vector<std::filesystem::path>& candidates) {
  std::vector<std::filesystem::path> kept;
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    if (candidate != "." && !std::filesystem::is_directory(candidate, error)) continue;
    // Compares by file system identity, not spelling, so bin/../data and its absolute form count
    // once, under the earlier spelling. A failed comparison yields false and keeps the candidate.
    const bool seen = std::any_of(kept.begin(), kept.end(), [&](const std::filesystem::path& before) {
      std::error_code ignored;
      return std::filesystem::equivalent(before, candidate, ignored);
    });
    if (!seen) kept.push_back(candidate);
  }
  return kept;
}

std::vector<std::filesystem::path> picture_directories() {
  std::vector<std::filesystem::path> candidates{".", DROVAK_INSTALLED_DATA_DIR};
  if (const auto bin = program_directory()) {
    candidates.push_back(*bin / ".." / "data");
    candidates.push_back(*bin / ".." / "share" / "games" / "drovak");
  }
  return existing_directories(candidates);
}

}  // namespace drovak
