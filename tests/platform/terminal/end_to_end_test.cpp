// The game itself in a real terminal (tmux): what it shows for typed keys is
// what drovak-replay shows for the same keys; resizes, Ctrl+Z and the ending
// signals leave the terminal as it was; redirected input and output still play.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/terminal/real_clock.h"
#include "tests/support/child_process.h"
#include "tests/platform/terminal/pty_driver.h"
#include "tests/platform/terminal/replay_screens.h"
#include "tests/platform/terminal/tmux_game.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;
using test::expected_rows;
using test::kTuneLimit;
using test::last_of;
using test::shows;
using test::Snapshot;
using test::TmuxPane;

// The frozen clock of every game here: the seed is the tick byte at noon.
constexpr const char* kFrozenTime = "2026-12-22 12:00:00";
constexpr std::int64_t kNoonUs = 12LL * 3600 * 1'000'000;

std::string join_rows_text(const std::vector<std::string>& rows) {
  std::string out;
  for (const std::string& row : rows) out += row + "\n";
  return out;
}

class EndToEnd : public test::TmuxGameTest {
 protected:
  void SetUp() override {
    TmuxGameTest::SetUp();
    if (!std::string(LIBFAKETIME).empty()) faketime_ = test::frozen_clock(kFrozenTime);
  }

  // The game in a pane of its own, its clock frozen at noon when faketime is
  // there. A shell waits behind it, as at a prompt, and says how it ended.
  std::unique_ptr<TmuxPane> start_game(int width = 80, int height = 25) {
    return start_in_pane(faketime_, {DROVAK_GAME}, width, height);
  }

  // The game of noon's seed with a clock that starts at noon and runs fast,
  // for a test of what follows what through the tunes.
  std::unique_ptr<TmuxPane> start_fast_game() {
    return start_in_pane(test::fast_clock(kFrozenTime), {DROVAK_GAME, "--seed", noon_seed()});
  }

  static std::string noon_seed() { return std::to_string(tick_byte_at(kNoonUs)); }

  // The replay's events for the same keys, seed and time.
  std::vector<nlohmann::json> replay(const std::string& keys, const std::string& time = "12:00:00.00") {
    std::string file = testing::TempDir() + "drovak-keys-" + std::to_string(getpid()) + ".txt";
    std::ofstream(file) << keys;
    int seed = tick_byte_at(kNoonUs);
    auto finished = test::run(
        {DROVAK_REPLAY, "--seed", std::to_string(seed), "--time", time, "--data", DROVAK_DATA_DIR, "--keys", file});
    std::remove(file.c_str());
    return test::events_of(finished.out);
  }

  static std::vector<Snapshot> waits(const std::vector<nlohmann::json>& events) { return test::waits_of(events); }

  void expect_shows(TmuxPane& pane, const Snapshot& want, std::chrono::seconds limit, const std::string& when) {
    bool matched = pane.wait_for([&](const std::vector<std::string>& rows) { return shows(rows, want); }, limit);
    if (!matched) {
      std::string why;
      shows(pane.screen(), want, &why);
      ADD_FAILURE() << when << ": the terminal never showed the replay's screen (" << why << ").\nShown:\n"
                    << test::join_rows(pane.screen()) << "Replay:\n"
                    << expected_rows(want);
    }
  }

  void expect_cursor(TmuxPane& pane, const Snapshot& want) {
    auto [row, column] = pane.cursor();
    EXPECT_EQ(row, want.row);
    EXPECT_EQ(column, std::min(want.column, 80));
  }

  std::vector<std::string> faketime_;  // what freezes the game's clock, when libfaketime is there
};

// Types one editing key in tmux's name for it, or text.
struct Typed {
  const char* tmux_key;  // nullptr: `text` is typed literally
  const char* text;
};

