#pragma once
// A fresh directory for one test, removed with everything in it afterwards,
// also when the test took permissions away from it or from a directory in it.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace drovak::testing {

class TempDir {
 public:
  TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir();

  const std::filesystem::path& path() const { return path_; }
  // False when no directory could be made; path() is then empty.
  bool ok() const { return !path_.empty(); }

  // Writes a file of that name in the directory and gives its path.
  std::filesystem::path write(const std::string& name, const std::vector<std::uint8_t>& bytes) const;
  std::filesystem::path write_text(const std::string& name, std::string_view text) const;

 private:
  std::filesystem::path path_;
};

// What a file holds, whole (nothing when it cannot be read).
std::string read_text(const std::filesystem::path& path);

}  // namespace drovak::testing
