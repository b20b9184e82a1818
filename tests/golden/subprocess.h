#pragma once
// Runs a program with an argument list (no shell), feeds it standard input and
// collects what it wrote to standard output and standard error.

#include <optional>
#include <string>
#include <vector>

namespace drovak {

struct ProcessResult {
  int exit_status = -1;  // the exit status, or -1 when it was ended by a signal
  int signal = 0;        // the signal that ended it, 0 if it exited
  std::string out;
  std::string err;
};

enum class StandardInput {
  Piped,   // the given text, then end of file
  Closed,  // no standard input at all: reading it fails
};

// Nothing when the program could not be started at all.
std::optional<ProcessResult> run_process(const std::string& program,
                                         const std::vector<std::string>& arguments,
                                         const std::string& standard_input = "",
                                         StandardInput mode = StandardInput::Piped);

}  // namespace drovak
