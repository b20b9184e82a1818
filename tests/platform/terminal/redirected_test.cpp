// Redirected input and output: lines in, plain text out, a closed reader ends the game.

#include "platform/terminal/redirected.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

namespace drovak {
namespace {

// Goes through unsigned char so that bytes from 128 up stay positive codes instead of turning
// negative. Each byte becomes one key, which suits ASCII text only: the two bytes of é would give
// two keys, so the tests spell é out as Key::character(130).
std::vector<Key> chars(const std::string& text) {
  std::vector<Key> keys;
  for (unsigned char c : text) keys.push_back(Key::character(c));
  return keys;
}

// The left side is taken by value and returned, so a chain such as chars("a") + kEnter builds up
// one list and leaves the named operands as they were.
std::vector<Key> operator+(std::vector<Key> a, const std::vector<Key>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<Key> kEnter = {Key::named(KeyName::Enter)};

TEST(RedirectedInput, EachLineIsItsKeysThenEnter) {
  // Each pair is a line without its line end and the keys it must give. The long ones fix the
  // limit: 300 letters give 255 and then Enter, so the limit cuts typed keys but not the Enter.
  // With 254 letters, the Left key adds no character and b still fits as the 255th.
  const std::vector<std::pair<std::string, std::vector<Key>>> cases = {
      {"walk", chars("walk") + kEnter},
      {"", kEnter},
      {"  gun ", chars("  gun ") + kEnter},
      {"a\tb", chars("a") + std::vector<Key>{Key::named(KeyName::Tab)} + chars("b") + kEnter},
      {"\xc3\xa9t\xc3\xa9", std::vector<Key>{Key::character(130), Key::character('t'), Key::character(130)} + kEnter},
      {"x\x1b[Dy", chars("x") + std::vector<Key>{Key::named(KeyName::Left)} + chars("y") + kEnter},
      {"\x01", std::vector<Key>{Key::named(KeyName::Unmapped)} + kEnter},
      {std::string(300, 'a'), chars(std::string(255, 'a')) + kEnter},
      // Nothing after the 255th character is typed, editing keys neither.
      {std::string(255, 'a') + "\x1b[Db", chars(std::string(255, 'a')) + kEnter},
      {std::string(254, 'a') + "\x1b[Db",
       chars(std::string(254, 'a')) + std::vector<Key>{Key::named(KeyName::Left)} + chars("b") + kEnter},
  };
  for (const auto& [line, keys] : cases) {
    auto got = keys_of_line(line);
    EXPECT_EQ(std::vector<Key>(got.begin(), got.end()), keys) << testing::PrintToString(line);
  }
}

// Owns both ends of a pipe. An end is -1 when it is closed or was never opened, and closing sets
// it back to -1, so the destructor does not close a number that may by then belong to another
// file.
struct Pipe {
  int read_end = -1;
  int write_end = -1;
  Pipe() {
    int fds[2];
    if (pipe(fds) == 0) {
      read_end = fds[0];
      write_end = fds[1];
    }
  }
  ~Pipe() {
    close_read();
    close_write();
  }
  void close_read() {
    if (read_end >= 0) close(read_end);
    read_end = -1;
  }
  void close_write() {
    if (write_end >= 0) close(write_end);
    write_end = -1;
  }
  void write_text(const std::string& text) const {
    // On a blocking pipe a write returns once the whole text is in, so text larger than the pipe's
    // room needs a reader running at the same time.
    ASSERT_EQ(write(write_end, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  }
  // Reads until no write end is open, so close_write() must come first or this waits forever.
  std::string read_all() const {
    std::string out;
    char buffer[4096];
    ssize_t n;
    while ((n = read(read_end, buffer, sizeof buffer)) > 0) out.append(buffer, static_cast<std::size_t>(n));
    return out;
  }
};

TEST(RedirectedInput, ReadsLfAndCrLfLinesAndALastLineWithoutItsEndThenEnds) {
  Pipe input;
  input.write_text("walk\r\nrun\n\nst");
  // The 13 bytes fit in the pipe, so no thread is needed. Closing the write end is what lets the
  // keyboard see the end after "st", which has no line end of its own.
  input.close_write();
  RedirectedKeyboard keyboard{input.read_end};
  EXPECT_FALSE(keyboard.is_console());
  std::vector<Key> got;
  while (auto key = keyboard.read_key()) got.push_back(*key);
  EXPECT_EQ(got, chars("walk") + kEnter + chars("run") + kEnter + kEnter + chars("st") + kEnter);
  EXPECT_FALSE(keyboard.read_key().has_value()) << "the end of input stays the end";
}

TEST(RedirectedInput, AnEndlessLineKeepsLittleMemoryAndTheInputStillEnds) {
  Pipe input;
  constexpr std::size_t kLineBytes = 64u << 20;
  // Written from a thread: the pipe holds far less than the line.
  std::thread writer([&input] {
    std::string block(1 << 16, '\xc3');
    for (std::size_t i = 0; i < block.size(); i += 2) block[i + 1] = '\xa9';  // é, two bytes each
    // 64 MiB in blocks of 64 KiB is 1024 writes, and each block holds whole characters, so no é is
    // split between two blocks.
    for (std::size_t written = 0; written < kLineBytes; written += block.size()) input.write_text(block);
    input.write_text("\nwalk\n");
    input.close_write();
  });
  // The peak memory of the process never falls, so the difference taken after reading is what the
  // reading added to it.
  rusage before{};
  getrusage(RUSAGE_SELF, &before);
  RedirectedKeyboard keyboard{input.read_end};
  std::vector<Key> got;
  while (auto key = keyboard.read_key()) got.push_back(*key);
  // The loop above ends only once the writer has closed its end, so the join cannot hang. It must
  // come before the pipe goes out of scope, since the thread uses it by reference.
  writer.join();
  rusage after{};
  getrusage(RUSAGE_SELF, &after);
  EXPECT_EQ(got, std::vector<Key>(255, Key::character(130)) + kEnter + chars("walk") + kEnter);
  // A reader that kept the line would have grown by its 64 MB (ru_maxrss is in kilobytes).
  EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 16 * 1024) << "the reader kept the endless line";
}

TEST(RedirectedOutput, WritesPlainTextInTheOrderItWasWritten) {
  Pipe output;
  CellGrid cells{};
  // Made before the cells are filled: the expected text holds cells set later, so the view has to
  // look at the grid itself.
  ScreenView view{cells, 1, 1, CursorShape::Hidden};
  {
    RedirectedDisplay display{output.write_end};
    EXPECT_FALSE(display.is_console());
    for (unsigned char c : std::string("Command")) display.wrote_char(c);
    display.wrote_char(205);
    display.wrote_char(0);
    display.wrote_char('>');
    display.wrote_line_end();
    cells[0] = Cell{201, 0x1E};
    cells[1] = Cell{'X', 0x9C};
    // Row 25, column 80, the last cell. The expected text has 23 empty lines for rows 2 to 24 and
    // 79 spaces before the z: blanks at a row's end are dropped, those before a character are
    // kept.
    cells[kScreenColumns * 24 + 79] = Cell{'z', 7};
    // Leaves a line open, so the picture has to end it before its own first row.
    display.wrote_char('a');
    display.showed_picture(view);
    display.present(view);
    // The program ends in the middle of a line: the text still ends with a line end.
    for (unsigned char c : std::string("Press")) display.wrote_char(c);
  }
  output.close_write();
  std::string expected =
      "Command\xe2\x95\x90 >\na\n\xe2\x95\x94X\n" + std::string(23, '\n') + std::string(79, ' ') + "z\nPress\n";
  EXPECT_EQ(output.read_all(), expected);
}

TEST(RedirectedOutput, AClosedReaderEndsTheInputInsteadOfFailingForever) {
  // By default a write to a pipe without a reader would kill the test program. Ignored, it fails
  // with EPIPE, which the display can handle.
  std::signal(SIGPIPE, SIG_IGN);
  Pipe output;
  Pipe input;
  // More keys are waiting than the test reads, so the missing key at the end comes from the closed
  // display and not from input that ran out.
  input.write_text("walk\nwalk\n");
  RedirectedDisplay display{output.write_end};
  RedirectedKeyboard keyboard{input.read_end, &display};
  CellGrid cells{};
  ScreenView view{cells, 1, 1, CursorShape::Hidden};
  EXPECT_TRUE(keyboard.read_key().has_value());
  output.close_read();
  display.wrote_char('a');
  display.present(view);
  EXPECT_TRUE(display.closed());
  EXPECT_EQ(display.write_error(), 0) << "a reader that goes away is a quiet end";
  EXPECT_FALSE(keyboard.read_key().has_value());
}

TEST(RedirectedOutput, OutputThatCannotBeWrittenEndsTheInputAndSaysWhy) {
  // Every write to /dev/full fails with ENOSPC, as on a full disk.
  int full = open("/dev/full", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(full, 0);
  Pipe input;
  input.write_text("walk\n");
  RedirectedDisplay display{full};
  RedirectedKeyboard keyboard{input.read_end, &display};
  CellGrid cells{};
  ScreenView view{cells, 1, 1, CursorShape::Hidden};
  display.wrote_char('a');
  display.present(view);
  EXPECT_TRUE(display.closed());
  EXPECT_EQ(display.write_error(), ENOSPC);
  EXPECT_FALSE(keyboard.read_key().has_value());
  // Finishing after the failure must keep the first error for whoever reports it.
  display.finish();
  EXPECT_EQ(display.write_error(), ENOSPC);
  close(full);
}

}  // namespace
}  // namespace drovak
