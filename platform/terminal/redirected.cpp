#include "platform/terminal/redirected.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <span>

#include "platform/cp437.h"
#include "platform/terminal/terminal_glyphs.h"
#include "platform/terminal/key_decoder.h"
#include "platform/write_all.h"

namespace drovak {
namespace {

constexpr std::size_t kLongestLine = 255;
constexpr std::size_t kSendAt = 4096;

}  // namespace

RedirectedDisplay::RedirectedDisplay(int fd) : fd_(fd) {}

RedirectedDisplay::~RedirectedDisplay() { finish(); }

void RedirectedDisplay::finish() {
  if (finished_) return;
  finished_ = true;
  // Text ends with a line end, so that whatever follows (a shell's prompt)
  // starts on a line of its own, also when the input ran out mid-prompt.
  if (!at_line_start_ && !closed_) pending_ += '\n';
  send();
  closed_ = true;
}

void RedirectedDisplay::send() {
  if (!closed_ && !write_all(fd_, pending_)) {
    // The output is gone for good: quietly when the reader went away (EPIPE,
    // SIGPIPE ignored), with the reason for any other failure.
    closed_ = true;
    if (errno != EPIPE) write_error_ = errno;
  }
  pending_.clear();
}

bool RedirectedDisplay::reader_gone() {
  if (closed_) return true;
  // Asked for nothing: only a hangup or an error comes back (a closed pipe's
  // writing end reports POLLERR, a socket or terminal POLLHUP).
  pollfd output{fd_, 0, 0};
  if (poll(&output, 1, 0) == 1 && (output.revents & (POLLERR | POLLHUP)) != 0) closed_ = true;
  return closed_;
}

void RedirectedDisplay::present(const ScreenView&) { send(); }

namespace {

// Never descriptor 0, 1 or 2: where a standard stream was closed, it would
// take that stream's place, and the game would read or write it instead.
int open_woken_fd() {
  const int fd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (fd < 0 || fd > STDERR_FILENO) return fd;
  const int above = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
  close(fd);
  return above;
}

}  // namespace

// Without its eventfd (no descriptor left) a wake is only seen at the next
// look at the output, a tenth of a second later at most.
RedirectedWaiter::RedirectedWaiter(RedirectedDisplay& output) : output_(output), woken_fd_(open_woken_fd()) {}

RedirectedWaiter::~RedirectedWaiter() {
  if (woken_fd_ >= 0) close(woken_fd_);
}

void RedirectedWaiter::wake() {
  const std::uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(woken_fd_, &one, sizeof one);
}

void RedirectedWaiter::wait(std::optional<TimePoint> deadline) {
  constexpr std::chrono::milliseconds kLookAgain{100};
  if (output_.reader_gone()) return;
  // Timed by poll's timeout, counted from now, as the terminal's wait is: a
  // condition variable hands the kernel an absolute time that a clock
  // replaced in the process (libfaketime, as the tests' fast clock is) never
  // sees, and a deadline on that clock would then be waited for on another.
  std::chrono::nanoseconds left = kLookAgain;
  if (deadline) left = std::clamp<std::chrono::nanoseconds>(*deadline - now(), std::chrono::nanoseconds{0}, left);
  // Rounded up, so that a deadline a microsecond away is not polled for in a
  // spin; any return before it is allowed: the caller looks again.
  pollfd woken{woken_fd_, POLLIN, 0};
  if (poll(&woken, 1, static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count())) == 1) {
    std::uint64_t count = 0;
    [[maybe_unused]] ssize_t n = ::read(woken_fd_, &count, sizeof count);
  }
  output_.reader_gone();
}

void RedirectedDisplay::wrote_char(std::uint8_t code) {
  if (closed_) return;
  pending_ += cp437_to_utf8(code);
  at_line_start_ = false;
  if (pending_.size() >= kSendAt) send();
}

