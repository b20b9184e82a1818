/*
 * Checks how the game's arguments are turned into a command, and what the help text says, by
 * calling the parser and the help builder directly. Each test passes an argument list through a
 * small helper and looks at which alternative of the returned variant it holds: options to play
 * with, a request for help or version, or an error with its message. Most tests run over tables
 * that pair arguments with the expected value or message. The tests share no state, so they can
 * run in any order.
 */
#include "programs/drovak/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/terminal_safe.h"

namespace drovak {
namespace {

using ::testing::HasSubstr;

// Lets a test write its arguments as a braced list, with {} for none. The vector ends with the
// call, but the views in it point at string literals, which last as long as the program.
GameCommand parse(std::vector<std::string_view> arguments) { return parse_game_command_line(arguments); }

TEST(GameCommandLine, NoArgumentsPlayWithoutARecord) {
  const GameCommand command = parse({});
  // get_if gives a pointer into command, so the result needs a name that outlives the pointer; it
  // is null when the variant holds another alternative.
  const auto* options = std::get_if<PlayOptions>(&command);
  ASSERT_NE(options, nullptr);
  EXPECT_FALSE(options->record_file.has_value());
  EXPECT_FALSE(options->overwrite_record);
}

TEST(GameCommandLine, RecordTakesAFileAndOverwriteMayGoWithIt) {
  const std::vector<std::pair<std::vector<std::string_view>, bool>> cases = {
      {{"--record", "game.rec"}, false},
      {{"--record", "game.rec", "--overwrite"}, true},
      {{"--overwrite", "--record", "game.rec"}, true},
  };
  for (const auto& [arguments, overwrite] : cases) {
    const GameCommand command = parse(arguments);
    const auto* options = std::get_if<PlayOptions>(&command);
    // ASSERT, not EXPECT, as the next lines dereference the pointer. It leaves the whole test, so
    // the cases after a failing one are not run, and the printed arguments tell which one it was.
    ASSERT_NE(options, nullptr) << ::testing::PrintToString(arguments);
    // An empty optional never equals a value, so this also fails when no file name was kept.
    EXPECT_EQ(options->record_file, "game.rec");
    EXPECT_EQ(options->overwrite_record, overwrite);
  }
}

TEST(GameCommandLine, SeedTakesAWholeNumberFrom0To255AndGoesWithARecord) {
  // Both ends of the range are here, and a value with leading zeros, which counts as decimal:
  // "007" gives 7.
  const std::vector<std::pair<std::vector<std::string_view>, int>> cases = {
      {{"--seed", "0"}, 0},
      {{"--seed", "255"}, 255},
      {{"--seed", "007"}, 7},
      {{"--record", "game.rec", "--seed", "17"}, 17},
  };
  for (const auto& [arguments, seed] : cases) {
    const GameCommand command = parse(arguments);
    const auto* options = std::get_if<PlayOptions>(&command);
    ASSERT_NE(options, nullptr) << ::testing::PrintToString(arguments);
    EXPECT_EQ(options->seed, seed);
  }
  const GameCommand none = parse({});
  EXPECT_FALSE(std::get<PlayOptions>(none).seed.has_value()) << "without --seed the clock's seed";
}

TEST(GameCommandLine, WatchTakesARecordAndNothingThatWouldPlayOrWrite) {
  const GameCommand command = parse({"--watch", "game.rec"});
  const auto* options = std::get_if<PlayOptions>(&command);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->watch_file, "game.rec");
  EXPECT_FALSE(options->record_file.has_value());
  // An empty file name gets the same answer as a missing one. The message names --watch first even
  // where --record came before it, and with both --record and --overwrite present it is --record
  // that is named.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> refused = {
      {{"--watch"}, "--watch needs a file name"},
      {{"--watch", ""}, "--watch needs a file name"},
      {{"--watch", "a.rec", "--watch", "b.rec"}, "--watch is given twice"},
      {{"--watch", "a.rec", "--seed", "3"}, "--watch cannot go with --seed"},
      {{"--record", "b.rec", "--watch", "a.rec"}, "--watch cannot go with --record"},
      {{"--watch", "a.rec", "--record", "b.rec", "--overwrite"}, "--watch cannot go with --record"},
  };
  for (const auto& [arguments, message] : refused) {
    const GameCommand bad = parse(arguments);
    // Must come before std::get, which throws when the variant holds another alternative.
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(bad)) << message;
    EXPECT_THAT(std::get<CommandLineError>(bad).message, HasSubstr(message));
  }
}

// Arguments count from left to right, and the first that settles the outcome wins: "--help
// --bogus" shows the help, while "--bogus --help" is an error.
TEST(GameCommandLine, HelpAndVersionAnswerWhereTheyStand) {
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"--version"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"-h"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"-V"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"-V", "-h"})));
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--help", "--bogus"})));
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(parse({"--bogus", "--help"})));
}

