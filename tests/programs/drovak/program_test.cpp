// The game program's answers to its command line, given before any terminal
// or picture is touched: its standard output, standard error and status.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/record_text.h"
#include "tests/support/temp_dir.h"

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

// Both programs, run from the build tree: -h and -V are --help and
// --version, and the help names the manual page's file there, which "man
// NAME" would not find.
TEST(GameProgram, HelpAndVersionGoToStandardOutputWithStatus0) {
  for (const std::string program : {"drovak", "drovak-replay"}) {
    const std::string path = program == "drovak" ? DROVAK_GAME : DROVAK_REPLAY;
    const test::ChildResult help = test::run({path, "--help"});
    EXPECT_EQ(help.exit_status, 0) << program;
    EXPECT_EQ(help.err, "") << program;
    EXPECT_THAT(help.out, StartsWith("usage: " + program)) << program;
    EXPECT_THAT(help.out, HasSubstr("\nMore in man -l " DROVAK_BUILT_MANUALS "/" + program + ".6.gz.\n")) << program;
    EXPECT_EQ(test::run({path, "-h"}).out, help.out) << program;

    const test::ChildResult version = test::run({path, "--version"});
    EXPECT_EQ(version.exit_status, 0) << program;
    EXPECT_EQ(version.err, "") << program;
    EXPECT_EQ(version.out, program + " " DROVAK_PROJECT_VERSION "\n");
    EXPECT_EQ(test::run({path, "-V"}).out, version.out) << program;
  }
  // The build tree's own data directory is among those searched.
  EXPECT_THAT(game({"--help"}).out, HasSubstr("/data\n"));
}

// The game copied into a prefix as an install lays it out (DIR/games, its
// pictures in DIR/share/games/drovak): the help lists each directory that can
// hold the pictures once, and none that cannot (DIR/data), and the manual by
// its name.
TEST(GameProgram, HelpOfAnInstalledGameListsOnlyTheDirectoriesThatCanHoldThePictures) {
  const testing::TempDir prefix;
  std::filesystem::create_directories(prefix.path() / "games");
  std::filesystem::create_directories(prefix.path() / "share" / "games" / "drovak");
  const auto game_copy = prefix.path() / "games" / "drovak";
  std::filesystem::copy_file(DROVAK_GAME, game_copy);
  const test::ChildResult help = test::run({game_copy.string(), "--help"});
  EXPECT_EQ(help.exit_status, 0) << test::describe(help);
  std::string directories = "looked up in:\n  the current directory\n";
  if (std::filesystem::is_directory(DROVAK_INSTALLED_DATA_DIR)) directories += "  " DROVAK_INSTALLED_DATA_DIR "\n";
  directories += "  " + (prefix.path() / "share" / "games" / "drovak").string() + "\nMore in man drovak.\n";
  EXPECT_THAT(help.out, HasSubstr(directories)) << help.out;
}

