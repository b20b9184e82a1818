#pragma once
// The files that come with the running program, found beside it: how it
// points the player at its manual page.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace drovak {

// The directory that holds the running program, when it can be told.
std::optional<std::filesystem::path> program_directory();

// How the player reads the manual page `name` (section 6): "man -l FILE" for
// the page a build tree holds beside the program (<program dir>/../man), which
// man would not find by name, else "man NAME".
std::string manual_reference(std::string_view name);

}  // namespace drovak