TEST_F(EndToEnd, EveryEditingKeyShowsWhatTheReplayShows) {
  const std::vector<Typed> typed = {
      {nullptr, "abc"}, {"Escape", ""},  {nullptr, "go walk now"},
      {"C-Left", ""},   {"C-Left", ""},  {"DC", ""},
      {nullptr, "X"},   {"C-Right", ""}, {"Tab", ""},
      {nullptr, "z"},   {"Home", ""},    {"Right", ""},
      {"IC", ""},       {nullptr, "ab"}, {"End", ""},
      {"BSpace", ""},   {"Up", ""},      {"Left", ""},
      {"Left", ""},     {"C-End", ""},   {nullptr, "\xc3\xa9"},
  };
  const std::string replay_keys =
      "abc{Esc}go walk now{CtrlLeft}{CtrlLeft}{Del}X{CtrlRight}{Tab}z{Home}{Right}{Ins}ab{End}{Bksp}{Up}{Left}"
      "{Left}{CtrlEnd}\xc3\xa9";
  auto events = replay(replay_keys);
  ASSERT_FALSE(events.empty()) << "drovak-replay gave nothing";
  auto pane = start_game();
  ASSERT_TRUE(pane->started());
  expect_shows(*pane, waits(events).at(0), 30s, "the banner");
  for (const Typed& t : typed) {
    bool escape = t.tmux_key != nullptr && std::string(t.tmux_key) == "Escape";
    if (escape) {
      ASSERT_TRUE(pane->wait_for_text("abc", 20s)) << test::join_rows(pane->screen());
    }
    if (t.tmux_key == nullptr) {
      pane->type(t.text);
    } else {
      pane->press(t.tmux_key);
    }
    // A lone Esc is told from the start of a sequence by the pause after it:
    // the next key goes only once the game has taken the Esc (the line is erased).
    if (escape) {
      ASSERT_TRUE(pane->wait_for(
          [](const std::vector<std::string>& rows) { return join_rows_text(rows).find("abc") == std::string::npos; },
          20s))
          << "Esc did not erase the line\n"
          << test::join_rows(pane->screen());
    }
  }
  Snapshot typed_so_far = last_of(events, "eof");
  expect_shows(*pane, typed_so_far, 30s, "after the editing keys");
  expect_cursor(*pane, typed_so_far);
}

TEST_F(EndToEnd, AWholeGameShowsTheReplaysScreensAndLeavesItsLastScreen) {
  if (faketime_.empty()) GTEST_SKIP() << "libfaketime is not installed: the seed cannot be fixed";
  const std::vector<std::string> inputs = {"\n", "n\n", "walk\n", "status\n", "end\n", "\n"};
  std::string keys;
  for (const std::string& input : inputs) keys += input;
  auto events = replay(keys);
  std::vector<Snapshot> prompts = waits(events);
  ASSERT_EQ(prompts.size(), inputs.size()) << "the replay reads another number of inputs for these keys";

  // Both tunes on a fast clock: the farewell tells a time after noon, which
  // the replay is then given.
  auto pane = start_fast_game();
  ASSERT_TRUE(pane->started());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    expect_shows(*pane, prompts[i], kTuneLimit, "input " + std::to_string(i + 1));
    if (HasFailure()) return;
    expect_cursor(*pane, prompts[i]);
    std::string line = inputs[i].substr(0, inputs[i].size() - 1);
    if (!line.empty()) pane->type(line);
    pane->press("Enter");
  }
  ASSERT_TRUE(pane->wait_for_text("EXIT=", kTuneLimit)) << "the game did not end:\n" << test::join_rows(pane->screen());
  // The normal screen holds the last screen from its top line down to the
  // cursor's line, with the shell's next line below it.
  std::vector<std::string> rows = pane->screen();
  std::string shown = test::join_rows(rows);
  EXPECT_NE(shown.find("EXIT=0"), std::string::npos) << shown;
  const std::string told = test::farewell_time(rows);
  ASSERT_FALSE(told.empty()) << "no time in the farewell\n" << shown;
  Snapshot last = last_of(replay(keys, told + ".00"), "end");
  ASSERT_FALSE(last.text.empty());
  EXPECT_TRUE(test::left_above_shell(rows, last, "EXIT=0"))
      << "the last screen is not on the normal screen above the shell's line\nShown:\n"
      << shown << "Last screen:\n"
      << expected_rows(last);
}

