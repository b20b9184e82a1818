// drovak-replay --from with a record of the current format: the screen
// checks it holds are compared at every input wait, and a record that no
// longer replays stops at the first wait that differs, with one line and
// status 3.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/record/screen_check.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace drovak {
namespace {

using ::testing::HasSubstr;
using testing::TempDir;
using Json = nlohmann::json;

const std::string kReplay = DROVAK_REPLAY_TOOL;
const std::string kPictures = DROVAK_BUILT_PICTURES;
const std::string kVersion = DROVAK_PROJECT_VERSION;

test::ChildResult replay(const std::vector<std::string>& arguments, const std::string& keys = "") {
  std::vector<std::string> command = {kReplay};
  command.insert(command.end(), arguments.begin(), arguments.end());
  return test::run(command, keys);
}

std::vector<Json> events_of(const std::string& out) {
  std::vector<Json> events;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) events.push_back(Json::parse(line));
  return events;
}

// The check of a "wait" event's snapshot, computed from its hexadecimal
// layers: the same screen as the console's, read back from the replay's output.
std::uint32_t check_of(const Json& wait) {
  CellGrid cells{};
  for (std::size_t row = 0; row < 25; ++row) {
    const std::string chars = wait["chars"][row];
    const std::string attrs = wait["attrs"][row];
    for (std::size_t column = 0; column < 80; ++column) {
      Cell& cell = cells[row * 80 + column];
      cell.code = static_cast<std::uint8_t>(std::stoi(chars.substr(2 * column, 2), nullptr, 16));
      cell.attr = static_cast<std::uint8_t>(std::stoi(attrs.substr(2 * column, 2), nullptr, 16));
    }
  }
  return screen_check(
      ScreenView{cells, wait["cursor"][0].get<int>(), wait["cursor"][1].get<int>(), CursorShape::Hidden});
}

std::vector<Json> waits_of(const std::vector<Json>& events) {
  std::vector<Json> waits;
  for (const Json& e : events) {
    if (e["event"] == "wait") waits.push_back(e);
  }
  return waits;
}

// A game of seed 42 as lines typed: each line is the keys of one input wait.
const std::vector<std::string> kLines = {"", "n", "walk", "gun", "status", "end", ""};

