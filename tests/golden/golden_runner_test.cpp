// The golden runner as the suite uses it: it passes a case that matches,
// fails one that does not with a readable report, and rewrites the expected
// events on request.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace drovak {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

class GoldenRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    write("case.keys", "\nn\nwalk\n");
    write("case.args", "seed 5\n");
  }

  void write(const std::string& name, const std::string& text) { temp_.write_text(name, text); }
  std::string read(const std::string& name) {
    std::ifstream file(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  test::ChildResult run_runner() {
    return test::run({DROVAK_GOLDEN_RUNNER, DROVAK_REPLAY_TOOL, (dir_ / "case").string(), DROVAK_BUILT_PICTURES});
  }
  test::ChildResult run_replay() {
    return test::run({DROVAK_REPLAY_TOOL, "--seed", "5", "--data", DROVAK_BUILT_PICTURES, "--keys",
                      (dir_ / "case.keys").string()});
  }

  testing::TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
};

TEST_F(GoldenRunnerTest, PassesWhenTheEventsMatch) {
  write("case.expected.jsonl", run_replay().out);
  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST_F(GoldenRunnerTest, FailsWithTheDifferingRowsAndHowToRegenerate) {
  std::string expected = run_replay().out;
  const std::string walked = "Location:  Quadrant( 1 )";
  const std::size_t at = expected.rfind(walked);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, walked.size(), "Location:  Quadrant( 9 )");
  write("case.expected.jsonl", expected);

  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_THAT(result.err, AllOf(HasSubstr("case: the replay differs from case.expected.jsonl"),
                                HasSubstr(": eof\n"),
                                HasSubstr("expected |Location:  Quadrant( 9 )"),
                                HasSubstr("actual   |Location:  Quadrant( 1 )"),
                                HasSubstr("scripts/regen-golden")));
}

TEST_F(GoldenRunnerTest, FailsWithoutAnExpectedFileAndSaysHowToMakeOne) {
  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_THAT(result.err, AllOf(HasSubstr("no expected events yet"), HasSubstr("scripts/regen-golden")));
}

TEST_F(GoldenRunnerTest, FailsWhenTheReplayRefusesTheCase) {
  write("case.keys", "{Nonsense}");
  write("case.expected.jsonl", "");
  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_THAT(result.err, AllOf(HasSubstr("status 2"), HasSubstr("unknown key name {Nonsense}")));
}

TEST_F(GoldenRunnerTest, UpdateModeWritesTheCurrentEvents) {
  write("case.expected.jsonl", "stale\n");
  ::setenv("DROVAK_GOLDEN_UPDATE", "1", 1);
  const test::ChildResult result = run_runner();
  ::unsetenv("DROVAK_GOLDEN_UPDATE");
  EXPECT_EQ(result.exit_status, 0) << result.err;
  EXPECT_EQ(read("case.expected.jsonl"), run_replay().out);
  EXPECT_EQ(run_runner().exit_status, 0);
}

}  // namespace
}  // namespace drovak
