#include "platform/record/record_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/printable.h"
#include "platform/write_all.h"

namespace drovak {

RecordFile::RecordFile(int fd, std::string path, bool created)
    : fd_(fd), path_(std::move(path)), shown_path_(printable_path(path_)), created_(created) {}

RecordFile::Opened RecordFile::open(const std::string& path, bool overwrite) {
  // O_NOCTTY: a terminal named as the record never becomes the game's own.
  constexpr int kFlags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
  bool created = true;
  int fd = ::open(path.c_str(), kFlags | O_EXCL, 0666);
  if (fd < 0 && errno == EEXIST) {
    if (!overwrite) {
      return {nullptr, "the record file '" + printable_path(path) +
                           "' exists already; --overwrite replaces it"};
    }
    created = false;
    fd = ::open(path.c_str(), kFlags | O_TRUNC, 0666);
  }
  if (fd < 0) {
    return {nullptr, "cannot write the record file '" + printable_path(path) + "': " +
                         std::strerror(errno)};
  }
  // A record written to a terminal (/dev/tty, the game's own) would be drawn
  // over the game's screen, key by key.
  if (::isatty(fd) != 0) {
    ::close(fd);
    return {nullptr, "cannot write the record file '" + printable_path(path) +
                         "': it is a terminal, where the record would be drawn over the game"};
  }
  // Non-blocking only for the opening: a record is written whole.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return {std::unique_ptr<RecordFile>(new RecordFile(fd, path, created)), {}};
}

void RecordFile::abandon() {
  if (created_) ::unlink(path_.c_str());
  created_ = false;
}

RecordFile::~RecordFile() { ::close(fd_); }

void RecordFile::write(std::string_view text) {
  if (!failure_ && !write_all(fd_, text)) failure_ = std::strerror(errno);
}

}  // namespace drovak
