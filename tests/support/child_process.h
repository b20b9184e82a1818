#pragma once
// Runs a program from the tests as a child, by argument vector (no shell in
// between), with chosen surroundings: extra environment, working directory,
// what its standard input and output are, and a time limit after which it is
// killed (a hang is a failure, never a stuck test run).

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace drovak::test {

enum class Input {
  Text,        // a pipe carrying `input_text`, then closed (end of file)
  Closed,      // no standard input at all: descriptor 0 is closed
  OpenSilent,  // a pipe kept open that never carries a byte
};

enum class Output {
  Captured,    // a pipe the test reads
  ClosedPipe,  // a pipe whose reading end is closed before the child starts
};

struct ChildSetup {
  std::vector<std::string> arguments;  // the program first: a path, or a name looked up on PATH
  std::vector<std::pair<std::string, std::string>> environment;  // set over the test's own
  std::filesystem::path directory;                               // the working directory; empty keeps the test's
  Input input = Input::Text;
  std::string input_text;
  Output output = Output::Captured;
  std::chrono::seconds time_limit{120};
};

struct ChildResult {
  bool started = false;
  bool timed_out = false;  // killed at the time limit
  int exit_status = -1;    // -1 when a signal ended it
  int signal = 0;          // the signal that ended it, 0 if it exited
  std::string out;
  std::string err;
  std::chrono::milliseconds elapsed{0};
};

// Runs the child to its end: feeds its input, collects both outputs, and
// stops reading once it has ended (a daemon it leaves behind may hold the
// pipes open, as tmux's server does).
ChildResult run_child(const ChildSetup& setup);

// The common case: `arguments` run to their end with `input` on standard input.
ChildResult run(const std::vector<std::string>& arguments, const std::string& input = {});

// For failure messages: how the child ended, and the tail of its output.
std::string describe(const ChildResult& result);

// Where an executable of that name lies on PATH, if anywhere.
std::optional<std::string> find_on_path(const std::string& name);

// Reads from `fd` (a pipe, a FIFO) until a line end has come or `limit` has
// passed; all that came.
std::string read_line_from(int fd, std::chrono::milliseconds limit);

// A program that runs on while the test talks to it through pipes. Its
// standard error is the test's own; `input_text` and `time_limit` are not used.
class Child {
 public:
  explicit Child(const ChildSetup& setup);
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  void write_input(const std::string& bytes);
  void close_input();
  // Reads up to `count` bytes of its output, waiting for them at most `limit`.
  std::string read_output(std::size_t count, std::chrono::seconds limit);
  void close_output();
  // Waits for its end at most `limit`: its exit status (-1 when a signal
  // ended it), or nothing if it was still running (then it is killed).
  std::optional<int> wait(std::chrono::seconds limit);

 private:
  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

}  // namespace drovak::test
