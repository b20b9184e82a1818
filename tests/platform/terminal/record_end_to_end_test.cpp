// A game played in a real terminal (tmux) with --record, then replayed with
// drovak-replay --from: every prompt's screen and the last screen tmux showed
// are the replay's. A death with editing keys and a resize, a game given up,
// and one ended by Ctrl+C in the middle of a line.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/record/game_record.h"
#include "tests/support/record_text.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "tests/platform/terminal/pty_driver.h"
#include "tests/platform/terminal/replay_screens.h"
#include "tests/platform/terminal/tmux_game.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;
using test::kTuneLimit;
using test::Snapshot;
using test::TmuxPane;

// Where a planned game's fast clock starts; its seed is chosen on the command line.
constexpr const char* kNoon = "2026-12-22 12:00:00";

bool holds(const std::vector<std::string>& rows, const std::string& text) {
  for (const std::string& row : rows) {
    if (row.find(text) != std::string::npos) return true;
  }
  return false;
}

// What tmux showed while the game waited at a prompt.
struct Shown {
  std::size_t wait = 0;  // which of the replay's waits it is, from 0
  std::vector<std::string> rows;
  std::pair<int, int> cursor;
  std::string when;
};

class RecordEndToEnd : public test::TmuxGameTest {
 protected:
  void SetUp() override {
    TmuxGameTest::SetUp();
    record_ = (dir_.path() / "game.rec").string();
  }

  // The game recording in a pane of its own, with a shell behind it that says
  // how it ended; its clock runs fast from `from` (empty: the machine's time),
  // which the record's times and checks follow as they follow any clock.
  std::unique_ptr<TmuxPane> start_game(const std::string& from, const std::vector<std::string>& options = {}) {
    std::vector<std::string> game = {DROVAK_GAME, "--record", record_};
    game.insert(game.end(), options.begin(), options.end());
    return start_in_pane(fast_clock_if_any(from), game);
  }

  // What runs a program's clock fast from `from`, where libfaketime is there.
  static std::vector<std::string> fast_clock_if_any(const std::string& from) {
    return std::string(LIBFAKETIME).empty() ? std::vector<std::string>{} : test::fast_clock(from);
  }
  static int clock_rate() { return std::string(LIBFAKETIME).empty() ? 1 : test::kFastClockRate; }

  std::string record_text() const { return testing::read_text(record_); }

  // Waits until the record holds every key typed so far: the game has read them.
  void await_keys_read(TmuxPane& pane) {
    const bool read = pane.wait_for(
        [&](const std::vector<std::string>&) {
          const ParsedRecord parsed = parse_record(record_text());
          return !parsed.error && parsed.record.keys.size() >= typed_;
        },
        kTuneLimit);
    ASSERT_TRUE(read) << "the record never held the " << typed_ << " keys typed:\n" << record_text();
  }

  void type(TmuxPane& pane, const std::string& text) {
    pane.type(text);
    typed_ += text.size();
  }
  void press(TmuxPane& pane, const std::string& key) {
    pane.press(key);
    ++typed_;
  }
  void enter(TmuxPane& pane, const std::string& line) {
    if (!line.empty()) type(pane, line);
    press(pane, "Enter");
  }

  // The banner, no instructions, the first command's prompt: each screen the record's.
  void to_the_first_command(TmuxPane& pane) {
    ASSERT_NO_FATAL_FAILURE(at_prompt(pane, "the banner"));
    enter(pane, "");
    ASSERT_NO_FATAL_FAILURE(at_prompt(pane, "the instructions question"));
    enter(pane, "n");
    ASSERT_NO_FATAL_FAILURE(at_prompt(pane, "the first command"));
  }

  // The replay of the record as it stands now.
  std::vector<nlohmann::json> replay_record() const {
    const std::string copy = (dir_.path() / "so-far.rec").string();
    std::ofstream(copy, std::ios::binary) << record_text();
    const test::ChildResult replayed = test::run({DROVAK_REPLAY, "--from", copy, "--data", DROVAK_DATA_DIR});
    EXPECT_EQ(replayed.exit_status, 0) << test::describe(replayed);
    return test::events_of(replayed.out);
  }

  // At a prompt, once the game has read all that was typed: the replay of the
  // record so far ends waiting at this prompt; tmux must show that screen, and
  // what it shows is kept for the replay of the whole record.
  void at_prompt(TmuxPane& pane, const std::string& when) {
    await_keys_read(pane);
    if (HasFatalFailure()) return;
    const std::vector<Snapshot> waits = test::waits_of(replay_record());
    ASSERT_FALSE(waits.empty()) << when;
    expect_shows(pane, waits.back(), when);
    shown_.push_back(Shown{waits.size() - 1, pane.screen(), pane.cursor(), when});
  }

