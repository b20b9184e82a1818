#pragma once
// The game's hold on a real terminal: takes it over (modes, alternate screen,
// size), shows the console's cells through the terminfo screen, and gives
// everything back exactly as it was, whether the game ends by itself, by a
// signal or by a crash.
//
// It is also the one wait of the game's thread (a key, a counting pause, room
// in the note queue, the end of a tune): a poll over the terminal and a
// self-pipe, with a timeout for the next blink phase or the end of the wait;
// a wait for a key with nothing blinking is a blocking read instead, which a
// signal ends.
// Signals, resizes, Ctrl+Z and blinking are followed there, during tunes and
// pauses as at prompts. No thread of its own: signal handlers and a sound
// card's thread only set flags and write a byte to the self-pipe.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display.h"
#include "platform/waiter.h"
#include "platform/terminal/terminfo_screen.h"
#include "platform/terminal/key_decoder.h"

namespace drovak {

class TerminalSession final : public Display, public Waiter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  struct Opened {
    std::unique_ptr<TerminalSession> session;  // nothing when the terminal cannot be used
    std::string error;                         // then: the one line that says why
  };
  // Takes over the terminal on standard input and output.
  static Opened open();
  ~TerminalSession() override;
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Display. While the terminal is too small the game waits here, nothing lost.
  void present(const ScreenView& view) override;

  // Waiter, on the game's thread; wake() from any thread or a signal handler.
  void wait(std::optional<TimePoint> deadline) override;
  void wake() override;
  // The terminal hung up (closed with SIGHUP ignored): every wait is over at once.
  bool gone() const override { return hung_up_; }

  // Waits until typed bytes can be read (true) or the deadline passes (false).
  bool wait_for_input(std::optional<TimePoint> deadline);
  // The same, ended by a wake too (false): a wait for the game that also
  // follows what the player types (watching a record).
  bool wait_for_input_or_wake(std::optional<TimePoint> deadline);
  // Waits for typed bytes and reads them, following the terminal meanwhile;
  // 0 once the terminal is gone. With nothing blinking, a blocking read.
  ssize_t read_input(std::uint8_t* bytes, std::size_t size);

  void bell();
  // The whole screen sent again from scratch (Ctrl+L), nothing in it changed.
  void redraw();
  int input_fd() const { return input_fd_; }
  // The keys this terminal's description names, for the key decoder.
  const std::vector<KeySequence>& described_keys() const { return described_keys_; }
  bool utf8() const { return utf8_; }

  // Called before the terminal is given back after an ending signal (the music stops).
  void on_ending_signal(std::function<void()> silence);

  // Gives the terminal back; with the last screen, writes it onto the normal screen.
  void finish(bool leave_last_screen);

 private:
  enum class Woke { Input, Woken, Deadline };

  TerminalSession(std::unique_ptr<TerminfoScreen> screen, bool utf8);
  // The one wait: until the deadline, typed input (for_input) or a wake (for_wake).
  Woke wait_for(std::optional<TimePoint> deadline, bool for_input, bool for_wake);
  bool signal_pending() const;
  bool handle_signals();  // true when it followed the terminal (a resize, a suspend)
  void follow_size();
  void suspend();
  [[noreturn]] void end_by_signal(int signal_number);
  void give_back();
  void request_size();
  void update_crash_bytes();
  std::optional<TimePoint> blink();  // the next phase change, if any

  std::unique_ptr<TerminfoScreen> screen_;
  bool utf8_;
  int input_fd_ = 0;
  int output_fd_ = 1;
  std::vector<KeySequence> described_keys_;
  TimePoint blink_epoch_;
  bool finished_ = false;
  bool hung_up_ = false;
  bool blocking_reads_ = false;  // a wait for a key may block in read (terminal_session.cpp)
  std::string restore_size_;     // CSI 8;rows;cols t when the size was asked to change
  std::function<void()> silence_;
};

}  // namespace drovak