std::string keys_text(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// The record drovak would write of that game, its checks those of the
// screens the replay of the same keys shows: a check line before the keys of
// each wait, a key line for each key.
std::string record_of(const std::vector<std::string>& lines, int seed, const std::string& game_line = "game 0.9.0\n") {
  const test::ChildResult keys = replay({"--seed", std::to_string(seed), "--data", kPictures}, keys_text(lines));
  const std::vector<Json> waits = waits_of(events_of(keys.out));
  std::string record = "drovak record 2\n" + game_line + "seed " + std::to_string(seed) + "\n";
  for (std::size_t i = 0; i < waits.size(); ++i) {
    record += "check " + std::to_string(i + 1) + " " + screen_check_text(check_of(waits[i])) + "\n";
    if (i >= lines.size()) break;
    for (const char c : lines[i]) record += "key 120 " + std::string(1, c) + "\n";
    record += "key 300 {Enter}\n";
  }
  return record;
}

// The line of the record that holds the check of `wait`.
int line_of_check(const std::string& record, int wait) {
  std::istringstream lines(record);
  int number = 0;
  for (std::string line; std::getline(lines, line);) {
    ++number;
    if (line.starts_with("check " + std::to_string(wait) + " ")) return number;
  }
  return 0;
}

// The first wait whose screen differs between two replays.
int first_differing_wait(const std::vector<Json>& a, const std::vector<Json>& b) {
  const std::vector<Json> waits_a = waits_of(a);
  const std::vector<Json> waits_b = waits_of(b);
  for (std::size_t i = 0; i < std::min(waits_a.size(), waits_b.size()); ++i) {
    if (check_of(waits_a[i]) != check_of(waits_b[i])) return static_cast<int>(i) + 1;
  }
  return 0;
}

TEST(RecordReplay, AnUneditedRecordReplaysItsGameAndEveryCheckHolds) {
  const TempDir dir;
  const std::string record = record_of(kLines, 42);
  const test::ChildResult from = replay({"--from", dir.write_text("game.rec", record), "--data", kPictures});
  const test::ChildResult keys = replay({"--seed", "42", "--data", kPictures}, keys_text(kLines));
  EXPECT_EQ(from.exit_status, 0) << from.err;
  EXPECT_EQ(from.err, "");
  ASSERT_FALSE(from.out.empty());
  EXPECT_TRUE(from.out == keys.out) << "the record plays another game than its seed and keys";
  EXPECT_EQ(waits_of(events_of(from.out)).size(), kLines.size());
}

// Each edit makes the record another game than the one its checks saw: the
// replay stops at the first wait whose screen is not the record's, that wait
// shown last, and says so in one line with both versions.
TEST(RecordReplay, ARecordEditedToDivergeStopsAtTheFirstWaitThatDiffersWithStatus3) {
  const TempDir dir;
  const std::string good = record_of(kLines, 42);
  const std::vector<Json> good_events =
      events_of(replay({"--from", dir.write_text("good.rec", good), "--data", kPictures}).out);
  // Another seed: the same keys, and the first screen where the seed shows.
  const std::vector<Json> other_seed = events_of(replay({"--seed", "43", "--data", kPictures}, keys_text(kLines)).out);
  const int seed_shows_at = first_differing_wait(good_events, other_seed);
  ASSERT_GT(seed_shows_at, 1) << "seeds 42 and 43 show the same game";

  std::string check_edited = good;
  const std::size_t third = check_edited.find("check 3 ") + 8;
  check_edited.replace(third, 8, check_edited.substr(third, 8) == "00000000" ? "00000001" : "00000000");
  std::string key_edited = good;
  key_edited.replace(key_edited.find("key 120 g\n"), 10, "key 120 r\n");  // gun becomes run
  std::string seed_edited = good;
  seed_edited.replace(seed_edited.find("seed 42\n"), 8, "seed 43\n");

  struct Case {
    std::string label;
    std::string record;
    int wait;  // the first that differs
  };
  const std::vector<Case> cases = {
      {"a check edited", check_edited, 3},
      {"a key edited: the wait after its line", key_edited, 5},
      {"the seed edited", seed_edited, seed_shows_at},
  };
  for (const Case& c : cases) {
    const std::string file = dir.write_text("edited.rec", c.record);
    const test::ChildResult result = replay({"--from", file, "--data", kPictures});
    EXPECT_EQ(result.exit_status, 3) << c.label;
    EXPECT_EQ(result.err, "drovak-replay: " + file + ":" + std::to_string(line_of_check(c.record, c.wait)) +
                              ": the screen at wait " + std::to_string(c.wait) +
                              " is not the record's; recorded by drovak 0.9.0, played by drovak-replay " + kVersion +
                              "\n")
        << c.label;
    const std::vector<Json> events = events_of(result.out);
    ASSERT_FALSE(events.empty()) << c.label;
    EXPECT_EQ(events.back()["event"], "wait") << c.label << ": the differing wait is not the last event";
    EXPECT_EQ(events.back()["seq"], c.wait) << c.label;

    // --no-check plays the edited record to its end all the same.
    const test::ChildResult anyway = replay({"--no-check", "--from", file, "--data", kPictures});
    EXPECT_EQ(anyway.exit_status, 0) << c.label << ": " << anyway.err;
    EXPECT_EQ(anyway.err, "") << c.label;
    ASSERT_FALSE(anyway.out.empty());
    EXPECT_EQ(events_of(anyway.out).back()["event"], "end") << c.label;
  }
}

TEST(RecordReplay, ARecordWhoseGameEndsSoonerOrThatNamesNoVersionSaysSo) {
  const TempDir dir;
  // A check of a wait the game never reaches: it ended at the one before.
  std::string longer = record_of(kLines, 42);
  longer += "check " + std::to_string(kLines.size() + 1) + " 0123abcd\n";
  const std::string file = dir.write_text("longer.rec", longer);
  const test::ChildResult ended = replay({"--from", file, "--data", kPictures});
  EXPECT_EQ(ended.exit_status, 3);
  EXPECT_EQ(ended.err, "drovak-replay: " + file + ":" + std::to_string(line_of_check(longer, 8)) +
                           ": the game ended before wait 8 of the record; recorded by drovak 0.9.0, played by "
                           "drovak-replay " +
                           kVersion + "\n");
  EXPECT_EQ(events_of(ended.out).back()["event"], "end");

  std::string unnamed = record_of(kLines, 42, "");
  unnamed.replace(unnamed.find("check 2 ") + 8, 8, "ffffffff");
  const std::string unnamed_file = dir.write_text("unnamed.rec", unnamed);
  const test::ChildResult said = replay({"--from", unnamed_file, "--data", kPictures});
  EXPECT_EQ(said.exit_status, 3);
  EXPECT_THAT(said.err, HasSubstr(": the screen at wait 2 is not the record's; the record does not say which drovak "
                                  "made it, played by drovak-replay "));
}

// What a person editing a record by hand may get wrong: refused before
// anything runs, with the file, the line (and the column in a key) and why.
TEST(RecordReplay, AMalformedRecordOfTheCurrentFormatIsRefusedWithItsPlace) {
  const TempDir dir;
  struct Case {
    std::string text;
    std::string place;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {"drovak record 2\nkey 12\n", ":2:", "a key line is 'key MS KEY'"},
      {"drovak record 2\nkey 12 gun\n", ":2:8:", "a key line holds one key, not 3: 'gun'"},
      {"drovak record 2\nseed 1\nkey 1 {Gun}\n", ":3:7:", "unknown key name {Gun}"},
      {"drovak record 2\ncheck 1 xyz\n", ":2:", "a check line is 'check N HASH'"},
      {"drovak record 2\ncheck 1 00000000\ncheck 3 00000000\n",
       ":3:", "the check of wait 3 where the check of wait 2 comes next"},
      {"drovak record 2\ngame 1.0\ngame 1.0\n", ":3:", "a second game line"},
      {"drovak record 2\nwait 1\n", ":2:", "unknown line 'wait'"},
      {"drovak record 9\n", ":1:", "a record of version '9'"},
  };
  for (const Case& c : cases) {
    const std::string file = dir.write_text("bad.rec", c.text);
    const test::ChildResult result = replay({"--from", file});
    EXPECT_EQ(result.exit_status, 2) << c.text;
    EXPECT_EQ(result.out, "") << c.text;
    EXPECT_EQ(result.err.rfind("drovak-replay: " + file + c.place + " ", 0), 0u) << result.err;
    EXPECT_THAT(result.err, HasSubstr(c.reason)) << c.text;
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << c.text;
  }
}

// A record in a regular file is read through first and then as the game
// goes; one on a pipe is read whole. Both must say and print the same, every
// line counted the same: the checks' lines in the messages, the cut, the
// faults found only at the end (refused before anything is printed).
TEST(RecordReplay, ARecordReadAsTheGameGoesReplaysAsTheSameRecordReadWhole) {
  const TempDir dir;
  const std::string good = record_of(kLines, 42);
  std::string check_edited = good;
  check_edited.replace(check_edited.find("check 4 ") + 8, 8, "00000000");
  std::string mixed = good;
  mixed.insert(mixed.find("check 2 "), "# a note\n\ntime 09:05:33.50\r\n   \n");
  mixed.insert(mixed.find("check 5 "), "time 23:59:59.99\n#\n");
  struct Case {
    std::string label;
    std::string record;
    int status;
  };
  const std::vector<Case> cases = {
      {"as recorded", good, 0},
      {"a check edited", check_edited, 3},
      {"a check of a wait never reached", good + "check " + std::to_string(kLines.size() + 1) + " 0123abcd\n", 3},
      {"times, comments, blank lines and CR LF among the lines", mixed, 0},
      {"cut inside its last line", good + "key 120 {Ent", 0},
      {"a second seed after the game", good + "seed 1\n", 2},
      {"a check out of order after the game", good + "check 99 00000000\n", 2},
      {"a key malformed on the last line", good + "key 120 {Gun}\n", 2},
      {"a record of the older version",
       "drovak record 1\nkeys {Enter}\nseed 42\nkeys n{Enter}walk{Enter}\ntime 09:05:33.50\nkeys end{Enter}\n\n"
       "keys {Enter}",
       0},
  };
  for (const auto& [label, record, status] : cases) {
    const std::string file = dir.write_text("game.rec", record);
    const test::ChildResult streamed = replay({"--from", file, "--data", kPictures});
    const test::ChildResult whole = replay({"--from", "/dev/stdin", "--data", kPictures}, record);
    EXPECT_EQ(whole.exit_status, status) << label << ": " << whole.err;
    EXPECT_EQ(streamed.exit_status, status) << label << ": " << streamed.err;
    std::string whole_said = whole.err;
    for (std::size_t at = 0; (at = whole_said.find("/dev/stdin", at)) != std::string::npos;) {
      whole_said.replace(at, 10, file);
    }
    EXPECT_EQ(streamed.err, whole_said) << label;
    EXPECT_TRUE(streamed.out == whole.out) << label << ": the events differ";
    // Refused before anything runs, or a game played.
    EXPECT_EQ(streamed.out.empty(), status == 2) << label;
  }
}

TEST(RecordReplay, NoCheckGoesWithFromAlone) {
  const test::ChildResult result = replay({"--no-check", "--seed", "1"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_THAT(result.err, HasSubstr("--no-check goes with --from FILE"));
  const test::ChildResult twice = replay({"--no-check", "--no-check", "--from", "x.rec"});
  EXPECT_EQ(twice.exit_status, 2);
  EXPECT_THAT(twice.err, HasSubstr("--no-check is given twice"));
}

}  // namespace
}  // namespace drovak