TEST_F(EndToEnd, CtrlLRedrawsTheScreenLeavingTheLineBeingTyped) {
  auto events = replay("walk");
  auto pane = start_game();
  ASSERT_TRUE(pane->started());
  expect_shows(*pane, waits(events).at(0), 30s, "the banner");
  pane->type("wa");
  ASSERT_TRUE(pane->wait_for_text("wa", 20s)) << test::join_rows(pane->screen());
  pane->press("C-l");
  pane->type("lk");
  Snapshot typed = last_of(events, "eof");
  expect_shows(*pane, typed, 20s, "typing on after Ctrl+L");
  expect_cursor(*pane, typed);
}

// What the game sends for Ctrl+L: the whole screen again and no bell.
TEST(CtrlL, SendsTheWholeScreenAgainWithoutTheBell) {
  test::PtyProgram game{
      {DROVAK_GAME},
      {"TERM=xterm-256color", "LANG=C.UTF-8", "LC_ALL=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"}};
  ASSERT_TRUE(game.started());
  ASSERT_TRUE(game.read_until("Please press", 10s));
  game.drain(100ms);
  game.type("w");
  ASSERT_TRUE(game.read_until("w", 5s));
  game.drain(100ms);
  std::size_t before = game.transcript().size();
  game.type("\x0c");
  ASSERT_TRUE(game.read_until("Please press", 5s)) << "the banner was not sent again";
  game.drain(100ms);
  std::string sent = game.transcript().substr(before);
  EXPECT_EQ(sent.find('\a'), std::string::npos) << "Ctrl+L rang the bell";
  // The game reads on.
  game.type("a");
  ASSERT_TRUE(game.read_until("a", 5s));
  game.signal(SIGTERM);
  EXPECT_EQ(game.wait_for_exit(10s), 128 + SIGTERM);
}

TEST_F(EndToEnd, ATooSmallTerminalWaitsLosingNothingAndResizesNeverBreakTheScreen) {
  auto events = replay("walk");
  auto pane = start_game();
  ASSERT_TRUE(pane->started());
  expect_shows(*pane, waits(events).at(0), 30s, "the banner");
  pane->resize(70, 20);
  EXPECT_TRUE(pane->wait_for_text("this one has 70 by", 10s)) << test::join_rows(pane->screen());
  EXPECT_TRUE(pane->wait_for_text("or press Ctrl+C to quit.", 10s)) << test::join_rows(pane->screen());
  pane->type("walk");  // typed while the game waits: kept
  for (int i = 0; i < 40; ++i) pane->resize(60 + (i * 7) % 50, 15 + (i * 5) % 20);
  pane->resize(80, 25);
  Snapshot typed = last_of(events, "eof");
  expect_shows(*pane, typed, 20s, "back at 80x25 after the storm");
  expect_cursor(*pane, typed);
  pane->resize(100, 30);  // larger: the screen stays in the top-left corner
  expect_shows(*pane, typed, 20s, "at 100x30");
  EXPECT_EQ(test::join_rows(pane->screen()).find("EXIT="), std::string::npos) << "the game ended";
}

// The shell saved `stty -g` in STEM.before before the game and writes it to
// STEM.after once the game is over: the two must be the same.
void expect_modes_given_back(TmuxPane& pane, const std::string& stem) {
  std::string before;
  std::string after;
  std::ifstream(stem + ".before") >> before;
  ASSERT_TRUE(pane.wait_for(
      [&](const std::vector<std::string>&) {
        std::ifstream(stem + ".after") >> after;
        return !after.empty();
      },
      10s));
  EXPECT_EQ(after, before) << "the terminal's modes were not given back";
}

struct Ending {
  const char* name;
  int signal_number;
  const char* key;           // typed instead of sending the signal
  bool during_tune = false;  // at the banner's prompt, or during the title tune with keys typed ahead
  bool sound_card = false;   // the tune on a sound card (SDL's disk driver), whose thread plays meanwhile
};

