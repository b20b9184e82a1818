#pragma once
// Finding and reading one picture file in one directory.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string_view>

#include "platform/files.h"

namespace drovak::files_detail {

// True for the bytes a name may hold to be looked up at all: not empty, not
// "." or "..", no "/" and no NUL.
bool is_plain_name(std::string_view name);

// ASCII letters compared without case, every other byte exactly.
bool names_match(std::string_view entry, std::string_view name);

// The entry of `directory` whose name matches `name`: the exact spelling when
// the directory holds it, else the first match in byte order, so the choice
// does not depend on the order the file system lists entries in.
std::optional<std::filesystem::path> find_entry(const std::filesystem::path& directory, std::string_view name);

// Reads at most max_bytes from the start of the file at `path`. Only regular
// files are read: a directory, a pipe or a device is Unreadable, and opening
// never blocks.
FileRead read_file_start(const std::filesystem::path& path, std::size_t max_bytes);

// find_entry, then read_file_start.
FileRead read_from_directory(const std::filesystem::path& directory, std::string_view name, std::size_t max_bytes);

}  // namespace drovak::files_detail
