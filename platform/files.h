#pragma once
// The seam to the picture files.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace drovak {

struct FileRead {
  enum class Status {
    Ok,          // bytes holds the file's first bytes, up to the limit asked for
    NotFound,    // no file of that name
    Unreadable,  // it exists but cannot be read (a directory, no permission)
  };
  Status status = Status::NotFound;
  std::vector<std::uint8_t> bytes;
};

class Files {
 public:
  virtual ~Files() = default;
  // Reads at most max_bytes of the picture file of that name.
  virtual FileRead read_picture(std::string_view name, std::size_t max_bytes) = 0;
};

}  // namespace drovak
