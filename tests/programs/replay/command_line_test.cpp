/*
 * Runs argument lists through parse_command_line and looks at which alternative of the Command
 * variant comes back: options for a replay, a music command, help, version or an error with its
 * message. The seed and time parsers and the help text are also tested directly. Arguments are
 * read from left to right, and many expectations depend on that order, on whether a word stands
 * where an option or a value is due, and on whether "--" came before it.
 */
#include "programs/replay/command_line.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/terminal_safe.h"

namespace drovak {
namespace {

using ::testing::HasSubstr;

// Gives the braced lists in the tests a vector to live in. The views point at string literals,
// which last as long as the program.
Command parse(std::vector<std::string_view> arguments) { return parse_command_line(arguments); }

TEST(CommandLine, DefaultsWithoutArguments) {
  const Command command = parse({});
  // get_if gives null when the variant holds another alternative, so the assertion after it must
  // come before any use of the pointer.
  const auto* options = std::get_if<ReplayOptions>(&command);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->seed, 0);
  EXPECT_EQ(options->time.hour, 12);
  EXPECT_EQ(options->time.minute, 0);
  EXPECT_EQ(options->time.second, 0);
  EXPECT_EQ(options->time.hundredths, 0);
  // No directory is an empty optional, not an empty string; an empty string given to --data is
  // refused, as a later test shows.
  EXPECT_FALSE(options->data_dir.has_value());
  EXPECT_EQ(options->keys_file, "-");
}

TEST(CommandLine, ReadsEveryOption) {
  // Seed and time are at the top of their ranges here, so this also shows that the limits
  // themselves are accepted.
  const Command command = parse({"--keys", "game.keys", "--seed", "255", "--time", "23:59:59.99", "--data", "pics"});
  const auto* options = std::get_if<ReplayOptions>(&command);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->seed, 255);
  EXPECT_EQ(options->time.hour, 23);
  EXPECT_EQ(options->time.minute, 59);
  EXPECT_EQ(options->time.second, 59);
  EXPECT_EQ(options->time.hundredths, 99);
  EXPECT_EQ(options->data_dir, "pics");
  EXPECT_EQ(options->keys_file, "game.keys");
}

TEST(CommandLine, FromTakesARecordAndGoesOnlyWithData) {
  const Command command = parse({"--data", "pics", "--from", "game.rec"});
  const auto* options = std::get_if<ReplayOptions>(&command);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->record_file, "game.rec");
  EXPECT_EQ(options->data_dir, "pics");
  const Command plain = parse({"--seed", "4"});
  // std::get throws if the variant holds something else, which fails the test without a separate
  // check.
  EXPECT_FALSE(std::get<ReplayOptions>(plain).record_file.has_value());
}

TEST(CommandLine, MusicTakesEveryTextAfterIt) {
  // Only a leading "-" makes an argument look like an option. The text " -" starts with a space
  // and "C-" merely ends with the sign, so both are kept, and so is the empty text.
  const Command command = parse({"music", "MB T110", "", " -", "C-"});
  const auto* music = std::get_if<MusicCommand>(&command);
  ASSERT_NE(music, nullptr);
  EXPECT_EQ(music->texts, (std::vector<std::string>{"MB T110", "", " -", "C-"}));
}

// "--" ends the options, as in any program: the replay then takes no other
// argument, and music takes what follows as TEXTs, a leading "-" and all.
TEST(CommandLine, DoubleDashEndsTheOptions) {
  EXPECT_TRUE(std::holds_alternative<ReplayOptions>(parse({"--"})));
  EXPECT_EQ(std::get<ReplayOptions>(parse({"--seed", "3", "--"})).seed, 3);
  // An option that needs a value takes the next argument without looking at it, so this "--" does
  // not end the options.
  EXPECT_EQ(std::get<ReplayOptions>(parse({"--keys", "--"})).keys_file, "--") << "a value is taken as it stands";
  // Only the first "--" is dropped; the second comes after the end of the options and is a TEXT
  // like "-x".
  EXPECT_EQ(std::get<MusicCommand>(parse({"music", "C", "--", "-x", "--"})).texts,
            (std::vector<std::string>{"C", "-x", "--"}));
  // After "--" the word music no longer names the command and counts as a stray argument. In the
  // last case "-x" comes before the "--" and is refused first.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> refused = {
      {{"--", "game.keys"}, "unexpected argument 'game.keys'; see --help"},
      {{"--", "music", "C"}, "unexpected argument 'music'; see --help"},
      {{"--seed", "3", "--", "--help"}, "unexpected argument '--help'; see --help"},
      {{"music", "--"}, "music needs at least one TEXT; see --help"},
      {{"music", "-x", "--", "C"}, "music takes only TEXTs, not options: '-x'; see --help"},
  };
  for (const auto& [arguments, message] : refused) {
    const Command command = parse(arguments);
    ASSERT_TRUE(std::holds_alternative<CommandLineError>(command)) << message;
    EXPECT_EQ(std::get<CommandLineError>(command).message, message);
  }
}

