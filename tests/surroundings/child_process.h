#pragma once
// Runs a built program as a child with chosen surroundings: its arguments,
// extra environment, working directory, what its standard input and output
// are, and a time limit after which it is killed (a hang is a failure, never a
// stuck test run).

#include <chrono>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace drovak::surroundings {

enum class Input {
  Text,        // a pipe carrying `input_text`, then closed (end of file)
  Closed,      // no standard input at all: descriptor 0 is closed
  OpenSilent,  // a pipe kept open that never carries a byte
};

enum class Output {
  Captured,    // a pipe the test reads to its end
  ClosedPipe,  // a pipe whose reading end is closed before the child starts
};

struct ChildSetup {
  std::vector<std::string> arguments;  // the program first
  std::vector<std::pair<std::string, std::string>> environment;  // set on top of the test's own
  std::filesystem::path directory;     // the working directory; empty keeps the test's
  Input input = Input::Text;
  std::string input_text;
  Output output = Output::Captured;
  std::chrono::seconds time_limit{60};
};

struct ChildResult {
  bool started = false;
  bool timed_out = false;  // killed at the time limit
  int exit_status = -1;    // -1 when a signal ended it
  int signal = 0;
  std::string out;
  std::string err;
  std::chrono::milliseconds elapsed{0};
};

ChildResult run_child(const ChildSetup& setup);

// For failure messages: how the child ended, and the tail of its output.
std::string describe(const ChildResult& result);

}  // namespace drovak::surroundings
