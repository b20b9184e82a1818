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

#include "tests/golden/expected_file.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace drovak {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;

// Each test gets its own directory holding a case named "case" with keys and arguments but no
// expected file; a test that needs one writes it. The runner and the replay tool are run as real
// child processes.
class GoldenRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(temp_.ok());
    write("case.keys", "\nn\nwalk\n");
    // Must agree with the --seed that run_replay() passes, or the events stored for the case would
    // come from another seed than the runner's.
    write("case.args", "seed 5\n");
  }

  void write(const std::string& name, const std::string& text) { temp_.write_text(name, text); }
  std::string read(const std::string& name) { return testing::read_text(dir_ / name); }
  test::ChildResult run_runner() {
    return test::run({DROVAK_GOLDEN_RUNNER, DROVAK_REPLAY_TOOL, (dir_ / "case").string(), DROVAK_BUILT_PICTURES});
  }
  // Runs the replay directly, without the runner. It passes no --time, while the runner passes
  // 12:00:00.00 for this case, so the tests rely on both giving the same events.
  test::ChildResult run_replay() {
    return test::run(
        {DROVAK_REPLAY_TOOL, "--seed", "5", "--data", DROVAK_BUILT_PICTURES, "--keys", (dir_ / "case.keys").string()});
  }

  // What the runner stores for the replay's current events.
  std::string expected_file() {
    const EventsRead events = read_event_lines(run_replay().out);
    EXPECT_TRUE(events.events) << events.error;
    // The EXPECT above doesn't end the function, so value_or keeps a failed read from being
    // dereferenced and lets the test go on to report it.
    const ExpectedWritten written = write_expected(events.events.value_or(std::vector<nlohmann::json>{}));
    EXPECT_TRUE(written.text) << written.error;
    return written.text.value_or("");
  }
  // Sets the variable for this one run and removes it afterwards, since a later run_runner() in
  // the same test has to compare and not rewrite.
  test::ChildResult run_update(const std::string& names) {
    ::setenv("DROVAK_GOLDEN_UPDATE", names.c_str(), 1);
    test::ChildResult result = run_runner();
    ::unsetenv("DROVAK_GOLDEN_UPDATE");
    return result;
  }

  testing::TempDir temp_;
  const std::filesystem::path dir_ = temp_.path();
};

TEST_F(GoldenRunnerTest, PassesWhenTheEventsMatch) {
  write("case.expected", expected_file());
  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST_F(GoldenRunnerTest, FailsWithTheDifferingRowsAndHowToRegenerateTheCase) {
  std::string expected = expected_file();
  const std::string walked = "Location:  Quadrant( 1 )";
  // Takes the last occurrence, and the replacement has the same length, so the screen row keeps
  // its 80 cells and the file still reads as well formed.
  const std::size_t at = expected.rfind(walked);
  ASSERT_NE(at, std::string::npos);
  expected.replace(at, walked.size(), "Location:  Quadrant( 9 )");
  write("case.expected", expected);

  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_THAT(result.err,
              AllOf(HasSubstr("case: the replay differs from case.expected"), HasSubstr(": eof\n"),
                    HasSubstr("expected |Location:  Quadrant( 9 )"), HasSubstr("actual   |Location:  Quadrant( 1 )"),
                    HasSubstr("expected \"9\" in "), HasSubstr("run scripts/regen-golden case and review")));
}

TEST_F(GoldenRunnerTest, FailsOnAColourAloneAndOnAMalformedFile) {
  // The last screen's row 1 in another foreground: the comparison holds every attribute.
  std::string expected = expected_file();
  const std::size_t row = expected.rfind("\n 1|");
  ASSERT_NE(row, std::string::npos);
  // The inner find gives the bar after the row number, the outer one the bar that closes the
  // glyphs, and the next character is the foreground digit of column 1. This needs a row 1 without
  // a | among its glyphs.
  const std::size_t foreground = expected.find('|', expected.find('|', row) + 1) + 1;
  // Chooses between two digits so that the new one differs whatever the old one was: c becomes d,
  // anything else becomes c.
  expected[foreground] = expected[foreground] == 'c' ? 'd' : 'c';
  write("case.expected", expected);
  const test::ChildResult recoloured = run_runner();
  EXPECT_EQ(recoloured.exit_status, 1);
  EXPECT_THAT(recoloured.err, HasSubstr("column 1: expected"));

  write("case.expected", expected_file() + "stray words\n");
  const test::ChildResult malformed = run_runner();
  EXPECT_EQ(malformed.exit_status, 1);
  EXPECT_THAT(malformed.err, HasSubstr("case.expected: line "));
}

TEST_F(GoldenRunnerTest, FailsWithoutAnExpectedFileAndSaysHowToMakeOne) {
  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_THAT(result.err, AllOf(HasSubstr("no expected events yet"), HasSubstr("scripts/regen-golden case")));
}

// The runner gives up on the replay's status before it opens the expected file, so the empty file
// written here plays no part in the message.
TEST_F(GoldenRunnerTest, FailsWhenTheReplayRefusesTheCase) {
  write("case.keys", "{Nonsense}");
  write("case.expected", "");
  const test::ChildResult result = run_runner();
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_THAT(result.err, AllOf(HasSubstr("status 2"), HasSubstr("unknown key name {Nonsense}")));
}

TEST_F(GoldenRunnerTest, UpdateRewritesOnlyACaseItNamesAndShowsWhatChanged) {
  std::string stale = expected_file();
  const std::size_t at = stale.rfind("Location:  Quadrant( 1 )");
  ASSERT_NE(at, std::string::npos);
  // Offset 21 is the digit: "Location:" takes 0 to 8, two blanks 9 and 10, "Quadrant(" 11 to 19,
  // and a blank 20.
  stale[at + 21] = '7';
  write("case.expected", stale);

  // An update that names other cases, or none (the old "1"), compares as usual.
  for (const char* names : {"1", "other-case", ""}) {
    // Status 1 shows that the stale file was compared and found different; an update would have
    // returned 0.
    EXPECT_EQ(run_update(names).exit_status, 1) << names;
    EXPECT_EQ(read("case.expected"), stale) << names;
  }

  // The case comes second in the list, so the runner has to look past the first name.
  const test::ChildResult updated = run_update("other-case case");
  EXPECT_EQ(updated.exit_status, 0) << updated.err;
  EXPECT_THAT(updated.out, AllOf(HasSubstr("case: the new events differ from the old case.expected"),
                                 HasSubstr("expected |Location:  Quadrant( 7 )"),
                                 HasSubstr("actual   |Location:  Quadrant( 1 )"), HasSubstr("case: wrote ")));
  // The rewritten file must equal a fresh one exactly, which is also why the plain run then passes
  // and a second update finds nothing to change.
  EXPECT_EQ(read("case.expected"), expected_file());
  EXPECT_EQ(run_runner().exit_status, 0);
  EXPECT_THAT(run_update("case").out, HasSubstr("case: unchanged"));
}

}  // namespace
}  // namespace drovak
