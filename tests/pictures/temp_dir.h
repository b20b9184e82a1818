/*
 * Gives a test its own directory under the system's temporary path, made on construction and
 * deleted with its tree on destruction.
 */
#pragma once
// A fresh directory for one test, removed with everything in it afterwards.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

namespace drovak::testing {

class TempDir {
 public:
  TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "drovak-test-XXXXXX").string();
    // mkdtemp fills in the six X's in place, so pattern is the real name only after success; on
    // failure path_ stays empty and ok() is false.
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
  }
  // A copy would remove the same directory a second time, perhaps while the other still uses it.
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  ~TempDir() {
    std::error_code ignored;
    // Owner rights are added back first, because a test may have taken them away and remove_all
    // could not then empty the directory.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }

  const std::filesystem::path& path() const { return path_; }
  bool ok() const { return !path_.empty(); }

  std::filesystem::path write(const std::string& name,
                              const std::vector<std::uint8_t>& bytes) const {
    const std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    return file;
  }

 private:
  std::filesystem::path path_;
};

}  // namespace drovak::testing
