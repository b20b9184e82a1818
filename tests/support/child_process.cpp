/*
 * Starts programs through posix_spawnp with pipes on their standard streams and learns how they
 * ended. Both run_child and Child go through spawn, which hands over the pid and the parent's pipe
 * ends; from then on its caller has to close and reap them. run_child feeds, drains and reaps in
 * one loop, while Child leaves the order of those steps to the test. A pid or descriptor of -1
 * means there is none. The first spawn leaves SIGPIPE ignored in the whole test process, and the
 * writes here rely on that to get an error instead.
 */
#include "tests/support/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace drovak::test {
namespace {

// Resetting the caller's variable makes a second call harmless; otherwise it could close an
// unrelated file that had since been given the same number.
void close_if_open(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// There is no destructor: spawn must close both ends or hand them on along every way out. Ends
// that were never opened stay -1, so close() works in any state.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  bool open() {
    int fds[2];
    // Close-on-exec keeps these ends out of other children; a stray copy of a write end would hold
    // back end of file. The dup2 copies made for the child do not carry the flag.
    if (::pipe2(fds, O_CLOEXEC) != 0) return false;
    read_end = fds[0];
    write_end = fds[1];
    return true;
  }
  void close() {
    close_if_open(read_end);
    close_if_open(write_end);
  }
};

// The test's environment with the setup's variables put over it.
std::vector<std::string> environment_for(const ChildSetup& setup) {
  std::vector<std::string> environment;
  for (char** e = environ; *e != nullptr; ++e) {
    const std::string entry = *e;
    const std::string name = entry.substr(0, entry.find('='));
    // An inherited entry is dropped, not just followed by the new one, since with two entries of
    // one name it would be up to the child which counts. With LANG in the setup, an inherited
    // "LANG=C" goes.
    const bool replaced = std::any_of(setup.environment.begin(), setup.environment.end(),
                                      [&](const auto& variable) { return variable.first == name; });
    if (!replaced) environment.push_back(entry);
  }
  for (const auto& [name, value] : setup.environment) environment.push_back(name + "=" + value);
  return environment;
}

// Builds the null-terminated array that exec wants. The pointers lead into `strings`, which must
// outlive the array and stay unchanged.
std::vector<char*> pointers(std::vector<std::string>& strings) {
  std::vector<char*> out;
  for (std::string& s : strings) out.push_back(s.data());
  out.push_back(nullptr);
  return out;
}

// The parent's ends of a started child's pipes; -1 for each it does not have.
struct Spawned {
  pid_t pid = -1;
  int input = -1;
  int output = -1;
  int errors = -1;
};

// On failure the pid stays -1 and every pipe end opened so far is closed; on success the caller
// owns the descriptors returned.
Spawned spawn(const ChildSetup& setup, bool capture_errors) {
  // A child that stops reading must not kill the test that writes to it.
  ::signal(SIGPIPE, SIG_IGN);
  Spawned spawned;
  if (setup.arguments.empty()) return spawned;
  Pipe in, out, err;
  if ((setup.input != Input::Closed && !in.open()) || !out.open() || (capture_errors && !err.open())) {
    in.close();
    out.close();
    err.close();
    return spawned;
  }
  // Closed ahead of the start, so that even the child's first write finds no reader.
  if (setup.output == Output::ClosedPipe) close_if_open(out.read_end);

  // The child carries these actions out in the order they are added: the dup2 calls must precede
  // closefrom, which closes the original pipe ends.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (setup.input == Input::Closed) {
    posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
  } else {
    posix_spawn_file_actions_adddup2(&actions, in.read_end, STDIN_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, out.write_end, STDOUT_FILENO);
  if (capture_errors) posix_spawn_file_actions_adddup2(&actions, err.write_end, STDERR_FILENO);
  // Only the three standard descriptors, as from a shell.
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // The change of directory comes before the exec, so a relative program path is resolved from the
  // new directory.
  if (!setup.directory.empty()) posix_spawn_file_actions_addchdir_np(&actions, setup.directory.c_str());

  // The test ignores SIGPIPE; a program started from a shell does not.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  // An empty mask, so that signals blocked in the test's thread are not blocked in the child too.
  sigset_t none;
  sigemptyset(&none);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);

  std::vector<std::string> arguments = setup.arguments;
  std::vector<std::string> environment = environment_for(setup);
  auto argv = pointers(arguments);
  auto envp = pointers(environment);
  pid_t pid = -1;
  const int failed = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  // The parent must let go of the child's ends. While it held the output's write end itself,
  // reading would never come to end of file.
  close_if_open(in.read_end);
  close_if_open(out.write_end);
  close_if_open(err.write_end);
  if (failed != 0) {
    in.close();
    out.close();
    err.close();
    return spawned;
  }
  spawned.pid = pid;
  spawned.input = in.write_end;
  spawned.output = out.read_end;
  spawned.errors = err.read_end;
  return spawned;
}

