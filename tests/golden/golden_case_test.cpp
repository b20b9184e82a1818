/*
 * Checks the reading of a case's args file by writing small ones into a temporary directory and
 * comparing the resulting paths, replay arguments and error texts. The picture directory handed in
 * is a made-up path that is only compared as text.
 */
#include "tests/golden/golden_case.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

namespace drovak {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class GoldenCaseTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.ok()); }

  // Each call overwrites case.args, so one test can try several contents in turn. The unnamed
  // stream closes at the end of its statement, which puts the text on disk before it is read back.
  GoldenCaseRead read_with_args(const std::string& args) {
    std::ofstream(dir_ / "case.args") << args;
    return read_golden_case(dir_ / "case", "/build/data");
  }

  testing::TempDir temp_;
  // Must stay declared after temp_, since members are initialised in that order and this one asks
  // temp_ for its path.
  const std::filesystem::path dir_ = temp_.path();
};

TEST_F(GoldenCaseTest, EmptyArgsGiveTheDefaultsAndTheBuiltPictures) {
  const GoldenCaseRead read = read_with_args("# nothing but a comment\n\n");
  ASSERT_TRUE(read.golden.has_value()) << read.error;
  EXPECT_EQ(read.golden->keys, dir_ / "case.keys");
  EXPECT_EQ(read.golden->expected, dir_ / "case.expected");
  EXPECT_THAT(read.golden->replay_arguments, ElementsAre("--seed", "0", "--time", "12:00:00.00", "--data",
                                                         "/build/data", "--keys", (dir_ / "case.keys").string()));
}

TEST_F(GoldenCaseTest, ReadsSeedTimeAndEachKindOfPictureDirectory) {
  const std::vector<std::pair<std::string, std::string>> data_cases = {
      {"built", "/build/data"},
      {"none", (dir_ / "no-pictures-here").string()},
      {"fixtures/short", (dir_ / "fixtures/short").string()},
  };
  for (const auto& [value, directory] : data_cases) {
    // Also covers a comment after a value and blanks before a key.
    const GoldenCaseRead read = read_with_args("seed 17   # the tick byte\n  time 09:05:33.50\ndata " + value + "\n");
    ASSERT_TRUE(read.golden.has_value()) << read.error;
    const auto& arguments = read.golden->replay_arguments;
    // The first six arguments are the seed, time and data pairs; the --keys pair after them is
    // checked in the test above.
    EXPECT_THAT(std::vector<std::string>(arguments.begin(), arguments.begin() + 6),
                ElementsAre("--seed", "17", "--time", "09:05:33.50", "--data", directory));
  }
}

TEST_F(GoldenCaseTest, RefusesWhatItCannotRead) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"speed 3\n", "case.args:1: unknown key 'speed'"},
      {"seed 1\nseed\n", "case.args:2: expected: KEY VALUE"},
      {"seed 1 2\n", "case.args:1: expected: KEY VALUE"},
  };
  for (const auto& [args, message] : cases) {
    const GoldenCaseRead read = read_with_args(args);
    EXPECT_FALSE(read.golden.has_value()) << args;
    EXPECT_THAT(read.error, HasSubstr(message));
  }
  EXPECT_THAT(read_golden_case(dir_ / "absent", "/build/data").error,
              HasSubstr("cannot read " + (dir_ / "absent.args").string()));
}

}  // namespace
}  // namespace drovak
