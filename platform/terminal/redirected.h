#pragma once
// The game with its input or output redirected away from a terminal: plain UTF-8
// text in the order the console writes it, and keys read as lines.

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "platform/display.h"
#include "platform/keyboard.h"
#include "platform/waiter.h"

namespace drovak {

class RedirectedDisplay final : public Display {
 public:
  explicit RedirectedDisplay(int fd);
  ~RedirectedDisplay() override;

  void present(const ScreenView& view) override;  // sends what was written so far
  void wrote_char(std::uint8_t code) override;
  void wrote_line_end() override;
  void showed_picture(const ScreenView& view) override;  // its 25 lines of text
  bool is_console() const override { return false; }

  // Nothing more can be shown: the reader went away (a closed pipe) or the
  // output cannot be written (a full disk).
  bool closed() const { return closed_; }
  // Why the output could not be written (an errno value), 0 when it could or
  // when only the reader went away, which is a quiet end.
  int write_error() const { return write_error_; }
  // Sends the rest, ending the text with a line end; the display shows nothing more.
  void finish();
  // Looks, without waiting, whether the reader of the output went away (a pipe
  // or socket closed at its far end, a terminal hung up); then it is closed.
  bool reader_gone();
  int fd() const { return fd_; }

 private:
  void send();

  int fd_;
  std::string pending_;
  bool at_line_start_ = true;
  bool closed_ = false;
  bool finished_ = false;
  int write_error_ = 0;
};

// The game thread's wait with redirected streams. Nothing is drawn, so there
// is no terminal to follow; it looks at the output every tenth of a second
// while the game waits (a tune, a pause), so that a reader that goes away
// ends the game at once, not at its next read.
class RedirectedWaiter final : public Waiter {
 public:
  explicit RedirectedWaiter(RedirectedDisplay& output);
  ~RedirectedWaiter() override;
  RedirectedWaiter(const RedirectedWaiter&) = delete;
  RedirectedWaiter& operator=(const RedirectedWaiter&) = delete;

  void wait(std::optional<TimePoint> deadline) override;
  void wake() override;
  bool gone() const override { return output_.closed(); }

 private:
  RedirectedDisplay& output_;
  int woken_fd_;  // an eventfd that wake() counts up and the wait polls
};

class RedirectedKeyboard final : public Keyboard {
 public:
  // output, when given, ends the input as soon as nobody reads the output any more.
  explicit RedirectedKeyboard(int fd, RedirectedDisplay* output = nullptr);

  // The keys of the next line, then Enter; nothing at the end of the input.
  std::optional<Key> read_key() override;
  void discard_typed() override { keys_.clear(); }
  bool is_console() const override { return false; }
  // The input ended at a line that ran on past kLongestUnendedLine bytes
  // without a line end (/dev/zero): not lines of text. Far beyond any line
  // that is typed (only its first 255 characters are), and read in a tenth
  // of a second, so that endless input ends instead of using a whole
  // processor for ever.
  bool ran_on() const { return ran_on_; }
  static constexpr std::size_t kLongestUnendedLine = std::size_t{256} << 20;

 private:
  bool next_line();
  void keep(std::string_view bytes);  // the next bytes of the line being read
  bool take_line();

  // Waits until the input can be read (true) or the output's reader is gone (false).
  bool wait_for_input();

  int fd_;
  RedirectedDisplay* output_;
  std::string bytes_;            // read and not yet looked at: at most one read's worth (64 KB)
  std::string line_;             // the line being read, as much of it as can be typed
  std::size_t line_length_ = 0;  // bytes of that line read so far, kept or not
  bool in_line_ = false;
  std::deque<Key> keys_;
  bool ended_ = false;
  bool ran_on_ = false;
};

// The keys a line of input stands for: its characters and the editing keys its
// escape sequences name, up to its 255th character, then Enter.
std::deque<Key> keys_of_line(std::string_view line);

}  // namespace drovak
