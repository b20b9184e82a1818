// Outside text that would drive a terminal (escape sequences, raw and UTF-8
// C1 controls, bytes that are not UTF-8) reaches the player's terminal from
// either program only as visible escapes, whichever message quotes it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/support/terminal_safe.h"

namespace drovak {
namespace {

// OSC and CSI, each as ESC, as a raw C1 byte and as a C1 character in UTF-8.
const std::string kHostile =
    "\x1b]0;PWNED\x07\x1b[2J\x9d"
    "0;X\x9c\x9b"
    "31m\xc2\x9d"
    "1;Y\xc2\x9c\x7f\xff";
const std::string kShown = "\\x1b]0;PWNED\\x07\\x1b[2J\\x9d0;X\\x9c\\x9b31m\\u009d1;Y\\u009c\\x7f\\xff";

struct Case {
  std::string what;
  std::vector<std::string> arguments;  // the program first
  std::string err;                     // all of standard error
  std::string out;                     // all of standard output
  int status;
};

TEST(HostileText, EveryMessageQuotingOutsideTextShowsItsControlsEscaped) {
  const testing::TempDir dir;
  const std::string base = dir.path().string();
  // A directory named with the hostile text, where the title picture is a
  // directory: the game ends with its fatal report and names the directories.
  const std::filesystem::path room = dir.path() / ("room" + kHostile);
  ASSERT_TRUE(std::filesystem::create_directories(room / "DROVAK!.SCR"));
  const auto named = dir.write_text("game" + kHostile + ".rec", "an earlier game\n");
  const auto seed = dir.write_text("seed.rec", "drovak record 1\nseed " + kHostile + "\n");
  const auto time = dir.write_text("time.rec", "drovak record 1\ntime " + kHostile + "\n");
  const auto word = dir.write_text("word.rec", "drovak record 1\n" + kHostile + " 1\n");
  const auto version = dir.write_text("version.rec", "drovak record " + kHostile + "\n");
  const auto key = dir.write_text("key.keys", "walk\n{" + kHostile + "}\n");
  // No screen is all blanks: the first wait differs from this check.
  const auto made_by = dir.write_text("made-by.rec", "drovak record 2\ngame " + kHostile + "\ncheck 1 c438d837\n");
  const std::string missing = base + "/" + kHostile;
  const std::string shown_missing = base + "/" + kShown;
  const std::string usage_tail = "; see --help\n";

  const std::vector<Case> cases = {
      {"an unknown option",
       {DROVAK_GAME, "--" + kHostile},
       "drovak: unknown option '--" + kShown + "'" + usage_tail,
       "",
       2},
      {"an argument", {DROVAK_GAME, kHostile}, "drovak: unexpected argument '" + kShown + "'" + usage_tail, "", 2},
      {"a record that cannot be made",
       {DROVAK_GAME, "--record", missing + "/game.rec"},
       "drovak: cannot write the record file '" + shown_missing + "/game.rec': No such file or directory\n",
       "",
       2},
      {"a record that exists",
       {DROVAK_GAME, "--record", named.string()},
       "drovak: the record file '" + base + "/game" + kShown + ".rec' exists already; --overwrite replaces it\n",
       "",
       2},
      {"the replay's unknown option",
       {DROVAK_REPLAY, "--" + kHostile},
       "drovak-replay: unknown option '--" + kShown + "'" + usage_tail,
       "",
       2},
      {"--seed",
       {DROVAK_REPLAY, "--seed", kHostile},
       "drovak-replay: --seed must be a whole number from 0 to 255, not '" + kShown + "'\n",
       "",
       2},
      {"--time",
       {DROVAK_REPLAY, "--time", kHostile},
       "drovak-replay: --time must be HH:MM:SS.CC within a day, not '" + kShown + "'\n",
       "",
       2},
      {"--data",
       {DROVAK_REPLAY, "--data", missing},
       "drovak-replay: cannot look up the pictures in --data '" + shown_missing + "': No such file or directory\n",
       "",
       2},
      {"--keys",
       {DROVAK_REPLAY, "--keys", missing},
       "drovak-replay: cannot read keys file '" + shown_missing + "': No such file or directory\n",
       "",
       2},
      {"--watch",
       {DROVAK_GAME, "--watch", missing},
       "drovak: cannot read record '" + shown_missing + "': No such file or directory\n",
       "",
       2},
      {"--from",
       {DROVAK_REPLAY, "--from", missing},
       "drovak-replay: cannot read record '" + shown_missing + "': No such file or directory\n",
       "",
       2},
      {"a record's seed",
       {DROVAK_REPLAY, "--from", seed.string()},
       "drovak-replay: " + seed.string() + ":2: the seed must be a whole number from 0 to 255, not '" + kShown + "'\n",
       "",
       2},
      {"a record's time",
       {DROVAK_REPLAY, "--from", time.string()},
       "drovak-replay: " + time.string() + ":2: the time must be HH:MM:SS.CC within a day, not '" + kShown + "'\n",
       "",
       2},
      {"a record's unknown line",
       {DROVAK_REPLAY, "--from", word.string()},
       "drovak-replay: " + word.string() + ":2: unknown line '" + kShown +
           "': a record line starts with seed, time or keys\n",
       "",
       2},
      {"a record's version",
       {DROVAK_REPLAY, "--from", version.string()},
       "drovak-replay: " + version.string() + ":1: a record of version '" + kShown +
           "': this version of drovak reads versions 1 and 2\n",
       "",
       2},
      {"a key name",
       {DROVAK_REPLAY, "--keys", key.string()},
       "drovak-replay: " + key.string() +
           ":2:1: unknown key name {\\x1b]0;PWNED\\x07\\x1b[2J\\x9d0;X\\x9c\\x9b31m...}\n",
       "",
       2},
      {"music after an option's place",
       {DROVAK_REPLAY, "music", "-" + kHostile},
       "drovak-replay: music takes only TEXTs, not options: '-" + kShown + "'" + usage_tail,
       "",
       2},
      // JSON escapes C0 itself; DEL and C1 are escaped as well, and bytes
      // that are not UTF-8 are U+FFFD.
      {"a music text on standard output",
       {DROVAK_REPLAY, "music", kHostile},
       "",
       "{\"event\":\"error\",\"message\":\"Illegal function call\",\"text\":\"\\u001b]0;PWNED\\u0007\\u001b[2J"
       "\xef\xbf\xbd"
       "0;X\xef\xbf\xbd\xef\xbf\xbd"
       "31m\\u009d1;Y\\u009c\\u007f\xef\xbf\xbd\"}\n",
       0},
  };
  for (const Case& c : cases) {
    const test::ChildResult result = test::run(c.arguments);
    EXPECT_EQ(result.exit_status, c.status) << c.what << "\n" << test::describe(result);
    EXPECT_EQ(result.err, c.err) << c.what;
    EXPECT_EQ(result.out, c.out) << c.what;
    EXPECT_EQ(test::first_control(result.err), std::nullopt) << c.what;
    EXPECT_EQ(test::first_control(result.out), std::nullopt) << c.what;
  }

  // The version a record names, in the line that says it no longer replays.
  const test::ChildResult diverged = test::run({DROVAK_REPLAY, "--from", made_by.string()});
  EXPECT_EQ(diverged.exit_status, 3) << test::describe(diverged);
  EXPECT_EQ(diverged.err, "drovak-replay: " + made_by.string() +
                              ":3: the screen at wait 1 is not the record's; recorded by drovak " + kShown +
                              ", played by drovak-replay " DROVAK_PROJECT_VERSION "\n");
  EXPECT_EQ(test::first_control(diverged.out), std::nullopt);

  test::ChildSetup game;
  game.arguments = {DROVAK_GAME};
  game.directory = room;
  game.input_text = "\n\n";
  const test::ChildResult result = test::run_child(game);
  EXPECT_EQ(result.exit_status, 1) << test::describe(result);
  const std::string shown_room = base + "/room" + kShown;
  EXPECT_EQ(result.err, "drovak: picture DROVAK!.SCR: " + shown_room + "/DROVAK!.SCR cannot be read; searched " +
                            shown_room + "\n");
  EXPECT_EQ(test::first_control(result.err), std::nullopt);
  EXPECT_EQ(test::first_control(result.out), std::nullopt);
}

}  // namespace
}  // namespace drovak