// "--" ends the options, as in any program; the game takes no other argument.
TEST(GameCommandLine, DoubleDashEndsTheOptions) {
  EXPECT_TRUE(std::holds_alternative<PlayOptions>(parse({"--"})));
  // The temporary variant lives until the end of the full expression, so std::get may reach into
  // it here without a named command.
  EXPECT_EQ(std::get<PlayOptions>(parse({"--seed", "3", "--"})).seed, 3);
  // A value is taken as it stands.
  EXPECT_EQ(std::get<PlayOptions>(parse({"--record", "--"})).record_file, "--");
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> refused = {
      {{"--", "game.rec"}, "unexpected argument 'game.rec'; see --help"},
      {{"--", "--help"}, "unexpected argument '--help'; see --help"},
      {{"--", "--"}, "unexpected argument '--'; see --help"},
      {{"--seed", "3", "--", "--bogus"}, "unexpected argument '--bogus'; see --help"},
  };
  for (const auto& [arguments, message] : refused) {
    const GameCommand command = parse(arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(command)) << message;
    // The whole message is compared, not a part of it, so the closing "; see --help" is checked in
    // each case.
    EXPECT_EQ(std::get<CommandLineError>(command).message, message);
  }
}

// Each refusal is one line that fits 80 columns after "drovak: ", the usage
// left to --help.
TEST(GameCommandLine, BadArgumentsSayWhatIsWrongInOnePrintableLine) {
  // Short options do not combine ("-hV" is one unknown option), and a lone "-" is an argument, not
  // an option. After --seed, "-1" is read as its value and refused as a number. An empty seed is
  // quoted as '', unlike an empty file name, which counts as missing.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--bogus"}, "unknown option '--bogus'; see --help"},
      {{"-x"}, "unknown option '-x'"},
      {{"-hV"}, "unknown option '-hV'"},
      {{"--help=yes"}, "unknown option '--help=yes'"},
      {{"game.keys"}, "unexpected argument 'game.keys'"},
      {{"-"}, "unexpected argument '-'"},
      {{"--\x1b[2J"}, "unknown option '--\\x1b[2J'"},
      {{"--record"}, "--record needs a file name"},
      {{"--record", ""}, "--record needs a file name"},
      {{"--record", "a.rec", "--record", "b.rec"}, "--record is given twice"},
      {{"--record", "a.rec", "--overwrite", "--overwrite"}, "--overwrite is given twice"},
      {{"--overwrite"}, "--overwrite goes with --record FILE"},
      {{"--record", "a.rec", "b.rec"}, "unexpected argument 'b.rec'"},
      {{"--seed"}, "--seed needs a number from 0 to 255"},
      {{"--seed", "256"}, "--seed must be a whole number from 0 to 255, not '256'"},
      {{"--seed", "-1"}, "not '-1'"},
      {{"--seed", ""}, "not ''"},
      {{"--seed", "1x"}, "not '1x'"},
      {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
  };
  for (const auto& [arguments, message] : cases) {
    const GameCommand command = parse(arguments);
    const auto* bad = std::get_if<CommandLineError>(&command);
    ASSERT_NE(bad, nullptr) << message;
    EXPECT_THAT(bad->message, HasSubstr(message));
    // The cast matters where char is signed: a byte from 0x80 up would be negative and fail. A
    // line feed is 0x0a, below 0x20, so this also proves that the message is a single line.
    for (const char c : bad->message) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << bad->message;
    // The prefix takes 8 columns, which leaves 72 for the message.
    EXPECT_LE(std::string_view("drovak: ").size() + bad->message.size(), 80u) << bad->message;
  }
}

// On a 24-line terminal the whole help stays in view, the longest search
// (four directories) included, and no line is wider than 80 columns.
TEST(GameCommandLine, HelpNamesTheKeysThePictureDirectoriesInOrderAndTheManualInOneScreen) {
  // "." is to appear as words, and the two paths through "bin/.." in their short form:
  // /opt/drovak/bin/../data becomes /opt/drovak/data.
  const std::string help =
      game_help({".", "/usr/share/games/drovak", "/opt/drovak/bin/../data", "/opt/drovak/bin/../share/games/drovak"},
                "man -l /opt/drovak/man/drovak.6.gz");
  // Each part is looked for in the whole text by itself, so their order in the help is free.
  for (const char* part : {"usage: drovak",
                           "-h|--help",
                           "-V|--version",
                           "walk run talk gun knife gren flame punch kick status end",
                           "Backspace, Del",
                           "Left, Right",
                           "Home, End",
                           "Ctrl+Left/Right",
                           "Ctrl+End",
                           "Esc",
                           "Ins",
                           "Tab",
                           "Enter",
                           "Ctrl+C",
                           "Ctrl+L",
                           "Ctrl+Z",
                           "DROVAK!.SCR and endvak.scr",
                           "--seed N",
                           "--record FILE",
                           "--overwrite",
                           "--watch FILE",
                           "More in man -l /opt/drovak/man/drovak.6.gz.\n"}) {
    EXPECT_THAT(help, HasSubstr(part));
  }
  // One string over four lines, so the directories must follow each other directly and in the
  // order given.
  EXPECT_THAT(help, HasSubstr("  the current directory\n  /usr/share/games/drovak\n  /opt/drovak/data\n"
                              "  /opt/drovak/share/games/drovak\n"));
  const std::vector<std::string_view> lines = test::lines_of(help);
  for (const std::string_view line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_TRUE(help.ends_with('\n')) << "the help does not end with a line end";
  EXPECT_LE(lines.size(), 24u) << help;
}

}  // namespace
}  // namespace drovak