// A build tree whose path holds a terminal's escape: the help names its
// manual page and picture directory with the escape shown, not sent.
TEST(GameProgram, HelpShowsTheControlCharactersOfTheProgramsOwnPath) {
  const testing::TempDir dir;
  const auto tree = dir.path() / "tree\x1b[2J";
  std::filesystem::create_directories(tree / "app");
  std::filesystem::create_directories(tree / "man");
  std::filesystem::create_directories(tree / "data");
  std::filesystem::copy_file(DROVAK_GAME, tree / "app" / "drovak");
  std::ofstream(tree / "man" / "drovak.6.gz").put('\n');
  const test::ChildResult help = test::run({(tree / "app" / "drovak").string(), "--help"});
  EXPECT_EQ(help.exit_status, 0) << test::describe(help);
  const std::string shown = dir.path().string() + "/tree\\x1b[2J";
  EXPECT_THAT(help.out, HasSubstr("\n  " + shown + "/data\nMore in man -l " + shown + "/man/drovak.6.gz.\n"))
      << help.out;
  EXPECT_EQ(help.out.find('\x1b'), std::string::npos) << help.out;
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

TEST(GameProgram, ARecordFileThatExistsOrCannotBeWrittenIsRefusedBeforeTheGameStarts) {
  const testing::TempDir dir;
  const auto earlier = dir.write_text("game.rec", "an earlier game\n");
  const auto link = dir.path() / "link.rec";
  const auto dangling = dir.path() / "dangling.rec";
  std::filesystem::create_symlink(earlier, link);
  std::filesystem::create_symlink(dir.path() / "made.rec", dangling);
  struct Case {
    std::vector<std::string> arguments;
    std::string message;
  };
  const std::vector<Case> cases = {
      {{"--record", earlier.string()},
       "drovak: the record file '" + earlier.string() + "' exists already; --overwrite replaces it\n"},
      {{"--record", (dir.path() / "none" / "game.rec").string()},
       "drovak: cannot write the record file '" + (dir.path() / "none" / "game.rec").string() +
           "': No such file or directory\n"},
      // --overwrite replaces a regular file only: not what a link points at,
      // dangling or not, nor a device.
      {{"--record", link.string(), "--overwrite"},
       "drovak: cannot write the record file '" + link.string() +
           "': it is a symbolic link; --overwrite replaces only a regular file\n"},
      {{"--record", dangling.string(), "--overwrite"},
       "drovak: cannot write the record file '" + dangling.string() +
           "': it is a symbolic link; --overwrite replaces only a regular file\n"},
      {{"--record", "/dev/full", "--overwrite"},
       "drovak: cannot write the record file '/dev/full': it is a device; --overwrite replaces only a regular file\n"},
  };
  for (const Case& c : cases) {
    const test::ChildResult result = game(c.arguments);
    EXPECT_EQ(result.exit_status, 2) << c.message;
    EXPECT_EQ(result.out, "") << c.message;
    EXPECT_EQ(result.err, c.message);
  }
  EXPECT_EQ(testing::read_text(earlier), "an earlier game\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "made.rec"));
}

// Redirected play, in a directory where the title picture cannot be read,
// so that the game ends with the fatal report as soon as it has read it.
TEST(GameProgram, RedirectedPlayIsRecordedAndTheRecordReplaysIt) {
  const testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "DROVAK!.SCR");
  const auto record = dir.path() / "game.rec";
  const auto play = [&](const std::vector<std::string>& options, const std::string& input) {
    test::ChildSetup setup;
    setup.arguments = {DROVAK_GAME};
    setup.arguments.insert(setup.arguments.end(), options.begin(), options.end());
    setup.directory = dir.path();
    setup.input_text = input;
    return test::run_child(setup);
  };
  const test::ChildResult first = play({"--record", "game.rec"}, "x\n\nq\n");
  EXPECT_EQ(first.exit_status, 1) << test::describe(first);  // the picture's fatal report
  const std::string header = "drovak record 2\ngame " DROVAK_PROJECT_VERSION "\n";
  EXPECT_EQ(testing::without_times_and_checks(testing::read_text(record)),
            header + "check 1 _\nkey _ x\nkey _ {Enter}\ncheck 2 _\nkey _ {Enter}\n");

  const test::ChildResult from = test::run({DROVAK_REPLAY, "--from", record.string(), "--data", dir.path().string()});
  const test::ChildResult keys = test::run({DROVAK_REPLAY, "--data", dir.path().string()}, "x\n\n");
  EXPECT_EQ(from.exit_status, 0) << test::describe(from);
  EXPECT_FALSE(from.out.empty());
  EXPECT_TRUE(from.out == keys.out) << "the record does not replay the game it was made from";

  EXPECT_EQ(play({"--record", "game.rec"}, "\n").exit_status, 2);
  const test::ChildResult again = play({"--overwrite", "--record", "game.rec"}, "\n");
  EXPECT_EQ(again.exit_status, 1) << test::describe(again);
  EXPECT_EQ(testing::without_times_and_checks(testing::read_text(record)), header + "check 1 _\nkey _ {Enter}\n");
}

// A file-size limit reached by the record is a record that stops short, as on
// a full disk, not a game killed by SIGXFSZ: with no byte allowed the record
// is refused at the start, with 40 the game plays on and its record ends with
// its last whole line, which replays.
TEST(GameProgram, AFileSizeLimitStopsTheRecordShortNotTheGame) {
  const std::optional<std::string> prlimit = test::find_on_path("prlimit");
  if (!prlimit) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  const testing::TempDir dir;
  std::filesystem::create_directory(dir.path() / "DROVAK!.SCR");  // the game ends at its first picture
  struct Case {
    std::vector<std::string> limited;  // the command that sets the limit, before the game's
    int status;
    std::string err;
    std::optional<std::string> record;  // nothing: no file left behind
  };
  const std::string picture_failure = "drovak: picture DROVAK!.SCR: " + dir.path().string() +
                                      "/DROVAK!.SCR cannot be read; searched " + dir.path().string() + "\n";
  const std::vector<Case> cases = {
      {{"/bin/sh", "-c", "ulimit -f 0 && exec \"$@\"", "sh"},
       2,
       "drovak: cannot write the record file 'game.rec': File too large\n",
       std::nullopt},
      {{*prlimit, "--fsize=0"}, 2, "drovak: cannot write the record file 'game.rec': File too large\n", std::nullopt},
      // The first lines and the first wait's check (44 bytes), not the first key.
      {{*prlimit, "--fsize=50"},
       1,
       picture_failure + "drovak: the record file 'game.rec' stops short: File too large\n",
       "drovak record 2\ngame " DROVAK_PROJECT_VERSION "\ncheck 1 _\n"},
  };
  for (const Case& c : cases) {
    const std::string shown = ::testing::PrintToString(c.limited);
    std::filesystem::remove(dir.path() / "game.rec");
    test::ChildSetup setup;
    setup.arguments = c.limited;
    setup.arguments.insert(setup.arguments.end(), {DROVAK_GAME, "--record", "game.rec"});
    setup.directory = dir.path();
    setup.environment = {{"SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22"}};  // no sound card
    setup.input_text = "x\n\nq\n";
    const test::ChildResult result = test::run_child(setup);
    EXPECT_EQ(result.signal, 0) << shown << " (SIGXFSZ is " << SIGXFSZ << ")";
    EXPECT_EQ(result.exit_status, c.status) << shown << test::describe(result);
    EXPECT_EQ(result.err, c.err) << shown;
    EXPECT_EQ(std::filesystem::exists(dir.path() / "game.rec"), c.record.has_value()) << shown;
    if (!c.record) continue;
    EXPECT_EQ(testing::without_times_and_checks(testing::read_text(dir.path() / "game.rec")), *c.record) << shown;
    const test::ChildResult replayed =
        test::run({DROVAK_REPLAY, "--from", (dir.path() / "game.rec").string(), "--data", dir.path().string()});
    EXPECT_EQ(replayed.exit_status, 0) << test::describe(replayed);
    EXPECT_EQ(replayed.err, "");
  }
}

// The record going to a pipe whose reader leaves once the first line is in:
// the game plays on to the end of its input and then says that its record
// stops short, with status 1, instead of dying by SIGPIPE.
TEST(GameProgram, ARecordThatCannotBeWrittenAnyMoreIsReportedAtTheEnd) {
  const testing::TempDir dir;
  const std::string fifo = (dir.path() / "game.rec").string();
  const std::string err = (dir.path() / "err").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  test::ChildSetup setup;
  setup.arguments = {"/bin/sh",  "-c", "err=$1; shift; exec \"$@\" 2>\"$err\"",
                     "sh",       err,  DROVAK_GAME,
                     "--record", fifo, "--overwrite"};
  test::Child game(setup);
  ASSERT_TRUE(game.started());
  const std::string got = test::read_line_from(reader, std::chrono::seconds(10));
  EXPECT_THAT(got, StartsWith("drovak record 2\n"));
  ::close(reader);
  game.write_input("x\n");  // the banner asks again, then the input ends
  game.close_input();
  const std::optional<int> status = game.wait(std::chrono::seconds(60));
  ASSERT_TRUE(status.has_value()) << "the game did not end";
  EXPECT_EQ(*status, 1) << "-1 is a death by a signal";
  EXPECT_EQ(testing::read_text(err), "drovak: the record file '" + fifo + "' stops short: Broken pipe\n");
}

}  // namespace
}  // namespace drovak