// Only one of the two fields is set: exit code 3 gives exit_status 3 and signal 0, while death by
// signal 9 leaves exit_status at -1.
void record_status(int raw, ChildResult& result) {
  if (WIFEXITED(raw)) result.exit_status = WEXITSTATUS(raw);
  if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
}

// Appends what can be read from `fd` now, waiting at most `timeout_ms` for the
// first of it; closes `fd` at its end.
void read_into(int& fd, std::string& text, int timeout_ms) {
  std::array<char, 1 << 16> buffer{};
  while (fd >= 0) {
    pollfd ready{fd, POLLIN, 0};
    const int polled = ::poll(&ready, 1, timeout_ms);
    if (polled < 0 && errno == EINTR) continue;
    if (polled <= 0) return;
    const ssize_t got = ::read(fd, buffer.data(), buffer.size());
    if (got > 0) {
      text.append(buffer.data(), static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      close_if_open(fd);
    }
    // Only the first wait may take time; after it the loop takes what is already there and returns
    // once the pipe is empty.
    timeout_ms = 0;
  }
}

}  // namespace

ChildResult run_child(const ChildSetup& setup) {
  ChildResult result;
  const auto start = std::chrono::steady_clock::now();
  Spawned child = spawn(setup, true);
  if (child.pid <= 0) return result;
  result.started = true;

  // Feeds the input and drains both outputs together, so that neither side
  // blocks on a full pipe, until the child has ended or time runs out.
  std::size_t fed = 0;
  if (setup.input == Input::Text && setup.input_text.empty()) close_if_open(child.input);
  // A blocking write to a full pipe would stop the loop, and with it the draining that the child
  // may be waiting for.
  if (child.input >= 0) ::fcntl(child.input, F_SETFL, O_NONBLOCK);
  const auto deadline = start + setup.time_limit;
  int status = 0;
  bool reaped = false;
  for (;;) {
    const pid_t done = ::waitpid(child.pid, &status, WNOHANG);
    // A waitpid error other than an interruption also ends the loop, but then there is no status
    // to record.
    if (done == child.pid || (done < 0 && errno != EINTR)) {
      reaped = done == child.pid;
      // Ended: what it wrote before is still in the pipes.
      read_into(child.output, result.out, 0);
      read_into(child.errors, result.err, 0);
      break;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      result.timed_out = true;
      ::kill(child.pid, SIGKILL);
      ::waitpid(child.pid, &status, 0);
      // The status of our own SIGKILL is not recorded, so `timed_out` alone tells what happened.
      reaped = false;
      break;
    }
    const bool feeding = setup.input == Input::Text && child.input >= 0;
    // poll skips negative descriptors, so a closed pipe, or an input that is not being fed, simply
    // drops out.
    std::array<pollfd, 3> fds{
        {{child.output, POLLIN, 0}, {child.errors, POLLIN, 0}, {feeding ? child.input : -1, POLLOUT, 0}}};
    // Waits at most 20 ms, because a child's end need not wake poll when a process it left behind
    // holds the pipes. With 5 ms left it waits 5.
    if (::poll(fds.data(), fds.size(), static_cast<int>(std::min<long>(left.count(), 20))) < 0 && errno != EINTR) {
      break;
    }
    // Any event counts, a hang-up included: read_into then meets end of file and closes the pipe,
    // which would otherwise wake poll on every turn.
    if (fds[0].revents != 0) read_into(child.output, result.out, 0);
    if (fds[1].revents != 0) read_into(child.errors, result.err, 0);
    if (feeding && fds[2].revents != 0) {
      // A write may take only part of the text; `fed` marks where the next one goes on.
      const ssize_t put = ::write(child.input, setup.input_text.data() + fed, setup.input_text.size() - fed);
      if (put > 0) fed += static_cast<std::size_t>(put);
      // An error other than a full pipe: the child stopped reading.
      if ((put < 0 && errno != EAGAIN && errno != EINTR) || fed == setup.input_text.size()) {
        close_if_open(child.input);
      }
    }
  }
  result.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
  close_if_open(child.input);
  close_if_open(child.output);
  close_if_open(child.errors);
  if (reaped) record_status(status, result);
  return result;
}