  void expect_shows(TmuxPane& pane, const Snapshot& want, const std::string& when) {
    const bool matched =
        pane.wait_for([&](const std::vector<std::string>& rows) { return test::shows(rows, want); }, kTuneLimit);
    if (!matched) {
      std::string why;
      test::shows(pane.screen(), want, &why);
      FAIL() << when << ": the terminal never showed the record's screen (" << why << ").\nShown:\n"
             << test::join_rows(pane.screen()) << "Replay:\n"
             << test::expected_rows(want);
    }
  }

  // The replay of the whole record, once the game is over: its waits are the
  // prompts at which tmux showed the screens kept, each one of them.
  std::vector<nlohmann::json> expect_whole_record_replays_every_prompt() {
    const std::vector<nlohmann::json> events = replay_record();
    const std::vector<Snapshot> waits = test::waits_of(events);
    std::vector<bool> seen(waits.size(), false);
    for (const Shown& shown : shown_) {
      if (shown.wait >= waits.size()) {
        ADD_FAILURE() << shown.when << ": the whole record has only " << waits.size() << " prompts";
        continue;
      }
      seen[shown.wait] = true;
      const Snapshot& want = waits[shown.wait];
      std::string why;
      EXPECT_TRUE(test::shows(shown.rows, want, &why))
          << shown.when << ": tmux showed another screen than the whole record's replay (" << why << ")\nShown:\n"
          << test::join_rows(shown.rows) << "Replay:\n"
          << test::expected_rows(want);
      EXPECT_EQ(shown.cursor, std::make_pair(want.row, std::min(want.column, 80))) << shown.when;
    }
    for (const std::size_t wait : typed_through_) {
      if (wait < seen.size()) seen[wait] = true;
    }
    for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_TRUE(seen[i]) << "prompt " << i + 1 << " was never shown";
    return events;
  }

  // The record watched at 16 times its speed, on the fast clock as the game
  // was played: tmux shows the replay's screen at every wait, a pause holds
  // one beyond its time, and the last screen stays above the shell as after
  // the game. The record is made slow to watch first, each wait's first key
  // long after the key before it and the others at once: the times are no
  // part of the checks.
  void expect_watching_shows_every_wait(const std::vector<nlohmann::json>& events) {
    const std::string watched = (dir_.path() / "watched.rec").string();
    std::ofstream(watched, std::ios::binary) << slow_to_watch(record_text());
    auto pane = start_in_pane(fast_clock_if_any(""), {DROVAK_GAME, "--watch", watched});
    ASSERT_TRUE(pane->started());
    const std::vector<Snapshot> waits = test::waits_of(events);
    ASSERT_GE(waits.size(), 3u);
    for (std::size_t i = 0; i < waits.size(); ++i) {
      ASSERT_NO_FATAL_FAILURE(expect_shows(*pane, waits[i], "watching, at wait " + std::to_string(i + 1)));
      if (i == 0) {
        pane->type("++++");
        ASSERT_TRUE(pane->wait_for_text(" Speed 16x ", 10s)) << test::join_rows(pane->screen());
      }
      if (i == 2) {
        pane->type(" ");
        ASSERT_TRUE(pane->wait_for_text(" Paused at 16x ", 10s)) << test::join_rows(pane->screen());
        std::this_thread::sleep_for(watched_wait() + 1s);
        std::vector<std::string> held = pane->screen();
        held.resize(24);  // the bottom line says it is paused
        Snapshot want = waits[i];
        want.text.resize(24);
        want.attrs.resize(24);
        // A blinking word may be in its hidden phase when the pane is read.
        std::string why;
        EXPECT_TRUE(test::shows(held, want, &why)) << "the pause did not hold the screen (" << why << ")\nShown:\n"
                                                   << test::join_rows(held) << "Replay:\n"
                                                   << test::expected_rows(want);
        pane->type(" ");
      }
    }
    EXPECT_TRUE(pane->wait_for_text("EXIT=0", kTuneLimit)) << test::join_rows(pane->screen());
    expect_left_above_shell(*pane, events);
  }

