#include "platform/files/directory_lookup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <system_error>

namespace drovak::files_detail {
namespace {

// Folds ASCII only and ignores the locale, so the bytes of a UTF-8 name above 0x7F have to match
// exactly.
char fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// Closes the descriptor whichever way the read ends.
class OpenFile {
 public:
  explicit OpenFile(int fd) : fd_(fd) {}
  // A copy would close the same descriptor a second time, perhaps after the number had been given
  // to another file.
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int fd() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool is_plain_name(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
         name.find('\0') == std::string_view::npos;
}

bool names_match(std::string_view entry, std::string_view name) {
  return entry.size() == name.size() &&
         std::equal(entry.begin(), entry.end(), name.begin(), [](char a, char b) { return fold(a) == fold(b); });
}

std::optional<std::filesystem::path> find_entry(const std::filesystem::path& directory, std::string_view name) {
  if (!is_plain_name(name)) return std::nullopt;

  std::error_code error;
  std::filesystem::directory_iterator it(directory, error);
  if (error) {
    // A directory that can be entered but not listed still gives its files
    // to whoever knows the exact name.
    const std::filesystem::path exact = directory / std::string(name);
    if (std::filesystem::exists(std::filesystem::symlink_status(exact, error))) return exact;
    return std::nullopt;
  }

  std::optional<std::string> best;
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    std::string entry = it->path().filename().string();
    if (!names_match(entry, name)) continue;
    if (entry == name) return it->path();
    if (!best || entry < *best) best = std::move(entry);
  }
  if (!best) return std::nullopt;
  return directory / *best;
}

FileRead read_file_start(const std::filesystem::path& path, std::size_t max_bytes) {
  FileRead result;
  // Non-blocking, so that a pipe without a writer cannot hold the program up
  // before it is turned away as not a regular file.
  OpenFile file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.fd() < 0) {
    // A name that went away since the directory was listed, or a dangling link.
    result.status = errno == ENOENT ? FileRead::Status::NotFound : FileRead::Status::Unreadable;
    return result;
  }

  struct stat info {};
  // Asks the open descriptor, not the path, so the file checked is the one read even if the name
  // is replaced meanwhile.
  if (::fstat(file.fd(), &info) != 0 || !S_ISREG(info.st_mode)) {
    result.status = FileRead::Status::Unreadable;
    return result;
  }

  constexpr std::size_t kChunk = 64 * 1024;
  // The buffer grows a chunk at a time, so a large limit costs no memory for a small file. A limit
  // of 100000 asks for 65536 bytes, then at most 34464 more if the first read was full.
  while (result.bytes.size() < max_bytes) {
    const std::size_t have = result.bytes.size();
    const std::size_t want = std::min(kChunk, max_bytes - have);
    result.bytes.resize(have + want);
    const ssize_t got = ::read(file.fd(), result.bytes.data() + have, want);
    if (got < 0 && errno == EINTR) {
      result.bytes.resize(have);
      continue;
    }
    if (got < 0) {
      result.bytes.clear();
      result.status = FileRead::Status::Unreadable;
      return result;
    }
    // A read may return less than asked; the unused tail is cut off and the loop goes on, since
    // only 0 means the end of the file.
    result.bytes.resize(have + static_cast<std::size_t>(got));
    if (got == 0) break;
  }
  result.status = FileRead::Status::Ok;
  return result;
}

FileRead read_from_directory(const std::filesystem::path& directory, std::string_view name, std::size_t max_bytes) {
  const std::optional<std::filesystem::path> entry = find_entry(directory, name);
  if (!entry) return FileRead{};
  return read_file_start(*entry, max_bytes);
}

}  // namespace drovak::files_detail
