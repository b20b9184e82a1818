/*
 * Starts a program with its standard input and output on pipes and lets a test talk to it step by
 * step, or run it whole. A Child owns the two pipe ends and the process id; each becomes -1 once
 * closed or reaped, which turns later calls on it into no-ops. run builds on Child: a thread feeds
 * the input while the caller's thread gathers output and polls for the exit. find_on_path stands
 * apart and looks up a program in PATH.
 */
#include "tests/terminal/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace drovak::test {
namespace {

// The result borrows the strings' buffers, so the vector must outlive it and stay unchanged; the
// closing null is what the spawn call needs to find the end.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// Folds both endings into one number as shells do: exit 3 gives 3, death by signal 9 gives 137.
int decode_status(int raw) {
  if (WIFEXITED(raw)) return WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) return 128 + WTERMSIG(raw);
  return -1;
}

}  // namespace

Finished run(const std::vector<std::string>& argv, const std::string& input) {
  Child child{argv};
  Finished finished;
  if (!child.started()) return finished;
  // Fed from a second thread because write_input blocks on a full pipe, and the program may not
  // read on until its output is drained. The thread uses the input end only, the loop below the
  // output end and the process id.
  std::thread feeder([&] {
    child.write_input(input);
    child.close_input();
  });
  // Read until the program has ended, not until its output closes: a program
  // may leave a daemon behind that holds the pipe (tmux's server does).
  auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::optional<int> status;
  while (!status && std::chrono::steady_clock::now() < until) {
    finished.out += child.read_available(std::chrono::milliseconds(20));
    status = child.poll_exit();
  }
  // Picks up what the program wrote between the last read and its exit.
  finished.out += child.read_available(std::chrono::milliseconds(0));
  feeder.join();
  // Without a status after 120 seconds, wait with a zero limit checks once more, then kills the
  // program; the result is then -1.
  finished.status = status ? *status : child.wait(std::chrono::seconds(0)).value_or(-1);
  return finished;
}

std::optional<std::string> find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string dirs = path == nullptr ? "/usr/bin:/bin" : path;
  std::size_t start = 0;
  // For "/usr/bin:/bin" the first pass ends at 8, the second starts at 9 and ends at 13, and start
  // becomes 14, past the size, which stops the loop.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

Child::Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env) {
  int in[2];
  int out[2];
  if (pipe(in) != 0) return;
  if (pipe(out) != 0) {
    close(in[0]);
    close(in[1]);
    return;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  // The child must not keep the writing end of its own input, or it would never see end of file
  // after close_input. Standard error is not redirected and stays the test's.
  posix_spawn_file_actions_addclose(&actions, in[1]);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  std::vector<std::string> args = argv;
  std::vector<std::string> env;
  for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
  env.insert(env.end(), extra_env.begin(), extra_env.end());
  auto arg_pointers = pointers(args);
  auto env_pointers = pointers(env);
  pid_t pid = -1;
  if (posix_spawnp(&pid, args[0].c_str(), &actions, nullptr, arg_pointers.data(), env_pointers.data()) == 0) {
    pid_ = pid;
  }
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends, so that end of file on output_ depends on the program and
  // its descendants alone.
  close(in[0]);
  close(out[1]);
  input_ = in[1];
  output_ = out[0];
}

// A child not yet reaped gets end of file on its input, but no time to act on it: the zero limit
// means one check, then SIGKILL.
Child::~Child() {
  close_input();
  close_output();
  if (pid_ > 0) wait(std::chrono::seconds(0));
}

void Child::write_input(const std::string& bytes) {
  std::size_t done = 0;
  while (input_ >= 0 && done < bytes.size()) {
    ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void Child::close_input() {
  if (input_ >= 0) close(input_);
  input_ = -1;
}

void Child::close_output() {
  if (output_ >= 0) close(output_);
  output_ = -1;
}

// Gives fewer than count bytes at the time limit, at end of file or on an error. It takes no more
// than count from the pipe, so the rest waits for the next call: for 5000 bytes, a full first read
// of 4096 leaves at most 904 for the second.
std::string Child::read_output(std::size_t count, std::chrono::seconds limit) {
  std::string out;
  auto until = std::chrono::steady_clock::now() + limit;
  while (output_ >= 0 && out.size() < count) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{output_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    ssize_t n = ::read(output_, buffer, std::min(sizeof buffer, count - out.size()));
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

std::string Child::read_available(std::chrono::milliseconds limit) {
  std::string out;
  int timeout = static_cast<int>(limit.count());
  while (output_ >= 0) {
    pollfd fd{output_, POLLIN, 0};
    if (poll(&fd, 1, timeout) <= 0) break;
    char buffer[65536];
    ssize_t n = ::read(output_, buffer, sizeof buffer);
    if (n <= 0) {
      close_output();
      break;
    }
    out.append(buffer, static_cast<std::size_t>(n));
    // The limit applies to the first chunk; after it, the loop takes just what is already there.
    timeout = 0;
  }
  return out;
}

std::optional<int> Child::poll_exit() {
  if (pid_ <= 0) return std::nullopt;
  int raw = 0;
  if (waitpid(pid_, &raw, WNOHANG) != pid_) return std::nullopt;
  // The status can be collected once. Forgetting the id keeps later calls from waiting on or
  // killing an unrelated process that was given the same number.
  pid_ = -1;
  return decode_status(raw);
}

std::optional<int> Child::wait(std::chrono::seconds limit) {
  if (pid_ <= 0) return std::nullopt;
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int raw = 0;
    pid_t done = waitpid(pid_, &raw, WNOHANG);
    if (done == pid_) {
      pid_ = -1;
      return decode_status(raw);
    }
    // Tested after waitpid, so even a zero limit still collects a program that has already ended.
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running past its limit: a hang. End it so that the test run goes on.
  kill(pid_, SIGKILL);
  // Collects the killed process so that no zombie remains; its status is dropped, and the empty
  // result tells the caller of the hang.
  waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return std::nullopt;
}

}  // namespace drovak::test