void RedirectedDisplay::wrote_line_end() {
  if (closed_) return;
  pending_ += '\n';
  at_line_start_ = true;
  if (pending_.size() >= kSendAt) send();
}

void RedirectedDisplay::showed_picture(const ScreenView& view) {
  if (closed_) return;
  if (!at_line_start_) pending_ += '\n';
  for (int row = 0; row < kScreenRows; ++row) {
    std::string line;
    for (int column = 0; column < kScreenColumns; ++column) {
      line += cp437_to_utf8(view.cells[static_cast<std::size_t>(row * kScreenColumns + column)].code);
    }
    // Blanks at the end of a line are only the picture's background.
    line.erase(line.find_last_not_of(' ') + 1);
    pending_ += line;
    pending_ += '\n';
  }
  at_line_start_ = true;
  send();
}

std::deque<Key> keys_of_line(std::string_view line) {
  static const KeyDecoder decoder{true};
  std::deque<Key> keys;
  std::size_t characters = 0;
  auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
  while (!bytes.empty() && characters < kLongestLine) {
    DecodedKey decoded = decoder.decode(bytes, false);
    bytes = bytes.subspan(decoded.consumed);
    if (decoded.key.name == KeyName::Enter) continue;  // a stray CR inside the line
    if (decoded.key.name == KeyName::Char) ++characters;
    keys.push_back(decoded.key);
  }
  keys.push_back(Key::named(KeyName::Enter));
  return keys;
}

RedirectedKeyboard::RedirectedKeyboard(int fd, RedirectedDisplay* output) : fd_(fd), output_(output) {}

void RedirectedKeyboard::keep(std::string_view bytes) {
  // 255 characters take at most this many bytes; the rest of a longer line is
  // never typed, so it is not kept either (an endless line stays small).
  constexpr std::size_t kKeptBytes = kLongestLine * 4;
  line_.append(bytes.substr(0, kKeptBytes - std::min(kKeptBytes, line_.size())));
  line_length_ += bytes.size();
  in_line_ = true;
}

bool RedirectedKeyboard::wait_for_input() {
  if (output_ == nullptr) return true;
  for (;;) {
    // The output is watched for its reader going away, as the input for a line.
    pollfd fds[2] = {{fd_, POLLIN, 0}, {output_->fd(), 0, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno == EINTR) continue;
    if (ready > 0 && (fds[1].revents & (POLLERR | POLLHUP)) != 0 && output_->reader_gone()) return false;
    // Readable, at its end, or not to be polled (a regular file, an error): the read says which.
    return true;
  }
}

bool RedirectedKeyboard::next_line() {
  for (;;) {
    if (!bytes_.empty()) {
      // Only what was read last is searched for the line's end.
      auto end = bytes_.find('\n');
      keep(std::string_view(bytes_).substr(0, end));
      if (end == std::string::npos) {
        bytes_.clear();
      } else {
        bytes_.erase(0, end + 1);
        return take_line();
      }
    }
    if (line_length_ > kLongestUnendedLine) {
      // No line end in sight: not text to be typed. Read on, endless input
      // (/dev/zero) would use a whole processor for ever.
      ran_on_ = ended_ = true;
      return false;
    }
    // A last line without its line end still counts.
    if (ended_) return in_line_ && take_line();
    if (!wait_for_input()) {
      ended_ = true;
      return false;
    }
    char chunk[65536];
    ssize_t n = ::read(fd_, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ended_ = true;
    } else {
      bytes_.assign(chunk, static_cast<std::size_t>(n));
    }
  }
}

bool RedirectedKeyboard::take_line() {
  keys_ = keys_of_line(line_);
  line_.clear();
  line_length_ = 0;
  in_line_ = false;
  return true;
}

std::optional<Key> RedirectedKeyboard::read_key() {
  if (output_ != nullptr && output_->closed()) return std::nullopt;
  if (keys_.empty() && !next_line()) return std::nullopt;
  Key key = keys_.front();
  keys_.pop_front();
  return key;
}

}  // namespace drovak
