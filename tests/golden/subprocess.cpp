/*
 * Starts a child process with its three standard streams redirected, then runs one poll loop until
 * both output pipes reach end of file, and only then reaps the child. Descriptors use -1 for
 * closed, which close_fd sets and both the loop condition and poll rely on. The result holds the
 * collected bytes and how the child ended.
 */
#include "tests/golden/subprocess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>

extern char** environ;

namespace drovak {
namespace {

struct Pipe {
  int read_end = -1;
  int write_end = -1;
  bool open() {
    int fds[2];
    // Close-on-exec keeps the child from inheriting the raw pipe ends; a stray copy of the input's
    // write end would keep it from ever seeing end of file. The dup2 copies on 0, 1 and 2 stay
    // open.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
};

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

std::optional<ProcessResult> run_process(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& standard_input,
                                         StandardInput mode) {
  Pipe in, out, err;
  if (!in.open() || !out.open() || !err.open()) return std::nullopt;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (mode == StandardInput::Closed) {
    posix_spawn_file_actions_addclose(&actions, 0);
  } else {
    posix_spawn_file_actions_adddup2(&actions, in.read_end, 0);
  }
  posix_spawn_file_actions_adddup2(&actions, out.write_end, 1);
  posix_spawn_file_actions_adddup2(&actions, err.write_end, 2);

  // The pointers borrow from program and arguments, and the list must end in a null pointer.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must drop the child's ends, or its own copies would keep the output reads from
  // reaching end of file.
  close_fd(in.read_end);
  close_fd(out.write_end);
  close_fd(err.write_end);
  if (spawned != 0) {
    close_fd(in.write_end);
    close_fd(out.read_end);
    close_fd(err.read_end);
    return std::nullopt;
  }

  // Feed the input and drain both outputs together, so that neither side
  // blocks on a full pipe.
  ::signal(SIGPIPE, SIG_IGN);
  ::fcntl(in.write_end, F_SETFL, O_NONBLOCK);
  ProcessResult result;
  std::size_t fed = 0;
  if (standard_input.empty()) close_fd(in.write_end);
  std::array<char, 1 << 16> buffer{};
  while (out.read_end >= 0 || err.read_end >= 0) {
    // poll skips negative descriptors and reports zero revents for them, so closed pipes need no
    // special case.
    std::array<pollfd, 3> fds{{{out.read_end, POLLIN, 0},
                               {err.read_end, POLLIN, 0},
                               {in.write_end, POLLOUT, 0}}};
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, hang-up included, so remaining bytes are drained before read
      // returns 0.
      if (fds[i].revents == 0) continue;
      int& fd = i == 0 ? out.read_end : err.read_end;
      const ssize_t got = ::read(fd, buffer.data(), buffer.size());
      if (got > 0) {
        (i == 0 ? result.out : result.err).append(buffer.data(), static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close_fd(fd);
      }
    }
    if (fds[2].revents != 0) {
      const ssize_t put = ::write(in.write_end, standard_input.data() + fed, standard_input.size() - fed);
      if (put > 0) fed += static_cast<std::size_t>(put);
      // A partial write keeps the pipe open: with 65536 of 100000 bytes taken, the next write
      // offers 34464. Closing at the end signals end of file.
      if ((put < 0 && errno != EAGAIN && errno != EINTR) || fed == standard_input.size()) {
        close_fd(in.write_end);
      }
    }
  }
  close_fd(in.write_end);

  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // Exit code 3 gives exit_status 3 and signal 0; death by SIGKILL leaves exit_status at -1 and
  // sets signal to 9.
  if (WIFEXITED(status)) {
    result.exit_status = WEXITSTATUS(status);
  } else if (WIFSIGNALED(status)) {
    result.signal = WTERMSIG(status);
  }
  return result;
}

}  // namespace drovak