  // How long each watched wait holds its screen at 16x, in the machine's
  // time (the record's key times are made to fit the watcher's clock, fast
  // or not): time for a tune meanwhile, and for the test to see the screen
  // and type its keys.
  static std::chrono::milliseconds watched_wait() { return std::string(LIBFAKETIME).empty() ? 6s : 2s; }
  // Each wait's first key a watched wait after the one before it, the others at once.
  static std::string slow_to_watch(const std::string& record) {
    std::istringstream lines(record);
    std::string slowed;
    bool first_of_wait = false;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("check ")) first_of_wait = true;
      if (line.starts_with("key ")) {
        const std::size_t key = line.find(' ', 4);
        const auto after = watched_wait() * 16 * clock_rate();
        line = "key " + std::to_string(first_of_wait ? after.count() : 0) + line.substr(key);
        first_of_wait = false;
      }
      slowed += line + "\n";
    }
    return slowed;
  }

  void expect_left_above_shell(TmuxPane& pane, const std::vector<nlohmann::json>& events) {
    const Snapshot last = test::last_of(events, "end");
    ASSERT_FALSE(last.text.empty()) << "the record's replay does not reach the end";
    const std::vector<std::string> rows = pane.screen();
    EXPECT_TRUE(test::left_above_shell(rows, last, "EXIT=0")) << "the last screen is not the record's\nShown:\n"
                                                              << test::join_rows(rows) << "Replay:\n"
                                                              << test::expected_rows(last);
  }

  testing::TempDir dir_;
  std::string record_;
  std::size_t typed_ = 0;  // keys typed into the pane so far
  std::vector<Shown> shown_;
  std::vector<std::size_t> typed_through_;  // waits whose keys were typed before they were shown
};

TEST_F(RecordEndToEnd, ADeathWithEditingKeysAndAResizeReplaysScreenForScreen) {
  // Noon's seed, the game of which the blows below are planned for.
  auto pane = start_game(kNoon, {"--seed", std::to_string(tick_byte_at(12LL * 3600 * 1'000'000))});
  ASSERT_TRUE(pane->started());
  ASSERT_NO_FATAL_FAILURE(to_the_first_command(*pane));

  // Too small, then large enough again: the same prompt, drawn again.
  pane->resize(70, 20);
  ASSERT_TRUE(pane->wait_for_text("this one has 70 by", 20s)) << test::join_rows(pane->screen());
  pane->resize(80, 25);
  at_prompt(*pane, "the first command after the resize");
  enter(*pane, "walk");
  at_prompt(*pane, "the first enemy");

  // A line edited into "punch": erased, typed wrong, mended in insert mode.
  type(*pane, "go walk");
  press(*pane, "Escape");
  // A lone Esc is told from the start of a sequence by the pause after it.
  await_keys_read(*pane);
  type(*pane, "pnch");
  press(*pane, "Home");
  press(*pane, "Right");
  press(*pane, "IC");
  type(*pane, "u");
  press(*pane, "End");
  press(*pane, "Enter");
  ASSERT_NO_FATAL_FAILURE(at_prompt(*pane, "after the edited line"));
  ASSERT_TRUE(holds(pane->screen(), "Command> punch")) << test::join_rows(pane->screen());

  // Blows until the enemies win; an enemy beaten is followed by a walk on.
  for (int turn = 0; turn < 80 && !holds(shown_.back().rows, "You didn't make it"); ++turn) {
    enter(*pane, holds(shown_.back().rows, "maybe you would like to WALK") ? "walk" : "punch");
    ASSERT_NO_FATAL_FAILURE(at_prompt(*pane, "turn " + std::to_string(turn + 1)));
  }
  ASSERT_TRUE(holds(shown_.back().rows, "You didn't make it")) << test::join_rows(shown_.back().rows);
  enter(*pane, "");
  ASSERT_TRUE(pane->wait_for_text("EXIT=", kTuneLimit)) << test::join_rows(pane->screen());
  EXPECT_TRUE(pane->wait_for_text("EXIT=0", 5s)) << test::join_rows(pane->screen());

  const std::string text = record_text();
  EXPECT_EQ(text.rfind(std::string(kRecordHeader) + "\n", 0), 0u) << text;
  EXPECT_NE(text.find("\nseed "), std::string::npos) << text;
  EXPECT_NE(testing::recorded_keys(text).find("{Enter}go walk{Esc}pnch{Home}{Right}{Ins}u{End}{Enter}"),
            std::string::npos)
      << text;
  // The clock's time after noon when the farewell told it.
  if (!std::string(LIBFAKETIME).empty()) {
    EXPECT_NE(text.find("\ntime 12:"), std::string::npos) << text;
  }
  const auto events = expect_whole_record_replays_every_prompt();
  expect_left_above_shell(*pane, events);
}

