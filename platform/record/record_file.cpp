#include "platform/record/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable.h"
#include "platform/write_all.h"

namespace drovak {

RecordFile::RecordFile(int fd, std::string path, bool created)
    : fd_(fd), path_(std::move(path)), shown_path_(printable_path(path_)), created_(created) {}

namespace {

// O_NOCTTY: a terminal named as the record never becomes the game's own.
// Non-blocking, so that a pipe without a reader is refused, not waited for.
constexpr int kWriteFlags = O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

std::string refusal(const std::string& path, std::string_view reason) {
  return "cannot write the record file '" + printable_path(path) + "': " + std::string(reason);
}

// Why --overwrite leaves the thing at the path alone, if it does: only a file
// is replaced, and a pipe written to. A link is not followed (it would
// replace or create whatever it points at), and a device or a directory is
// never opened for writing at all.
std::optional<std::string> not_replaced(const struct stat& info) {
  if (S_ISREG(info.st_mode) || S_ISFIFO(info.st_mode)) return std::nullopt;
  const char* what = S_ISLNK(info.st_mode)                            ? "a symbolic link"
                     : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "a device"
                     : S_ISDIR(info.st_mode)                          ? "a directory"
                                                                      : "not a regular file";
  return "it is " + std::string(what) + "; --overwrite replaces only a regular file";
}

// The file at `path` opened for writing, for --overwrite: the thing at the
// path is looked at through a descriptor of its own (O_PATH, no link
// followed) and then opened through that descriptor, so that what is opened
// is what was looked at, whatever the path names meanwhile.
int open_existing(const std::string& path, std::string& error) {
  const int held = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  struct stat info {};
  if (held < 0 || ::fstat(held, &info) != 0) {
    error = refusal(path, std::strerror(errno));
    if (held >= 0) ::close(held);
    return -1;
  }
  if (const auto why = not_replaced(info)) {
    ::close(held);
    error = refusal(path, *why);
    return -1;
  }
  const std::string through = "/proc/self/fd/" + std::to_string(held);
  const int fd = ::open(through.c_str(), kWriteFlags);
  const int open_error = errno;
  ::close(held);
  struct stat opened {};
  if (fd < 0 || ::fstat(fd, &opened) != 0 || opened.st_dev != info.st_dev || opened.st_ino != info.st_ino) {
    error = refusal(path, std::strerror(fd < 0 ? open_error : ESTALE));
    if (fd >= 0) ::close(fd);
    return -1;
  }
  if (S_ISREG(opened.st_mode) && ::ftruncate(fd, 0) != 0) {
    error = refusal(path, std::strerror(errno));
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

RecordFile::Opened RecordFile::open(const std::string& path, bool overwrite) {
  // O_EXCL makes a new file and never follows a link, dangling or not.
  int fd = ::open(path.c_str(), kWriteFlags | O_CREAT | O_EXCL, 0666);
  const bool created = fd >= 0;
  if (fd < 0 && errno != EEXIST) return {nullptr, refusal(path, std::strerror(errno))};
  if (fd < 0) {
    if (!overwrite) {
      // --overwrite would refuse a link, a directory or a device as well:
      // saying so now spares the player a second refusal.
      struct stat info {};
      if (::lstat(path.c_str(), &info) == 0) {
        if (const auto why = not_replaced(info)) return {nullptr, refusal(path, *why)};
      }
      return {nullptr, "the record file '" + printable_path(path) + "' exists already; --overwrite replaces it"};
    }
    std::string error;
    fd = open_existing(path, error);
    if (fd < 0) return {nullptr, std::move(error)};
  }
  auto file = std::unique_ptr<RecordFile>(new RecordFile(fd, path, created));
  // Non-blocking only for the opening: a record is written whole.
  const int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    std::string error = refusal(path, std::strerror(errno));
    file->abandon();
    return {nullptr, std::move(error)};
  }
  return {std::move(file), {}};
}

void RecordFile::abandon() {
  if (created_) ::unlink(path_.c_str());
  created_ = false;
}

RecordFile::~RecordFile() { ::close(fd_); }

void RecordFile::write(std::string_view text) {
  if (failure_) return;
  if (write_all(fd_, text)) {
    written_ += text.size();
    return;
  }
  failure_ = std::strerror(errno);
  // A piece written in part (the disk filled up, the file reached its size
  // limit) is taken back: the record ends with its last whole piece, never
  // inside a key or a line. A pipe's reader has what it has.
  struct stat info {};
  if (::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
    [[maybe_unused]] const int ignored = ::ftruncate(fd_, static_cast<off_t>(written_));
  }
}

}  // namespace drovak
