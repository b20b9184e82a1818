/*
 * Opens pseudo-terminals with openpty and forkpty and works them from the master side. CountingPty
 * hands a caller stdio streams on the slave side while a thread counts what reaches the master; a
 * marker written behind the caller's output shows when the count has caught up. PtyProgram runs a
 * child on its own pty, and reads happen only inside its calls. What they read goes to a
 * transcript that keeps everything, while a second buffer holds only text not yet matched.
 */
#include "tests/platform/terminal/pty_driver.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <sstream>

#include "tests/support/temp_dir.h"

namespace drovak::test {
namespace {

const std::string kMarker = "\x1b]7777;settled\x07";

winsize size_of(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  return size;
}

}  // namespace

CountingPty::CountingPty(int rows, int columns) {
  winsize size = size_of(rows, columns);
  if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
  // Each stream gets its own duplicate, so fclose in the destructor leaves slave_ open to be
  // closed separately.
  out_ = fdopen(dup(slave_), "w");
  in_ = fdopen(dup(slave_), "r");
  reader_ = std::thread([this] {
    char buffer[65536];
    while (!stop_) {
      pollfd fd{master_, POLLIN, 0};
      if (poll(&fd, 1, 20) <= 0) continue;
      ssize_t n = read(master_, buffer, sizeof buffer);
      if (n <= 0) continue;
      // Counted before the marker is looked for: once settle() sees markers_seen_ rise, received_
      // already includes everything up to that marker.
      received_ += static_cast<std::size_t>(n);
      tail_.append(buffer, static_cast<std::size_t>(n));
      for (std::size_t at = tail_.find(kMarker); at != std::string::npos; at = tail_.find(kMarker)) {
        ++markers_seen_;
        tail_.erase(0, at + kMarker.size());
      }
      // A marker may be split between two reads, so its possible beginning is kept. The marker is
      // 15 bytes, so at most 14 of an unfinished one can be waiting here.
      if (tail_.size() > kMarker.size()) tail_.erase(0, tail_.size() - kMarker.size());
    }
  });
}

CountingPty::~CountingPty() {
  // The thread must end before master_ is closed, since it polls and reads it. Its 20 ms poll
  // timeout lets it notice stop_ even when nothing arrives.
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  if (out_ != nullptr) std::fclose(out_);
  if (in_ != nullptr) std::fclose(in_);
  if (slave_ >= 0) close(slave_);
  if (master_ >= 0) close(master_);
}

// The flush comes first because the marker bypasses out_'s buffer and would otherwise overtake the
// output. The count runs from the start, not from the last call, so all markers are taken off: 30
// bytes at the second call.
std::size_t CountingPty::settle() {
  std::fflush(out_);
  [[maybe_unused]] ssize_t n = write(slave_, kMarker.data(), kMarker.size());
  ++markers_sent_;
  while (markers_seen_ < markers_sent_) std::this_thread::yield();
  return received_ - static_cast<std::size_t>(markers_sent_) * kMarker.size();
}

PtyProgram::PtyProgram(const std::vector<std::string>& argv, const std::vector<std::string>& env, int rows,
                       int columns) {
  winsize size = size_of(rows, columns);
  // The modes a new pty starts with, read before the program can change them.
  int master = -1;
  int slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &size) == 0) {
    tcgetattr(slave, &initial_modes_);
    close(slave);
    close(master);
  }
  pid_ = forkpty(&master_, nullptr, &initial_modes_, &size);
  if (pid_ == 0) {
    for (const std::string& e : env) putenv(const_cast<char*>(e.c_str()));
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only if execvp fails; wait_for_exit() then gives 127, although started() was true.
    // _exit skips the exit handlers and stdio buffers copied from the parent.
    _exit(127);
  }
}

PtyProgram::~PtyProgram() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    // Keep reading so that it can write its farewell and end.
    drain(std::chrono::milliseconds(200));
    waitpid(pid_, nullptr, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtyProgram::signal(int number) const {
  if (pid_ > 0) kill(pid_, number);
}

termios PtyProgram::modes() const {
  termios now{};
  // The master side reads the modes the program set on its side.
  tcgetattr(master_, &now);
  return now;
}

void PtyProgram::hang_up() {
  if (master_ >= 0) close(master_);
  // Keeps the destructor from closing the descriptor again.
  master_ = -1;
}

void PtyProgram::type(const std::string& bytes) {
  [[maybe_unused]] ssize_t n = write(master_, bytes.data(), bytes.size());
}

bool PtyProgram::read_until(const std::string& text, std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  char buffer[65536];
  for (;;) {
    // Searched before reading, so text left by an earlier call counts at once. The match and all
    // before it are dropped: finding "ab" in "xabcab" leaves "cab" for the next call.
    if (auto at = seen_.find(text); at != std::string::npos) {
      seen_.erase(0, at + text.size());
      return true;
    }
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen_.append(buffer, static_cast<std::size_t>(n));
    transcript_.append(buffer, static_cast<std::size_t>(n));
  }
}

std::size_t PtyProgram::drain(std::chrono::milliseconds quiet) {
  std::size_t total = 0;
  char buffer[65536];
  for (;;) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(quiet.count())) <= 0) break;
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    total += static_cast<std::size_t>(n);
    transcript_.append(buffer, static_cast<std::size_t>(n));
  }
  // Discards unmatched text too, so a later read_until() finds only what comes after this drain.
  seen_.clear();
  return total;
}

void PtyProgram::resize(int rows, int columns) {
  winsize size = size_of(rows, columns);
  ioctl(master_, TIOCSWINSZ, &size);
}

std::optional<int> PtyProgram::wait_for_exit(std::chrono::milliseconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  while (pid_ > 0) {
    // Reading in each round keeps the pty's buffer from filling, which would block the program in
    // a write before it could end.
    drain(std::chrono::milliseconds(20));
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) {
      // The child is reaped, so its number may be reused; -1 stops the destructor and signal()
      // from using it.
      pid_ = -1;
      drain(std::chrono::milliseconds(0));
      if (WIFEXITED(raw)) return WEXITSTATUS(raw);
      if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
      return std::nullopt;
    }
    if (std::chrono::steady_clock::now() >= until) break;
  }
  return std::nullopt;
}

std::chrono::microseconds PtyProgram::cpu_time() const {
  // /proc/<pid>/stat fields 14 and 15: user and system time in clock ticks.
  const std::string text = testing::read_text("/proc/" + std::to_string(pid_) + "/stat");
  // The command name in field 2 may itself hold spaces or parentheses, so counting starts after
  // the last ')', at field 3.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  long ticks = 0;
  for (int i = 3; i <= 15 && fields >> field; ++i) {
    if (i >= 14) ticks += std::stol(field);
  }
  return std::chrono::microseconds(ticks * 1'000'000 / sysconf(_SC_CLK_TCK));
}

}  // namespace drovak::test