// The machine's own clock: the record alone carries the seed and the time the
// farewell told. The record is then watched, each of its screens shown.
TEST_F(RecordEndToEnd, AGameGivenUpReplaysToItsFarewell) {
  auto pane = start_game("");
  ASSERT_TRUE(pane->started());
  ASSERT_NO_FATAL_FAILURE(at_prompt(*pane, "the banner"));
  enter(*pane, "");
  // Typed ahead while the title tune plays: the answer waits in the terminal
  // until the question reads it, and is recorded then, after the seed.
  enter(*pane, "n");
  EXPECT_FALSE(holds(pane->screen(), "Would you like instructions?")) << test::join_rows(pane->screen());
  typed_through_.push_back(shown_.back().wait + 1);
  ASSERT_NO_FATAL_FAILURE(at_prompt(*pane, "the first command, its question answered ahead"));
  EXPECT_NE(record_text().find("\nseed "), std::string::npos) << record_text();
  EXPECT_TRUE(testing::without_times_and_checks(record_text()).ends_with("\nkey _ n\nkey _ {Enter}\ncheck 3 _\n"))
      << record_text();
  enter(*pane, "status");
  at_prompt(*pane, "after the status");
  enter(*pane, "end");
  at_prompt(*pane, "the end of the game");
  enter(*pane, "");
  ASSERT_TRUE(pane->wait_for_text("EXIT=", kTuneLimit)) << test::join_rows(pane->screen());
  EXPECT_TRUE(pane->wait_for_text("EXIT=0", 5s)) << test::join_rows(pane->screen());

  const std::string text = record_text();
  EXPECT_NE(text.find("\nseed "), std::string::npos) << text;
  EXPECT_NE(text.find("\ntime "), std::string::npos) << text;
  const auto events = expect_whole_record_replays_every_prompt();
  expect_left_above_shell(*pane, events);
  expect_watching_shows_every_wait(events);
}

TEST_F(RecordEndToEnd, AGameEndedByCtrlCInTheMiddleOfALineKeepsEveryKeyRead) {
  auto pane = start_shell();
  ASSERT_TRUE(pane->started());
  ASSERT_TRUE(pane->wait_for_text("$", 10s));
  pane->type("clear; " + (std::string(LIBFAKETIME).empty() ? "" : test::fast_clock_prefix("")) + DROVAK_GAME +
             " --record " + record_);
  pane->press("Enter");
  ASSERT_NO_FATAL_FAILURE(to_the_first_command(*pane));
  enter(*pane, "walk");
  at_prompt(*pane, "the first enemy");
  type(*pane, "sta");
  await_keys_read(*pane);
  const Snapshot typed = test::last_of(replay_record(), "eof");
  ASSERT_NO_FATAL_FAILURE(expect_shows(*pane, typed, "the line typed so far"));
  const std::vector<std::string> last_shown = pane->screen();
  const std::pair<int, int> last_cursor = pane->cursor();

  pane->press("C-c");
  // Typed only once the shell is back at its prompt: the game would read it.
  ASSERT_TRUE(pane->wait_for(
      [](const std::vector<std::string>& rows) {
        return !holds(rows, "Command>") && std::find(rows.begin(), rows.end(), "$") != rows.end();
      },
      20s))
      << test::join_rows(pane->screen());
  pane->type("echo EXIT=$?");
  pane->press("Enter");
  // "EXIT=" alone is in the echo of the typed command line; 130 is 128 + SIGINT.
  ASSERT_TRUE(pane->wait_for_text("EXIT=130", 20s)) << test::join_rows(pane->screen());
  const std::string text = record_text();
  EXPECT_TRUE(testing::without_times_and_checks(text).ends_with("\nkey _ s\nkey _ t\nkey _ a\n"))
      << "the line cut short is not the record's last\n"
      << text;

  const auto events = expect_whole_record_replays_every_prompt();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back()["event"], "eof");
  const Snapshot last = test::last_of(events, "eof");
  std::string why;
  EXPECT_TRUE(test::shows(last_shown, last, &why))
      << "the last screen before Ctrl+C is not the record's (" << why << ")\nShown:\n"
      << test::join_rows(last_shown) << "Replay:\n"
      << test::expected_rows(last);
  EXPECT_EQ(last_cursor, std::make_pair(last.row, std::min(last.column, 80)));
}

