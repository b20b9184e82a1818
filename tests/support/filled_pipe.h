#pragma once
// A named pipe in place of a file, for readers that must take what was opened
// as it is: a pipe cannot be read twice.

#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>

namespace drovak::testing {

// Makes a pipe at `path` (false when it cannot be made); the thread then
// writes `text` into it once a reader opens it, and closes it. Join it after
// the read.
inline bool make_filled_pipe(const std::string& path, std::string text, std::thread& writer) {
  if (::mkfifo(path.c_str(), 0600) != 0) return false;
  writer = std::thread([path, text = std::move(text)] {
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
      std::fwrite(text.data(), 1, text.size(), out);
      std::fclose(out);
    }
  });
  return true;
}

}  // namespace drovak::testing
