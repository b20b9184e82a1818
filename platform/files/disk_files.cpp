/*
 * Serves pictures from one directory or from an ordered list of them, leaving matching and reading
 * to files_detail. DiskFiles walks its list in the same order in read_picture and locate, so both
 * settle on the same directory while the disk stays unchanged.
 */
#include "platform/files/disk_files.h"

#include <system_error>
#include <utility>

#include "platform/files/directory_lookup.h"

#ifndef DROVAK_INSTALLED_DATA_DIR
#error "DROVAK_INSTALLED_DATA_DIR must name the installed data directory"
#endif

namespace drovak {

DirectoryFiles::DirectoryFiles(std::filesystem::path directory)
    : directory_(std::move(directory)) {}

FileRead DirectoryFiles::read_picture(std::string_view name, std::size_t max_bytes) {
  return files_detail::read_from_directory(directory_, name, max_bytes);
}

DiskFiles::DiskFiles() : DiskFiles(picture_directories()) {}

DiskFiles::DiskFiles(std::vector<std::filesystem::path> directories)
    : directories_(std::move(directories)) {}

FileRead DiskFiles::read_picture(std::string_view name, std::size_t max_bytes) {
  for (const std::filesystem::path& directory : directories_) {
    FileRead read = files_detail::read_from_directory(directory, name, max_bytes);
    // Unreadable also ends the search: a file that exists but can't be read still hides one of
    // that name further down the list.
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

std::vector<std::filesystem::path> picture_directories() {
  // "." is stored as it stands, so it follows the current directory at each lookup.
  std::vector<std::filesystem::path> directories{".", DROVAK_INSTALLED_DATA_DIR};
  std::error_code error;
  // On Linux this link names the running executable. Where it can't be read, the list just ends
  // after the first two directories.
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && exe.has_parent_path()) {
    const std::filesystem::path bin = exe.parent_path();
    directories.push_back(bin / ".." / "data");
    directories.push_back(bin / ".." / "share" / "games" / "drovak");
  }
  return directories;
}

}  // namespace drovak