// A seed chosen on the command line plays the game of that seed, and the
// record holds it as it holds the clock's: played as redirected text to the
// first enemy (the title tune takes its time, on a clock that runs fast: the
// test is about the seed, not the tune), the record replays, every screen
// check holding, as the same keys at that seed.
TEST(RecordRedirected, AChosenSeedPlaysThatSeedsGameAndTheRecordHoldsIt) {
  const testing::TempDir dir;
  const std::string lines = "\nn\nwalk\nstatus\n";
  const std::string record = (dir.path() / "seed.rec").string();
  std::vector<std::string> game =
      std::string(LIBFAKETIME).empty() ? std::vector<std::string>{"env"} : test::fast_clock("");
  // Preloaded before the sanitizer's runtime, libfaketime is allowed there.
  game.insert(game.end(), {"ASAN_OPTIONS=verify_asan_link_order=0", "SSH_CONNECTION=1 2 3 4", DROVAK_GAME, "--seed",
                           "255", "--record", record});
  const test::ChildResult played = test::run(game, lines);
  EXPECT_EQ(played.exit_status, 0) << test::describe(played);
  const std::string text = testing::read_text(record);
  EXPECT_NE(text.find("\nseed 255\n"), std::string::npos) << text;
  const test::ChildResult from = test::run({DROVAK_REPLAY, "--from", record, "--data", DROVAK_DATA_DIR});
  const test::ChildResult keys = test::run({DROVAK_REPLAY, "--seed", "255", "--data", DROVAK_DATA_DIR}, lines);
  const test::ChildResult other = test::run({DROVAK_REPLAY, "--seed", "201", "--data", DROVAK_DATA_DIR}, lines);
  EXPECT_EQ(from.exit_status, 0) << from.err;
  ASSERT_FALSE(from.out.empty());
  EXPECT_TRUE(from.out == keys.out) << "the game of --seed 255 is not that seed's";
  EXPECT_FALSE(from.out == other.out) << "seeds 201 and 255 show the same first enemy: the test shows nothing";
}

