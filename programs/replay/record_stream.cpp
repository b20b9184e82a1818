#include "programs/replay/record_stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/printable.h"
#include "platform/read_whole.h"
#include "platform/record/load_record.h"

namespace drovak {
namespace {

// What one read takes from the file: the buffer holds this and the line
// that runs over it.
constexpr std::size_t kChunk = std::size_t{64} << 10;

}  // namespace

bool FileLines::read_more() {
  if (at_end_ || !failure_.empty()) return false;
  if (read_ >= end_) {
    at_end_ = true;
    return false;
  }
  // What was given out goes; the line being read moves to the front.
  buffer_.erase(0, start_);
  start_ = 0;
  const std::size_t had = buffer_.size();
  const auto chunk = static_cast<std::size_t>(std::min<off_t>(static_cast<off_t>(kChunk), end_ - read_));
  buffer_.resize(had + chunk);
  ssize_t got = 0;
  do {
    got = ::pread(fd_, buffer_.data() + had, chunk, read_);
  } while (got < 0 && errno == EINTR);
  buffer_.resize(had + static_cast<std::size_t>(std::max<ssize_t>(got, 0)));
  if (got < 0) {
    failure_ = std::strerror(errno);
    return false;
  }
  if (got == 0) {
    at_end_ = true;
    return false;
  }
  read_ += got;
  return true;
}

std::optional<FileLines::Line> FileLines::next() {
  std::size_t searched = 0;  // the bytes from start_ that hold no "\n"
  for (;;) {
    const std::size_t found = buffer_.find('\n', start_ + searched);
    if (found != std::string::npos) {
      const std::size_t length = found - start_;
      // Whether anything follows: read on when the buffer ends with this line.
      while (start_ + length + 1 == buffer_.size() && read_more()) {
      }
      const std::size_t after = start_ + length + 1;
      const Line line{std::string_view(buffer_).substr(start_, length), true, after == buffer_.size() && at_end_};
      start_ = after;
      any_given_ = true;
      return line;
    }
    searched = buffer_.size() - start_;
    if (searched > kMostReadBytes) {
      failure_ = "a line of more than 64 MiB";
      return std::nullopt;
    }
    if (!read_more()) {
      if (!failure_.empty() || (searched == 0 && any_given_)) return std::nullopt;
      // The last line without its line end, or an empty file's one line.
      const Line line{std::string_view(buffer_).substr(start_), false, true};
      start_ = buffer_.size();
      any_given_ = true;
      return line;
    }
  }
}

std::optional<Key> RecordFileKeys::read_key() {
  while (line_keys_.empty()) {
    std::optional<RecordKeys> keys = cursor_.next<RecordKeys>();
    if (!keys) return std::nullopt;
    line_keys_.assign(keys->keys.begin(), keys->keys.end());
  }
  const Key key = line_keys_.front();
  line_keys_.pop_front();
  return key;
}

RecordStream::RecordStream(int fd, off_t end, std::string shown)
    : fd_(fd), shown_(std::move(shown)), keys_(fd, end), times_(fd, end, {"time"}), checks_(fd, end, {"check"}) {}

RecordStream::~RecordStream() { ::close(fd_); }

RecordStream::Opened RecordStream::open(const std::string& path) {
  std::string shown = printable_path(path);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {nullptr, record_unreadable_text(shown, std::strerror(errno)), std::nullopt};
  const auto refused = [fd](std::string why) {
    ::close(fd);
    return Opened{nullptr, std::move(why), std::nullopt};
  };
  // What the name meant a moment before may have been replaced since: the
  // file opened is the one asked.
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    std::FILE* stream = ::fdopen(fd, "rb");
    if (stream == nullptr) return refused(record_unreadable_text(shown, std::strerror(errno)));
    LoadedRecord loaded = load_record(stream, shown);
    std::fclose(stream);
    if (loaded.error) return {nullptr, std::move(*loaded.error), std::nullopt};
    return {nullptr, {}, std::move(loaded)};
  }

  // Read through once, keeping what the clock needs at its start and what
  // the messages name: the seed and the game's version.
  FileLines lines(fd, std::numeric_limits<off_t>::max());
  RecordParser parser;
  off_t end = 0;  // after the last line that stands
  std::optional<std::string> notice;
  std::optional<std::uint8_t> seed;
  std::optional<std::string> game_version;
  for (;;) {
    const off_t before = lines.offset();
    const auto line = lines.next();
    if (!line) break;
    RecordParser::Read read = parser.line(line->text, line->ended, line->last);
    if (read.error) return refused(record_error_text(shown, *read.error));
    if (read.cut) {
      notice = record_cut_notice(shown, parser.line_number());
      end = before;
      break;
    }
    end = lines.offset();
    if (const auto* held = std::get_if<RecordSeed>(&read.holds)) seed = held->value;
    if (auto* held = std::get_if<RecordGame>(&read.holds)) game_version = std::move(held->version);
  }
  if (!lines.failure().empty()) return refused(record_unreadable_text(shown, lines.failure()));

  // The second reading goes no further than the first, should the file grow.
  std::unique_ptr<RecordStream> record(new RecordStream(fd, end, std::move(shown)));
  record->notice_ = std::move(notice);
  record->seed_ = seed;
  record->game_version_ = std::move(game_version);
  return {std::move(record), {}, std::nullopt};
}

OneByOne<TimeOfDay> RecordStream::times() {
  return [this] { return times_.next<TimeOfDay>(); };
}

OneByOne<ScreenCheck> RecordStream::checks() {
  return [this] { return checks_.next<ScreenCheck>(); };
}

}  // namespace drovak
