// A keys file is read as what was opened is, not as its name looked a moment
// before: a pipe in the place of a regular file is read whole, every key kept.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/temp_dir.h"
#include "tools/replay/keys_file.h"

namespace drovak {
namespace {

std::vector<Key> every_key(Keyboard& keys) {
  std::vector<Key> read;
  while (const std::optional<Key> key = keys.read_key()) read.push_back(*key);
  return read;
}

const std::vector<Key> kWalkEnterEnter = {Key::character('w'), Key::character('a'), Key::character('l'),
                                          Key::character('k'), Key::named(KeyName::Enter),
                                          Key::named(KeyName::Enter)};

// A pipe made at `path`, which the thread returned fills with `text` once
// the pipe is opened for reading.
std::thread filled_pipe(const std::string& path, std::string text) {
  EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0) << path;
  return std::thread([path, text = std::move(text)] {
    if (std::FILE* out = std::fopen(path.c_str(), "wb")) {
      std::fputs(text.c_str(), out);
      std::fclose(out);
    }
  });
}

TEST(KeysFile, AFileOrAPipeGivesEveryKeyOnce) {
  const testing::TempDir dir;
  const std::string file = dir.write_text("game.keys", "walk\n{Enter}").string();
  OpenedKeys from_file = open_keys_file(file);
  ASSERT_NE(from_file.keys, nullptr) << from_file.error;
  EXPECT_EQ(every_key(*from_file.keys), kWalkEnterEnter);

  // A pipe cannot be read twice, once to check and once to type.
  const std::string pipe = (dir.path() / "keys.fifo").string();
  std::thread writer = filled_pipe(pipe, "walk\n{Enter}");
  OpenedKeys from_pipe = open_keys_file(pipe);
  writer.join();
  ASSERT_NE(from_pipe.keys, nullptr) << from_pipe.error;
  EXPECT_EQ(every_key(*from_pipe.keys), kWalkEnterEnter) << "the pipe's keys were lost to a second reading";
}

TEST(KeysFile, AMalformedKeyIsRefusedWithItsPlaceWhateverTheFileIs) {
  const testing::TempDir dir;
  const std::string file = dir.write_text("bad.keys", "walk\nrun{Foo\n").string();
  const OpenedKeys refused = open_keys_file(file);
  EXPECT_EQ(refused.keys, nullptr);
  EXPECT_EQ(refused.error, file + ":2:4: unclosed key name (write {{ for the character {)");

  const std::string pipe = (dir.path() / "bad.fifo").string();
  std::thread writer = filled_pipe(pipe, "walk\nrun{Foo\n");
  const OpenedKeys from_pipe = open_keys_file(pipe);
  writer.join();
  EXPECT_EQ(from_pipe.keys, nullptr);
  EXPECT_EQ(from_pipe.error, pipe + ":2:4: unclosed key name (write {{ for the character {)");
}

}  // namespace
}  // namespace drovak