ChildResult run(const std::vector<std::string>& arguments, const std::string& input) {
  ChildSetup setup;
  setup.arguments = arguments;
  setup.input_text = input;
  return run_child(setup);
}

std::string describe(const ChildResult& result) {
  // The time limit is tested before the signal and exit status, which hold only their defaults
  // after a timeout.
  std::string text = !result.started      ? "did not start"
                     : result.timed_out   ? "was killed at its time limit (a hang)"
                     : result.signal != 0 ? "was ended by signal " + std::to_string(result.signal)
                                          : "exited with status " + std::to_string(result.exit_status);
  const auto tail = [](const std::string& s) { return s.size() > 1500 ? "..." + s.substr(s.size() - 1500) : s; };
  return text + " after " + std::to_string(result.elapsed.count()) + " ms\n--- stdout:\n" + tail(result.out) +
         "\n--- stderr:\n" + tail(result.err);
}

std::optional<std::string> find_on_path(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string dirs = path == nullptr ? "/usr/bin:/bin" : path;
  std::size_t start = 0;
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    const std::string candidate = dirs.substr(start, end - start) + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    // Steps over the colon: in "/a:/b" the entries start at 0 and 3, and the next start, 6, is
    // past the length of 5 and ends the loop.
    start = end + 1;
  }
  return std::nullopt;
}

Child::Child(const ChildSetup& setup) {
  const Spawned spawned = spawn(setup, false);
  pid_ = spawned.pid;
  input_ = spawned.input;
  output_ = spawned.output;
}

// A child still running here is killed and reaped, so none outlives its object.
Child::~Child() {
  close_input();
  close_output();
  if (pid_ > 0) wait(std::chrono::seconds(0));
}

// Blocks while the pipe is full. If the child has stopped reading, the rest is dropped without a
// report.
void Child::write_input(const std::string& bytes) {
  std::size_t done = 0;
  while (input_ >= 0 && done < bytes.size()) {
    const ssize_t n = ::write(input_, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
}

void Child::close_input() { close_if_open(input_); }

void Child::close_output() { close_if_open(output_); }

// The limit covers the whole call, not each read. The result is shorter than `count` at end of
// file or when time runs out.
std::string Child::read_output(std::size_t count, std::chrono::seconds limit) {
  std::string out;
  const auto until = std::chrono::steady_clock::now() + limit;
  while (output_ >= 0 && out.size() < count) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    pollfd fd{output_, POLLIN, 0};
    if (::poll(&fd, 1, static_cast<int>(left.count())) <= 0) break;
    char buffer[4096];
    // Never takes more than was asked, so later output stays in the pipe for the next call: for
    // 5000 bytes, at most 4096 and then the remainder.
    const ssize_t n = ::read(output_, buffer, std::min(sizeof buffer, count - out.size()));
    if (n <= 0) break;
    out.append(buffer, static_cast<std::size_t>(n));
  }
  return out;
}

std::optional<int> Child::wait(std::chrono::seconds limit) {
  if (pid_ <= 0) return std::nullopt;
  const auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    int raw = 0;
    if (::waitpid(pid_, &raw, WNOHANG) == pid_) {
      // Forgets the pid once reaped, since the system may give it to another process that a later
      // kill would hit. A second wait then returns nothing.
      pid_ = -1;
      ChildResult ended;
      record_status(raw, ended);
      return ended.exit_status;
    }
    // Tested after waitpid, so even a limit of zero collects a child that has already ended.
    if (std::chrono::steady_clock::now() >= until) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Still running past its limit: a hang. End it so that the test run goes on.
  ::kill(pid_, SIGKILL);
  ::waitpid(pid_, nullptr, 0);
  pid_ = -1;
  return std::nullopt;
}

// Reads in blocks of up to 64 bytes, so the result may run on past the line end; without one in
// time, it holds the partial line.
std::string read_line_from(int fd, std::chrono::milliseconds limit) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  std::string got;
  while (got.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{fd, POLLIN, 0};
    ::poll(&ready, 1, 100);
    char bytes[64];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n > 0) got.append(bytes, static_cast<std::size_t>(n));
  }
  return got;
}

}  // namespace drovak::test