// A watched record that no longer replays stops at the wait that differs and
// says so, once the terminal is given back, in the replay tool's words.
TEST(WatchOnTerminal, ARecordThatNoLongerReplaysStopsAtThatWaitInTheReplaysWords) {
  const testing::TempDir dir;
  // No screen of the game is all blanks: its first wait differs from this check.
  const std::string record =
      dir.write_text("old.rec", "drovak record 2\ngame 0.9.0\ncheck 1 c438d837\nkey 10 {Enter}\n").string();
  test::PtyProgram game{
      {DROVAK_GAME, "--watch", record},
      {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"}};
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.wait_for_exit(20s), 3) << game.transcript();
  const test::ChildResult replayed = test::run({DROVAK_REPLAY, "--from", record, "--data", DROVAK_DATA_DIR});
  EXPECT_EQ(replayed.exit_status, 3);
  const std::string said = ": the screen at wait 1 is not the record's; recorded by drovak 0.9.0, played by drovak";
  EXPECT_EQ(replayed.err.rfind("drovak-replay: " + record + ":3" + said + "-replay ", 0), 0u) << replayed.err;
  EXPECT_NE(game.transcript().find("drovak: " + record + ":3" + said + " "), std::string::npos) << game.transcript();
}

// A watched record that stops before the game's end, its last line cut or
// whole, says so once the terminal is given back, the file's name escaped,
// with the status the replay tool gives it.
TEST(WatchOnTerminal, ARecordThatStopsEarlySaysSoAfterTheTerminalIsGivenBack) {
  const testing::TempDir dir;
  const std::string cut = dir.write_text("cut.rec", "drovak record 2\nkey 10 {Ent").string();
  const std::string whole = dir.write_text("short\x1b[2J.rec", "drovak record 2\n").string();
  const std::string shown_whole = (dir.path() / "short\\x1b[2J.rec").string();
  const std::pair<std::string, std::string> cases[] = {
      {cut, "drovak: " + cut +
                ":2: the record is cut short inside its last line, which is left out; replayed up to "
                "line 1\r\n"},
      {whole, "drovak: " + shown_whole + ": the record stops before the game's end\r\n"},
  };
  for (const auto& [record, said] : cases) {
    test::PtyProgram game{
        {DROVAK_GAME, "--watch", record},
        {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"}};
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait_for_exit(20s), 0) << game.transcript();
    const std::string transcript = game.transcript();
    const std::size_t given_back = transcript.rfind("\x1b[?1049l");
    ASSERT_NE(given_back, std::string::npos) << "the alternate screen was not left";
    EXPECT_TRUE(transcript.ends_with(said)) << ::testing::PrintToString(transcript.substr(given_back));
  }
}

// While watching, q and Esc stop (status 0, nothing said) and Ctrl+C ends
// the program as in a game; each gives the terminal back as it was.
TEST(WatchOnTerminal, QEscAndCtrlCEndWatchingAndGiveTheTerminalBack) {
  const testing::TempDir dir;
  // The banner waits ten minutes for its key.
  const std::string record = dir.write_text("long.rec", "drovak record 2\nkey 600000 {Enter}\n").string();
  const std::pair<std::string, int> cases[] = {{"q", 0}, {"\x1b", 0}, {"\x03", 128 + SIGINT}};
  for (const auto& [typed, status] : cases) {
    test::PtyProgram game{{DROVAK_GAME, "--watch", record},
                          {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "ESCDELAY=25",
                           "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"}};
    ASSERT_TRUE(game.started());
    ASSERT_TRUE(game.read_until("Please press", 10s)) << game.transcript();
    game.type(typed);
    EXPECT_EQ(game.wait_for_exit(10s), status) << ::testing::PrintToString(typed);
    const termios& before = game.initial_modes();
    const termios after = game.modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag) << ::testing::PrintToString(typed);
    EXPECT_EQ(after.c_iflag, before.c_iflag) << ::testing::PrintToString(typed);
    EXPECT_NE(game.transcript().rfind("\x1b[?1049l"), std::string::npos) << "the alternate screen was not left";
    // Stopped by the player, the record did not stop early.
    EXPECT_EQ(game.transcript().find("drovak: "), std::string::npos) << ::testing::PrintToString(typed);
  }
  // Watching writes nothing: the record as it was, alone in its directory.
  EXPECT_EQ(testing::read_text(record), "drovak record 2\nkey 600000 {Enter}\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

// The record going to a pipe whose reader leaves once the first line is in:
// on the terminal, the game plays on (the record stops short) instead of
// dying by SIGPIPE with the terminal still in its hands.
TEST(RecordOnTerminal, APipeWhoseReaderLeftDoesNotEndTheGame) {
  const testing::TempDir dir;
  const std::string fifo = (dir.path() / "game.rec").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  test::PtyProgram game{
      {DROVAK_GAME, "--record", fifo, "--overwrite"},
      {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"}};
  ASSERT_TRUE(game.started());
  const std::string got = test::read_line_from(reader, std::chrono::seconds(10));
  EXPECT_EQ(got.rfind(std::string(kRecordHeader) + "\n", 0), 0u) << got;
  ::close(reader);
  ASSERT_TRUE(game.read_until("Please press", 10s));
  game.type("w");  // written to the record: the pipe has no reader any more
  const std::optional<int> ended = game.wait_for_exit(1s);
  ASSERT_EQ(ended, std::nullopt) << "the game ended (128 + 13 is SIGPIPE)";
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait_for_exit(10s), 128 + SIGTERM);
}

// Refused before the terminal is touched: the game's own terminal as the
// record, where every key would be drawn over the screen, and a terminal the
// game cannot drive, after which no record file is left to be refused next time.
TEST(RecordOnTerminal, ARecordThatCannotBeMadeOrAGameNotStartedLeavesTheTerminalAndTheDirectoryAsTheyWere) {
  const testing::TempDir dir;
  const std::string record = (dir.path() / "game.rec").string();
  const std::vector<std::string> env = {"LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"};
  struct Case {
    std::string term;
    std::vector<std::string> arguments;
    int status;
    std::string said;
  };
  const std::vector<Case> cases = {
      {"xterm-256color",
       {"--record", "/dev/tty", "--overwrite"},
       2,
       "drovak: cannot write the record file '/dev/tty': it is a device; --overwrite replaces only a regular "
       "file\r\n"},
      {"dumb",
       {"--record", record},
       1,
       "Drovak: terminal type \"dumb\" cannot place the cursor; try TERM=xterm-256color.\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> argv = {DROVAK_GAME};
    argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
    std::vector<std::string> game_env = env;
    game_env.push_back("TERM=" + c.term);
    test::PtyProgram game{argv, game_env};
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.wait_for_exit(10s), c.status) << c.term;
    // The line discipline turns each line end into CR LF.
    EXPECT_EQ(game.transcript(), c.said) << c.term;
    EXPECT_FALSE(std::filesystem::exists(record)) << c.term;
  }
}

}  // namespace
}  // namespace drovak
