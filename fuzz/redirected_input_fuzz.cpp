// The game's line input with standard input redirected, under any bytes: each
// line of input (and a last one without its line end) is read as one typed
// line of at most 255 characters, and the end of the input ends the program
// cleanly instead of hanging or reading on.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fcntl.h>
#include <string>

#include "console/console.h"
#include "console/line_editor.h"
#include "console/program_end.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/terminal/redirected.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovak;
  if (size > 60000) return 0;  // more would not fit in the pipe before it is read
  int input[2];
  fuzz::check(::pipe(input) == 0, "no pipe");
  std::size_t written = 0;
  while (written < size) {
    const ssize_t n = ::write(input[1], data + written, size - written);
    fuzz::check(n > 0, "the input pipe refused the bytes");
    written += static_cast<std::size_t>(n);
  }
  ::close(input[1]);
  const int output = ::open("/dev/null", O_WRONLY);

  std::size_t lines_in_input = 0;
  for (std::size_t i = 0; i < size; ++i) lines_in_input += data[i] == '\n';
  if (size > 0 && data[size - 1] != '\n') ++lines_in_input;

  std::size_t lines_read = 0;
  {
    RedirectedDisplay display(output);
    RedirectedKeyboard keyboard(input[0], &display);
    fuzz::QuietPlatform quiet(display, keyboard);
    Console console(quiet.platform);
    try {
      for (;;) {
        const std::string line = console.read_line();
        fuzz::check(line.size() <= kMaxLineLength, "a line longer than the limit");
        fuzz::check(++lines_read <= lines_in_input, "more lines read than the input holds");
      }
    } catch (const ProgramEnd& end) {
      fuzz::check(end.reason == ProgramEnd::Reason::EndOfInput, "the input did not end cleanly");
    }
  }
  fuzz::check(lines_read == lines_in_input, "a line of the input was lost");
  ::close(input[0]);
  ::close(output);
  return 0;
}
