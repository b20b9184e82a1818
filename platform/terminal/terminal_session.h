#pragma once
// The game's hold on a real terminal: takes it over (modes, alternate screen,
// size), shows the console's cells through the curses screen, waits for keys
// while blinking and following resizes, and gives everything back exactly as it
// was, whether the game ends by itself, by a signal or by a crash.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/terminal/curses_screen.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/waiting.h"

namespace drovak {

class TerminalSession final : public Display, public Waiting {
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

  // Waits until typed bytes can be read (true) or the deadline passes (false),
  // following resizes, blinking, Ctrl+Z and the ending signals in the meantime.
  bool wait_for(std::optional<TimePoint> deadline, bool for_input);
  void wait_until(TimePoint deadline) override { wait_for(deadline, false); }

  void bell() { screen_->bell(); }
  int input_fd() const { return input_fd_; }
  // The keys this terminal's description names, for the key decoder.
  const std::vector<KeySequence>& described_keys() const { return described_keys_; }
  bool utf8() const { return utf8_; }

  // Called before the terminal is given back after an ending signal (the music stops).
  void on_ending_signal(std::function<void()> silence) { silence_ = std::move(silence); }

  // Gives the terminal back; with the last screen, writes it onto the normal screen.
  void finish(bool leave_last_screen);

 private:
  TerminalSession(std::unique_ptr<CursesScreen> screen, bool utf8);
  void handle_signals();
  void follow_size();
  void suspend();
  [[noreturn]] void end_by_signal(int signal_number);
  void give_back();
  void request_size();
  void update_crash_bytes();

  std::unique_ptr<CursesScreen> screen_;
  bool utf8_;
  int input_fd_ = 0;
  int output_fd_ = 1;
  bool finished_ = false;
  std::string restore_size_;  // CSI 8;rows;cols t when the size was asked to change
  std::function<void()> silence_;
  std::vector<KeySequence> described_keys_;
  TimePoint blink_epoch_;
};

}  // namespace drovak
