// The game program's answers to its command line, given before any terminal
// or picture is touched: its standard output, standard error and status.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace drovak {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

test::ChildResult game(const std::vector<std::string>& arguments) {
  std::vector<std::string> command = {DROVAK_GAME};
  command.insert(command.end(), arguments.begin(), arguments.end());
  test::ChildResult result = test::run(command, "\n");
  EXPECT_TRUE(result.started) << "cannot start " << DROVAK_GAME;
  return result;
}

TEST(GameProgram, HelpAndVersionGoToStandardOutputWithStatus0) {
  const test::ChildResult help = game({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_THAT(help.out, StartsWith("usage: drovak"));
  EXPECT_THAT(help.out, HasSubstr("man drovak"));
  // The build tree's own data directory is among those searched.
  EXPECT_THAT(help.out, HasSubstr("/data\n"));

  const test::ChildResult version = game({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.err, "");
  EXPECT_EQ(version.out, "drovak " DROVAK_PROJECT_VERSION "\n");
}

TEST(GameProgram, BadArgumentsAreRefusedInOneLineWithStatus2BeforeTheGameStarts) {
  for (const std::vector<std::string>& arguments :
       std::vector<std::vector<std::string>>{{"--bogus"}, {"extra"}, {"-x", "--help"}}) {
    const test::ChildResult result = game(arguments);
    const std::string shown = ::testing::PrintToString(arguments);
    EXPECT_EQ(result.exit_status, 2) << shown;
    // Not even the banner: the game has not started.
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_THAT(result.err, StartsWith("drovak: ")) << shown;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << shown << result.err;
  }
}

}  // namespace
}  // namespace drovak