TEST(CommandLine, HelpAndVersionAnswerInThePlaceOfAnOptionButNotAsAValue) {
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--help"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"--version"})));
  // The answer is settled on reaching --help, so the unknown option behind it is never reported.
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"--seed", "3", "--help", "--bogus"})));
  // Read from left to right: what comes first is what is answered.
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(parse({"--bogus", "--help"})));
  // Once music has been read, --help is just an argument with a leading "-", and music refuses
  // those.
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(parse({"music", "--help"})));
  const Command keys = parse({"--keys", "--help"});
  const auto* options = std::get_if<ReplayOptions>(&keys);
  ASSERT_NE(options, nullptr);
  EXPECT_EQ(options->keys_file, "--help");
  EXPECT_TRUE(std::holds_alternative<ShowHelp>(parse({"-h"})));
  EXPECT_TRUE(std::holds_alternative<ShowVersion>(parse({"-V"})));
  // Short options cannot be joined: "-hV" is one unknown option, not "-h" and "-V".
  EXPECT_TRUE(std::holds_alternative<CommandLineError>(parse({"-hV"})));
}

TEST(CommandLine, HelpFitsOneScreenAndNamesTheManual) {
  // The caller passes the command that shows the manual, and the text puts it in its last line, so
  // its length counts towards the 80 columns checked below.
  const std::string help = help_text("man -l /opt/drovak/man/drovak-replay.6.gz");
  EXPECT_TRUE(help.starts_with("usage: drovak-replay")) << help;
  EXPECT_TRUE(help.ends_with("\nMore in man -l /opt/drovak/man/drovak-replay.6.gz.\n")) << help;
  EXPECT_NE(help.find("-h|--help | -V|--version"), std::string::npos) << help;
  const std::vector<std::string_view> lines = test::lines_of(help);
  for (const std::string_view line : lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_LE(lines.size(), 24u) << help;
}

TEST(CommandLine, SeedIsAWholeNumberFrom0To255) {
  // An empty optional marks a text that must be refused. Leading zeros are allowed and stay
  // decimal, so "0042" is 42, not octal 34. The length is no limit either: 18 digits ending in 255
  // pass, while the 20 nines exceed even a 64-bit integer and must be refused, not wrapped into
  // range.
  const std::vector<std::pair<std::string_view, std::optional<int>>> cases = {
      {"0", 0},
      {"7", 7},
      {"255", 255},
      {"0042", 42},
      {"256", {}},
      {"-1", {}},
      {"+5", {}},
      {"", {}},
      {"1.0", {}},
      {" 5", {}},
      {"5 ", {}},
      {"0x10", {}},
      {"99999999999999999999", {}},
      {"000000000000000255", 255},
  };
  for (const auto& [text, expected] : cases) {
    const auto seed = parse_seed(text);
    if (expected) {
      ASSERT_TRUE(seed.has_value()) << text;
      EXPECT_EQ(*seed, *expected) << text;
    } else {
      EXPECT_FALSE(seed.has_value()) << text;
    }
  }
}

TEST(CommandLine, TimeIsHoursMinutesSecondsAndHundredthsWithinADay) {
  const auto time = parse_time_of_day("09:05:33.50");
  ASSERT_TRUE(time.has_value());
  EXPECT_EQ(time->hour, 9);
  EXPECT_EQ(time->minute, 5);
  EXPECT_EQ(time->second, 33);
  EXPECT_EQ(time->hundredths, 50);

  // Every field has exactly two digits and its own separator, so "9:05:33.50" fails for its
  // single-digit hour. The first three texts each go one past the limit of one field; hundredths
  // need no such case, as two digits cannot exceed 99.
  for (const std::string_view bad :
       {"24:00:00.00", "12:60:00.00", "12:00:60.00", "9:05:33.50", "12:00:00", "12:00:00.0", "12:00:00.000",
        "12-00-00.00", "12:00:00,00", "aa:bb:cc.dd", "", "12:0a:00.00", " 12:00:00.00"}) {
    EXPECT_FALSE(parse_time_of_day(bad).has_value()) << bad;
  }
}

// Each refusal is one line that fits 80 columns after "drovak-replay: ", the
// usage left to --help.
TEST(CommandLine, BadArgumentsSayWhatIsWrong) {
  // A repeated option is refused even when both values are equal. The conflicts with --from depend
  // on an option being given, not on its value: "--keys -" is refused although "-" is the default.
  // They are found in either order, as --time before --from shows.
  const std::vector<std::pair<std::vector<std::string_view>, std::string>> cases = {
      {{"--speed", "3"}, "unknown option '--speed'; see --help"},
      {{"--seed=3"}, "unknown option '--seed=3'"},
      {{"-x"}, "unknown option '-x'"},
      {{"game.keys"}, "unexpected argument 'game.keys'"},
      {{"--seed"}, "--seed needs a value"},
      {{"--keys", "a", "--time"}, "--time needs a value"},
      {{"--seed", "256"}, "--seed must be a whole number from 0 to 255, not '256'"},
      {{"--time", "25:00:00.00"}, "--time must be HH:MM:SS.CC"},
      {{"--data", ""}, "--data needs a directory"},
      {{"--keys", ""}, "--keys needs a file name"},
      {{"music"}, "music needs at least one TEXT"},
      {{"--seed", "1", "music", "C"}, "unexpected argument 'music'"},
      {{"--seed", "1", "--seed", "2"}, "--seed is given twice"},
      {{"--keys", "a", "--seed", "1", "--keys", "b"}, "--keys is given twice"},
      {{"--time", "12:00:00.00", "--time", "12:00:00.00"}, "--time is given twice"},
      {{"--data", "x", "--data", "x"}, "--data is given twice"},
      {{"music", "C", "--seed", "1"}, "music takes only TEXTs, not options: '--seed'"},
      {{"music", "-h"}, "music takes only TEXTs, not options: '-h'"},
      {{"music", "-"}, "music takes only TEXTs, not options: '-'"},
      {{"--from"}, "--from needs a value"},
      {{"--from", ""}, "--from needs a file name"},
      {{"--from", "a.rec", "--from", "b.rec"}, "--from is given twice"},
      {{"--from", "a.rec", "--seed", "1"}, "--from cannot go with --seed: the record holds the seed"},
      {{"--time", "12:00:00.00", "--from", "a.rec"}, "--from cannot go with --time: the record holds the times"},
      {{"--keys", "-", "--from", "a.rec", "--data", "d"}, "--from cannot go with --keys: the record holds the keys"},
      {{"--no-check"}, "--no-check goes with --from FILE; see --help"},
      {{"--from", "a.rec", "--no-check", "--no-check"}, "--no-check is given twice; see --help"},
  };
  for (const auto& [arguments, message] : cases) {
    const Command command = parse(arguments);
    const auto* bad = std::get_if<CommandLineError>(&command);
    ASSERT_NE(bad, nullptr) << message;
    // Some rows leave out the closing "; see --help", so the message only has to contain the
    // expected text.
    EXPECT_THAT(bad->message, HasSubstr(message));
    EXPECT_EQ(bad->message.find('\n'), std::string::npos) << message;
    // The program's prefix takes 15 columns, which leaves 65 for the message, quoted argument
    // included.
    EXPECT_LE(std::string_view("drovak-replay: ").size() + bad->message.size(), 80u) << bad->message;
  }
}

TEST(CommandLine, ArgumentsEchoedInAMessageCannotBreakTheLine) {
  // The value is no valid seed, so the error quotes it, with its newline and its escape character.
  const Command command = parse({"--seed", "1\n\x1b[31m"});
  const auto* bad = std::get_if<CommandLineError>(&command);
  ASSERT_NE(bad, nullptr);
  // Plain char may be signed, and a byte from 0x80 up would then compare as negative; the cast
  // keeps such bytes above 0x20.
  for (const char c : bad->message) EXPECT_GE(static_cast<unsigned char>(c), 0x20) << bad->message;
}

}  // namespace
}  // namespace drovak
