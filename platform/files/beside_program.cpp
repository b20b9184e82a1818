/*
 * Resolves the running program through /proc/self/exe and builds the man command from its
 * directory, falling back to a lookup by name.
 */
#include "platform/files/beside_program.h"

#include <system_error>

#include "platform/printable.h"

namespace drovak {

std::optional<std::filesystem::path> program_directory() {
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || !exe.has_parent_path()) return std::nullopt;
  return exe.parent_path();
}

std::string manual_reference(std::string_view name) {
  if (const auto directory = program_directory()) {
    const std::filesystem::path page = (*directory / ".." / "man" / (std::string(name) + ".6.gz")).lexically_normal();
    std::error_code error;
    // With an error code passed in, a missing page does not throw but leads on to the plain name.
    if (std::filesystem::is_regular_file(page, error)) return "man -l " + printable_path(page.string());
  }
  return "man " + std::string(name);
}

}  // namespace drovak