TEST_F(EndToEnd, CtrlCAndTheEndingSignalsGiveTheTerminalBackAndEndByTheSignal) {
  const Ending endings[] = {
      {"Ctrl+C", SIGINT, "C-c"},
      {"SIGTERM", SIGTERM, nullptr},
      {"SIGHUP", SIGHUP, nullptr},
      {"Ctrl+\\", SIGQUIT, "C-\\"},
      {"SIGINT", SIGINT, nullptr},
      {"Ctrl+C during the tune", SIGINT, "C-c", true},
      {"SIGTERM during the tune", SIGTERM, nullptr, true},
      {"SIGHUP during the tune", SIGHUP, nullptr, true},
      {"Ctrl+C during the tune on a sound card", SIGINT, "C-c", true, true},
      {"SIGTERM during the tune on a sound card", SIGTERM, nullptr, true, true},
  };
  int case_number = 0;
  for (const Ending& ending : endings) {
    SCOPED_TRACE(ending.name);
    std::string dir = testing::TempDir();
    std::string stem = dir + "drovak-end-" + std::to_string(getpid()) + "-" + std::to_string(++case_number);
    auto pane = start_shell();
    ASSERT_TRUE(pane->started());
    ASSERT_TRUE(pane->wait_for_text("$", 10s));
    pane->type("ulimit -c 0; stty -g > " + stem + ".before; clear");
    pane->press("Enter");
    // The sound card's thread writes what it plays to nowhere, in real time.
    const std::string sound =
        ending.sound_card ? "env -u SSH_CONNECTION SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=/dev/null " : "";
    pane->type("sh -c 'echo $$ > " + stem + ".pid; exec " + sound + std::string(DROVAK_GAME) + "'");
    pane->press("Enter");
    ASSERT_TRUE(pane->wait_for_text("Please press", 30s)) << test::join_rows(pane->screen());
    if (ending.during_tune) {
      // Return starts the title tune, during which typed keys wait unread;
      // a line typed ahead must not reach the shell once the game has ended.
      pane->press("Enter");
      ASSERT_TRUE(pane->wait_for(
          [](const std::vector<std::string>& rows) {
            return join_rows_text(rows).find("Please press") == std::string::npos;
          },
          20s))
          << test::join_rows(pane->screen());
      const std::string lines_ahead[] = {"touch " + stem + ".leaked", "touch " + stem + ".leaked2"};
      pane->type(lines_ahead[0]);
      pane->press("Enter");
      pane->type(lines_ahead[1]);
      // In the terminal before the game ends, or they would only reach the shell.
      const std::size_t typed = lines_ahead[0].size() + 1 + lines_ahead[1].size();
      const auto until = std::chrono::steady_clock::now() + 10s;
      while (pane->unread_input() < typed && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(10ms);
      ASSERT_GE(pane->unread_input(), typed) << "the keys typed ahead never reached the game's terminal";
    }
    if (ending.key != nullptr) {
      pane->press(ending.key);
    } else {
      int pid = 0;
      std::ifstream(stem + ".pid") >> pid;
      ASSERT_GT(pid, 0);
      kill(pid, ending.signal_number);
    }
    // Typed only once the shell is back at its prompt; the game would read it.
    ASSERT_TRUE(pane->wait_for(
        [](const std::vector<std::string>& rows) {
          return join_rows_text(rows).find("Please press") == std::string::npos &&
                 std::find(rows.begin(), rows.end(), "$") != rows.end();
        },
        20s))
        << test::join_rows(pane->screen());
    pane->type("echo EXIT=$?; stty -g > " + stem + ".after");
    pane->press("Enter");
    // "EXIT=" alone is already in the echo of the typed command line; the
    // status the shell prints (128 + a signal number) starts with a 1.
    ASSERT_TRUE(pane->wait_for_text("EXIT=1", 20s)) << test::join_rows(pane->screen());
    std::string shown = test::join_rows(pane->screen());
    EXPECT_NE(shown.find("EXIT=" + std::to_string(128 + ending.signal_number)), std::string::npos) << shown;
    // The shell's own screen is back: the command line, not the game's banner.
    EXPECT_NE(shown.find("exec "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Please press"), std::string::npos) << shown;
    expect_modes_given_back(*pane, stem);
    std::ifstream leaked(stem + ".leaked");
    EXPECT_FALSE(leaked.good()) << "a line typed ahead ran as a shell command after the game";
    EXPECT_EQ(shown.find("leaked2"), std::string::npos) << "keys typed ahead reached the shell\n" << shown;
    for (const char* ext : {".before", ".after", ".pid", ".leaked"}) std::remove((stem + ext).c_str());
  }
}

TEST_F(EndToEnd, ACrashStillGivesTheTerminalBack) {
  const std::pair<const char*, int> crashes[] = {{"segv", SIGSEGV}, {"abort", SIGABRT}};
  for (auto [how, signal_number] : crashes) {
    SCOPED_TRACE(how);
    std::string stem = testing::TempDir() + "drovak-crash-" + std::to_string(getpid()) + "-" + how;
    auto pane = start_shell();
    ASSERT_TRUE(pane->started());
    ASSERT_TRUE(pane->wait_for_text("$", 10s));
    pane->type("ulimit -c 0; stty -g > " + stem + ".before; clear");
    pane->press("Enter");
    pane->type(std::string(CRASH_ON_TERMINAL) + " " + how + "; echo EXIT=$?; stty -g > " + stem + ".after");
    pane->press("Enter");
    // "EXIT=" alone is already in the echo of the typed command line; the
    // status the shell prints (128 + a signal number) starts with a 1.
    ASSERT_TRUE(pane->wait_for_text("EXIT=1", 20s)) << test::join_rows(pane->screen());
    std::string shown = test::join_rows(pane->screen());
    EXPECT_NE(shown.find("EXIT=" + std::to_string(128 + signal_number)), std::string::npos) << shown;
    EXPECT_EQ(shown.find("About to crash"), std::string::npos) << "still on the program's screen\n" << shown;
    expect_modes_given_back(*pane, stem);
    for (const char* ext : {".before", ".after"}) std::remove((stem + ext).c_str());
  }
}

TEST_F(EndToEnd, CtrlZGivesTheTerminalBackAndTheGameGoesOnWhenResumed) {
  auto events = replay("walk");
  std::string stem = testing::TempDir() + "drovak-stop-" + std::to_string(getpid());
  auto pane = start_shell();
  ASSERT_TRUE(pane->started());
  ASSERT_TRUE(pane->wait_for_text("$", 10s));
  pane->type("stty -g > " + stem + ".before; clear");
  pane->press("Enter");
  pane->type(DROVAK_GAME);
  pane->press("Enter");
  expect_shows(*pane, waits(events).at(0), 30s, "the banner");
  pane->press("C-z");
  ASSERT_TRUE(pane->wait_for_text("Stopped", 10s)) << test::join_rows(pane->screen());
  pane->type("stty -g > " + stem + ".after; fg");
  pane->press("Enter");
  expect_shows(*pane, waits(events).at(0), 20s, "resumed");
  pane->type("walk");
  expect_shows(*pane, last_of(events, "eof"), 20s, "typing after the resume");
  std::string before;
  std::string after;
  std::ifstream(stem + ".before") >> before;
  std::ifstream(stem + ".after") >> after;
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(after, before) << "the terminal's modes were not given back while stopped";
  pane->press("C-c");
  for (const char* ext : {".before", ".after"}) std::remove((stem + ext).c_str());
}

// The game waits in one place whatever it waits for: a key, a tune, a pause.
// Resizes and Ctrl+Z are followed there during the title tune, the closing
// tune and the final counting pause as at a prompt, and nothing is lost.
TEST_F(EndToEnd, ResizesAndCtrlZDuringTunesAndPausesLoseNothingAndGiveTheTerminalBack) {
  if (faketime_.empty()) GTEST_SKIP() << "libfaketime is not installed: the farewell's time cannot be fixed";
  auto events = replay("\nn\nend\n\n");
  std::vector<Snapshot> prompts = waits(events);
  std::vector<Snapshot> pictures;
  std::vector<Snapshot> pauses;
  for (const auto& e : events) {
    if (e["event"] == "picture") pictures.push_back(test::snapshot_of(e));
    if (e["event"] == "pause") pauses.push_back(test::snapshot_of(e));
  }
  ASSERT_EQ(prompts.size(), 4U);
  ASSERT_EQ(pictures.size(), 2U);
  ASSERT_EQ(pauses.size(), 2U);
  const std::string stem = testing::TempDir() + "drovak-waits-" + std::to_string(getpid());
  auto pane = start_shell();
  ASSERT_TRUE(pane->started());
  ASSERT_TRUE(pane->wait_for_text("$", 10s));
  pane->type("ulimit -c 0; stty -g > " + stem + ".before; clear");
  pane->press("Enter");
  // The clock frozen by faketime's library itself: no process of faketime's
  // own stands between the shell and the game, which Ctrl+Z stops. The tunes
  // and pauses keep their real time: each resize and the stop fall inside them.
  pane->type("FAKETIME_DONT_FAKE_MONOTONIC=1 FAKETIME='" + std::string(kFrozenTime) + "' LD_PRELOAD='" + LIBFAKETIME +
             "' " + DROVAK_GAME);
  pane->press("Enter");
  // The notice while too small, then the same screen again once it fits.
  const auto squeeze = [&](const Snapshot& during, const std::string& when) {
    pane->resize(70, 20);
    EXPECT_TRUE(pane->wait_for_text("this one has 70 by", 10s)) << when << "\n" << test::join_rows(pane->screen());
    pane->resize(80, 25);
    expect_shows(*pane, during, 10s, when + ", back at 80x25");
  };
  expect_shows(*pane, prompts[0], 30s, "the banner");
  pane->press("Enter");
  expect_shows(*pane, pictures[0], 30s, "the title tune");
  squeeze(pictures[0], "a resize during the title tune");
  pane->press("C-z");
  ASSERT_TRUE(pane->wait_for_text("Stopped", 10s)) << test::join_rows(pane->screen());
  pane->type("stty -g > " + stem + ".stopped; fg");
  pane->press("Enter");
  expect_shows(*pane, pictures[0], 10s, "the title tune after Ctrl+Z and fg");
  if (HasFailure()) return;
  expect_shows(*pane, prompts[1], kTuneLimit, "the question after the title tune");
  pane->type("n");
  pane->press("Enter");
  expect_shows(*pane, prompts[2], 30s, "the command prompt");
  pane->type("end");
  pane->press("Enter");
  expect_shows(*pane, prompts[3], 30s, "the score");
  pane->press("Enter");
  expect_shows(*pane, pictures[1], 30s, "the closing tune");
  squeeze(pictures[1], "a resize during the closing tune");
  expect_shows(*pane, pauses[1], kTuneLimit, "the farewell's counting pause");
  squeeze(pauses[1], "a resize during the farewell's counting pause");
  // The shell's prompt below the last screen once the game has ended.
  ASSERT_TRUE(pane->wait_for(
      [](const std::vector<std::string>& rows) { return std::find(rows.begin(), rows.end(), "$") != rows.end(); }, 60s))
      << test::join_rows(pane->screen());
  pane->type("echo EXIT=$?; stty -g > " + stem + ".after");
  pane->press("Enter");
  // "EXIT=" alone is already in the echo of the typed command line.
  ASSERT_TRUE(pane->wait_for_text("EXIT=0\n", 20s)) << test::join_rows(pane->screen());
  std::string before;
  std::string stopped;
  std::ifstream(stem + ".before") >> before;
  std::ifstream(stem + ".stopped") >> stopped;
  EXPECT_FALSE(before.empty());
  EXPECT_EQ(stopped, before) << "the terminal's modes were not given back while stopped";
  expect_modes_given_back(*pane, stem);
  for (const char* ext : {".before", ".stopped", ".after"}) std::remove((stem + ext).c_str());
}

// Keys typed while the game no longer reads them (the closing picture and its
// tune) were meant for the game: once it has ended by itself they are thrown
// away, as after Ctrl+C, and never run as the shell's next command.
TEST_F(EndToEnd, ALineTypedDuringTheClosingNeverRunsInTheShell) {
  if (faketime_.empty()) GTEST_SKIP() << "libfaketime is not installed: the seed cannot be fixed";
  auto events = replay("\nn\nend\n\n");
  std::vector<Snapshot> prompts = waits(events);
  std::vector<Snapshot> pictures;
  for (const auto& e : events) {
    if (e["event"] == "picture") pictures.push_back(test::snapshot_of(e));
  }
  ASSERT_EQ(prompts.size(), 4U);
  ASSERT_EQ(pictures.size(), 2U);
  const std::string stem = testing::TempDir() + "drovak-closing-" + std::to_string(getpid());
  auto pane = start_shell();
  ASSERT_TRUE(pane->started());
  ASSERT_TRUE(pane->wait_for_text("$", 10s));
  pane->type("clear");
  pane->press("Enter");
  pane->type(test::fast_clock_prefix(kFrozenTime) + DROVAK_GAME + " --seed " + noon_seed());
  pane->press("Enter");
  const std::string replies[] = {"", "n", "end", ""};
  for (std::size_t i = 0; i < prompts.size(); ++i) {
    expect_shows(*pane, prompts[i], kTuneLimit, "input " + std::to_string(i + 1));
    if (HasFailure()) return;
    if (!replies[i].empty()) pane->type(replies[i]);
    pane->press("Enter");
  }
  expect_shows(*pane, pictures[1], 30s, "the closing picture");
  pane->type("touch " + stem + ".leaked");
  pane->press("Enter");
  // Still the game's: the line went to the game, not to a shell already back.
  ASSERT_TRUE(shows(pane->screen(), pictures[1])) << "the game had ended before the line was typed";
  ASSERT_TRUE(pane->wait_for(
      [](const std::vector<std::string>& rows) { return std::find(rows.begin(), rows.end(), "$") != rows.end(); },
      kTuneLimit))
      << test::join_rows(pane->screen());
  pane->type("echo EXIT=$?");
  pane->press("Enter");
  ASSERT_TRUE(pane->wait_for_text("EXIT=0\n", 20s)) << test::join_rows(pane->screen());
  const std::string shown = test::join_rows(pane->screen());
  EXPECT_FALSE(std::ifstream(stem + ".leaked").good()) << "the line typed during the closing ran in the shell";
  EXPECT_EQ(shown.find("leaked"), std::string::npos) << "keys typed during the closing reached the shell\n" << shown;
  std::remove((stem + ".leaked").c_str());
}

TEST(Redirected, PipedLinesPlayAsPlainTextAndTheEndOfInputEndsWithStatusZero) {
  auto finished = test::run({DROVAK_GAME}, "walk\n");
  EXPECT_EQ(finished.exit_status, 0);
  EXPECT_EQ(finished.out.find('\x1b'), std::string::npos) << "escape sequences in redirected output";
  auto banner = finished.out.find("Please press [Return] to continue");
  ASSERT_NE(banner, std::string::npos) << finished.out;
  EXPECT_NE(finished.out.find("walk", banner), std::string::npos) << "the typed line is not echoed";
}

TEST(Redirected, OutputThatCannotBeWrittenEndsTheGameWithOneLineAndStatusOne) {
  const std::string file = testing::TempDir() + "drovak-limited-" + std::to_string(getpid());
  struct Case {
    const char* name;
    std::string shell;  // how standard output is set up; standard error goes where the test reads
    const char* reason;
  };
  const Case cases[] = {
      {"a full disk", "exec \"$0\" 2>&1 >/dev/full", "No space left on device"},
      // A few kilobytes: the banner fits, the title picture does not. Past the
      // limit a write fails (EFBIG) instead of the signal ending the game.
      {"a file-size limit", "ulimit -f 4; exec \"$0\" 2>&1 >\"$1\"", "File too large"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto finished = test::run({"sh", "-c", c.shell, DROVAK_GAME, file}, "\nn\nwalk\n");
    EXPECT_EQ(finished.signal, 0) << test::describe(finished);
    EXPECT_EQ(finished.exit_status, 1);
    EXPECT_EQ(finished.out, std::string("Drovak: cannot write its output: ") + c.reason + "\n");
  }
  std::remove(file.c_str());
}

TEST(Redirected, EndlessInputWithoutALineEndEndsWithOneLineInsteadOfReadingForEver) {
  // /dev/zero: NUL bytes without end and never a line end. Read for ever, it
  // would use a whole processor and never end.
  test::ChildSetup setup;
  setup.arguments = {"sh", "-c", "exec \"$0\" </dev/zero 2>&1", DROVAK_GAME};
  setup.environment = {{"SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22"}};
  setup.time_limit = 30s;
  const auto finished = test::run_child(setup);
  ASSERT_FALSE(finished.timed_out) << "the game read its endless input for " << setup.time_limit.count() << " s";
  EXPECT_EQ(finished.exit_status, 1) << test::describe(finished);
  const std::string line =
      "Drovak: its input is not lines of text: a line runs on past 256 MiB without a line end; it ends there\n";
  ASSERT_GE(finished.out.size(), line.size()) << test::describe(finished);
  // After the banner, the one line that says why.
  EXPECT_EQ(finished.out.substr(finished.out.size() - line.size()), line) << test::describe(finished);
  EXPECT_NE(finished.out.find("Please press [Return] to continue"), std::string::npos);
}

TEST(Redirected, OutputThatCannotBeWrittenEndsTheGameAlsoWhenTheKeysComeFromATerminal) {
  test::PtyProgram game{{"sh", "-c", "exec \"$0\" >/dev/full", DROVAK_GAME},
                        {"TERM=xterm-256color", "LANG=C.UTF-8", "SSH_CONNECTION=10.0.0.1 1 10.0.0.2 22"}};
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.wait_for_exit(30s), 1);
  // The terminal's line discipline turns the line end into CR LF.
  EXPECT_EQ(game.transcript(), "Drovak: cannot write its output: No space left on device\r\n");
}

TEST(Redirected, AReaderThatGoesAwayEndsTheGameAtOnceWhereverItWaits) {
  struct Case {
    const char* name;
    std::string typed;     // then the input stays open and silent, as a terminal nobody types at
    std::size_t read = 0;  // bytes read before the reader goes away, as `| head -c N` does
  };
  const Case cases[] = {
      {"at the banner's prompt", "", 10},
      // The picture is out and its tune of some 40 seconds plays.
      {"during the title tune", "\n", 300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::ChildSetup setup;
    setup.arguments = {DROVAK_GAME};
    setup.environment = {{"SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22"}};
    test::Child game{setup};
    ASSERT_TRUE(game.started());
    game.write_input(c.typed);
    EXPECT_EQ(game.read_output(c.read, 30s).size(), c.read);
    game.close_output();
    // Long before the tune would be over, and with the status of a quiet end.
    EXPECT_EQ(game.wait(10s), 0) << "the game went on after its reader had gone";
  }
}

TEST(Redirected, AClosedOutputEndsTheGameCleanly) {
  test::ChildSetup setup;
  setup.arguments = {DROVAK_GAME};
  setup.environment = {{"SSH_CONNECTION", "10.0.0.1 1 10.0.0.2 22"}};
  test::Child game{setup};
  ASSERT_TRUE(game.started());
  std::string empty_lines(2000, '\n');
  game.write_input(empty_lines);
  game.close_input();
  EXPECT_FALSE(game.read_output(100, 30s).empty());
  game.close_output();  // the reader goes away, as `| head -c 100` does
  auto status = game.wait(kTuneLimit);
  ASSERT_TRUE(status.has_value()) << "the game kept running after its reader had gone";
  EXPECT_EQ(*status, 0) << "ended by a signal or a failure instead of cleanly";
}

}  // namespace
}  // namespace drovak
