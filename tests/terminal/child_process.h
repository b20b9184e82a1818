#pragma once
// Runs programs from the tests by argument vector (no shell in between) and
// collects their standard output and exit status.

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace drovak::test {

struct Finished {
  int status = -1;  // exit status, or 128 + the signal that ended it
  std::string out;  // what it wrote on standard output
};

// Runs argv to its end, with `input` on its standard input.
Finished run(const std::vector<std::string>& argv, const std::string& input = {});

// Where an executable of that name lies on PATH, if anywhere.
std::optional<std::string> find_on_path(const std::string& name);

// A program that runs on while the test talks to it through pipes.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const std::vector<std::string>& extra_env = {});
  ~Child();
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool started() const { return pid_ > 0; }
  int pid() const { return pid_; }
  void write_input(const std::string& bytes);
  void close_input();
  // Reads up to `count` bytes of its output, waiting for them at most `limit`.
  std::string read_output(std::size_t count, std::chrono::seconds limit);
  void close_output();
  // What it has written so far, waiting at most `limit` for the first of it.
  std::string read_available(std::chrono::milliseconds limit);
  // Its exit status once it has ended.
  std::optional<int> poll_exit();
  // Waits for its end at most `limit`; nothing if it is still running (then it is killed).
  std::optional<int> wait(std::chrono::seconds limit);

 private:
  int pid_ = -1;
  int input_ = -1;
  int output_ = -1;
};

}  // namespace drovak::test
