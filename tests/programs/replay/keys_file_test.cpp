// A keys file is read as what was opened is, not as its name looked a moment
// before: a pipe in the place of a regular file is read whole, every key kept.

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/keyboard.h"
#include "tests/support/filled_pipe.h"
#include "tests/support/temp_dir.h"
#include "programs/replay/keys_file.h"

namespace drovak {
namespace {

std::vector<Key> every_key(Keyboard& keys) {
  std::vector<Key> read;
  while (const std::optional<Key> key = keys.read_key()) read.push_back(*key);
  return read;
}

const std::vector<Key> kWalkEnterEnter = {Key::character('w'), Key::character('a'),        Key::character('l'),
                                          Key::character('k'), Key::named(KeyName::Enter), Key::named(KeyName::Enter)};

TEST(KeysFile, AFileOrAPipeGivesEveryKeyOnce) {
  const testing::TempDir dir;
  const std::string file = dir.write_text("game.keys", "walk\n{Enter}").string();
  OpenedKeys from_file = open_keys_file(file);
  ASSERT_NE(from_file.keys, nullptr) << from_file.error;
  EXPECT_EQ(every_key(*from_file.keys), kWalkEnterEnter);

  // A pipe cannot be read twice, once to check and once to type.
  const std::string pipe = (dir.path() / "keys.fifo").string();
  std::thread writer;
  ASSERT_TRUE(testing::make_filled_pipe(pipe, "walk\n{Enter}", writer));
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
  std::thread writer;
  ASSERT_TRUE(testing::make_filled_pipe(pipe, "walk\nrun{Foo\n", writer));
  const OpenedKeys from_pipe = open_keys_file(pipe);
  writer.join();
  EXPECT_EQ(from_pipe.keys, nullptr);
  EXPECT_EQ(from_pipe.error, pipe + ":2:4: unclosed key name (write {{ for the character {)");
}

}  // namespace
}  // namespace drovak
