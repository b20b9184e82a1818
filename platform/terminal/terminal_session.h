#pragma once
// The game's hold on a real terminal: takes it over (modes, alternate screen,
// size), shows the console's cells through the curses screen, and gives
// everything back exactly as it was, whether the game ends by itself, by a
// signal or by a crash.
//
// A service thread of its own follows the terminal whatever the game is doing
// (reading a key, pausing, playing a tune in the foreground): it blinks, redraws
// after resizes, suspends on Ctrl+Z and ends the program on Ctrl+C and the other
// ending signals. One lock guards curses; the game thread takes it to present.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/display.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/key_decoder.h"

namespace drovak {

// The terminal descriptions to try, best first: the exact-colour (-direct)
// variant when COLORTERM says the terminal has 24-bit colour but TERM names a
// palette one (xterm-256color -> xterm-direct), then TERM itself.
std::vector<std::string> terminal_descriptions(std::string_view term, const char* colorterm);

class TerminalSession final : public Display {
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

  // Waits until typed bytes can be read (true) or the deadline passes (false).
  bool wait_for_input(std::optional<TimePoint> deadline) const;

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
  TerminalSession(std::unique_ptr<CursesScreen> screen, bool utf8);
  void serve();
  void handle_signals();  // with the lock held
  void follow_size();
  void suspend();
  [[noreturn]] void end_by_signal(int signal_number);
  void give_back();
  void request_size();
  void update_crash_bytes();
  std::optional<TimePoint> blink();  // with the lock held: the next phase change, if any

  std::unique_ptr<CursesScreen> screen_;
  bool utf8_;
  int input_fd_ = 0;
  int output_fd_ = 1;
  std::vector<KeySequence> described_keys_;
  TimePoint blink_epoch_;

  std::mutex mutex_;
  std::condition_variable fits_again_;
  bool finished_ = false;
  bool stopping_ = false;
  std::string restore_size_;  // CSI 8;rows;cols t when the size was asked to change
  std::function<void()> silence_;
  std::thread service_;
};

}  // namespace drovak
