/*
 * Forks and execs a program with its standard descriptors joined to pipes, then collects its
 * output and the way it ended. run_child prepares the pipes, the environment and the argument
 * array before the fork, since become_child must not allocate memory. The parent then feeds the
 * input and drains both outputs in one poll loop, waits for the exit until the same deadline, and
 * kills a child that is still there. describe turns the result into text for test messages.
 */
#include "tests/surroundings/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace drovak::surroundings {
namespace {

// The -1 marks a descriptor as done: closing it again does nothing, and poll skips negative
// descriptors, so run_child can pass finished ones to it unchecked.
void close_if_open(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// In the child, between fork and exec: only async-signal-safe calls.
[[noreturn]] void become_child(const ChildSetup& setup, int in_read, int out_write, int err_write,
                               const std::vector<char*>& argv, const std::vector<char*>& envp) {
  // The test may ignore SIGPIPE; a program started from a shell does not.
  ::signal(SIGPIPE, SIG_DFL);
  // For Closed no input pipe was made, so in_read is -1 and there is nothing to duplicate.
  if (setup.input == Input::Closed) {
    ::close(STDIN_FILENO);
  } else {
    ::dup2(in_read, STDIN_FILENO);
  }
  ::dup2(out_write, STDOUT_FILENO);
  ::dup2(err_write, STDERR_FILENO);
  // Drops what else the test had open below 256. The pipe descriptors are close-on-exec, but their
  // dup2 copies at 0 to 2 are not and so survive the exec.
  for (int fd = 3; fd < 256; ++fd) ::close(fd);
  // Status 126 means the directory could not be entered, 127 that the exec failed; the caller sees
  // both as a started child that exited. A relative program path is resolved after this change of
  // directory.
  if (!setup.directory.empty() && ::chdir(setup.directory.c_str()) != 0) ::_exit(126);
  ::execve(argv[0], argv.data(), envp.data());
  ::_exit(127);
}

}  // namespace

ChildResult run_child(const ChildSetup& setup) {
  ChildResult result;
  int in[2] = {-1, -1};
  int out[2] = {-1, -1};
  int err[2] = {-1, -1};
  if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) return result;
  if (setup.input != Input::Closed && ::pipe2(in, O_CLOEXEC) != 0) return result;
  // Closed before the fork, so that the child does not inherit a reading end that would keep its
  // own output pipe alive. The loop below then watches standard error alone.
  if (setup.output == Output::ClosedPipe) close_if_open(out[0]);

  // The test's environment with the setup's variables put over it.
  std::vector<std::string> environment;
  // With A=1 inherited and A=2 in the setup, the old entry is skipped and the child gets A=2
  // alone.
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    bool replaced = false;
    for (const auto& [n, v] : setup.environment) replaced = replaced || n == name;
    if (!replaced) environment.push_back(entry);
  }
  for (const auto& [name, value] : setup.environment) environment.push_back(name + "=" + value);
  // envp and argv borrow the characters of environment and setup.arguments, so neither may change
  // before the exec.
  std::vector<char*> envp;
  for (const std::string& e : environment) envp.push_back(const_cast<char*>(e.c_str()));
  envp.push_back(nullptr);
  std::vector<char*> argv;
  for (const std::string& a : setup.arguments) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) become_child(setup, in[0], out[1], err[1], argv, envp);
  // If the parent kept the writing ends of out and err, its reads below would never meet end of
  // file.
  close_if_open(in[0]);
  close_if_open(out[1]);
  close_if_open(err[1]);
  if (pid < 0) {
    close_if_open(in[1]);
    close_if_open(out[0]);
    close_if_open(err[0]);
    return result;
  }
  result.started = true;

  // Feeds the input and drains both outputs until they close or time runs out.
  std::size_t fed = 0;
  if (setup.input == Input::Text && setup.input_text.empty()) close_if_open(in[1]);
  // A blocking write of more than the pipe holds could wait on a child that is itself waiting for
  // its output to be drained. Nonblocking, the loop writes what fits and returns to reading.
  if (in[1] >= 0) ::fcntl(in[1], F_SETFL, O_NONBLOCK);
  const auto deadline = start + setup.time_limit;
  while (out[0] >= 0 || err[0] >= 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      break;
    }
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0},
                     {setup.input == Input::Text ? in[1] : -1, POLLOUT, 0}};
    if (::poll(fds, 3, static_cast<int>(std::min<long>(left.count(), 200))) < 0 && errno != EINTR) break;
    for (int i = 0; i < 2; ++i) {
      int& fd = i == 0 ? out[0] : err[0];
      // A hang-up sets revents too; the read then gives 0 once the pipe is empty, which closes the
      // descriptor.
      if (fd < 0 || fds[i].revents == 0) continue;
      char buffer[8192];
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n > 0) {
        (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        close_if_open(fd);
      }
    }
    if (in[1] >= 0 && setup.input == Input::Text && fds[2].revents != 0) {
      const ssize_t n = ::write(in[1], setup.input_text.data() + fed, setup.input_text.size() - fed);
      if (n > 0) fed += static_cast<std::size_t>(n);
      if (n < 0 && errno != EAGAIN && errno != EINTR) fed = setup.input_text.size();  // the child stopped reading
      if (fed == setup.input_text.size()) close_if_open(in[1]);
    }
  }

  // The outputs are closed, but the child may still run (it closed them, or
  // they were never ours to read): wait for it within the same time limit.
  int status = 0;
  // Stays false after a timeout in either loop, which leads to the kill and the blocking wait
  // below.
  bool reaped = false;
  while (!result.timed_out) {
    const pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid || done < 0) {
      reaped = done == pid;
      break;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      result.timed_out = true;
      break;
    }
    ::usleep(10000);
  }
  if (!reaped) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
  }
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  // For OpenSilent the writing end is held until here, so the child met no end of file while it
  // ran.
  close_if_open(in[1]);
  close_if_open(out[0]);
  close_if_open(err[0]);
  if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

// The time limit is tested before the signal, because a child killed at its limit normally carries
// SIGKILL's number as well. Of 2000 bytes of output, tail keeps "..." and the bytes from offset
// 500 on.
std::string describe(const ChildResult& result) {
  std::string text = !result.started   ? "did not start"
                     : result.timed_out ? "was killed at its time limit (a hang)"
                     : result.signal != 0 ? "was ended by signal " + std::to_string(result.signal)
                                          : "exited with status " + std::to_string(result.exit_status);
  const auto tail = [](const std::string& s) { return s.size() > 1500 ? "..." + s.substr(s.size() - 1500) : s; };
  return text + " after " + std::to_string(result.elapsed.count()) + " ms\n--- stdout:\n" + tail(result.out) +
         "\n--- stderr:\n" + tail(result.err);
}

}  // namespace drovak::surroundings
