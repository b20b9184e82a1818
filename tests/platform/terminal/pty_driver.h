#pragma once
// Drives programs on pseudo-terminals for the terminal tests and benchmarks: counts what
// a display sends, and runs a program on a pty of its own to time its answers.

#include <sys/types.h>
#include <termios.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace drovak::test {

// A pty whose far side only counts the bytes that arrive.
class CountingPty {
 public:
  CountingPty(int rows, int columns);
  ~CountingPty();
  std::FILE* out() const { return out_; }
  std::FILE* in() const { return in_; }
  // Waits until everything written so far has been counted; gives the count.
  std::size_t settle();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::FILE* out_ = nullptr;
  std::FILE* in_ = nullptr;
  std::atomic<std::size_t> received_{0};
  std::atomic<bool> stop_{false};
  std::string tail_;  // the end of what came, to find the marker in
  std::atomic<int> markers_seen_{0};
  int markers_sent_ = 0;
  std::thread reader_;
};

// A program running on a pty of its own, talked to through the master side.
class PtyProgram {
 public:
  PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows = 25,
             int columns = 80);
  ~PtyProgram();
  bool started() const { return pid_ > 0; }
  pid_t pid() const { return pid_; }
  // Sends a signal to the program while it runs; once it has ended (pid() is
  // -1) nothing is sent, since kill(-1) would reach every process.
  void signal(int number) const;
  void type(const std::string& bytes);
  // Reads until `text` has come (true), or `limit` passes.
  bool read_until(const std::string& text, std::chrono::milliseconds limit);
  // Reads whatever comes within `quiet` of the last byte.
  std::size_t drain(std::chrono::milliseconds quiet);
  // Changes the pty's size; the kernel tells the program with SIGWINCH.
  void resize(int rows, int columns);
  // Waits for its end at most `limit`, reading what it writes meanwhile;
  // its exit status, or 128 + the signal that ended it.
  std::optional<int> wait_for_exit(std::chrono::milliseconds limit);
  // Everything it has written so far.
  const std::string& transcript() const { return transcript_; }
  // CPU time the program has used so far, user and system.
  std::chrono::microseconds cpu_time() const;
  // The terminal's modes as they started, and as they are now.
  const termios& initial_modes() const { return initial_modes_; }
  termios modes() const;
  // Closes the terminal's far side, as closing a terminal window does.
  void hang_up();

 private:
  termios initial_modes_{};
  pid_t pid_ = -1;
  int master_ = -1;
  std::string seen_;
  std::string transcript_;
};

}  // namespace drovak::test
