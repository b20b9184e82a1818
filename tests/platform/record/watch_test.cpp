// Watching a record, on a virtual clock: the record's keys typed at their
// recorded rhythm, pauses and tunes in the watched game's time, and the
// player's keys (pause, speed, skip, stop) between the record's.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/record/game_record.h"
#include "platform/record/watch_control.h"
#include "platform/record/watch_display.h"
#include "platform/record/watch_seams.h"
#include "platform/record/watch_status.h"
#include "tests/support/fake_platform.h"

namespace drovak {
namespace {

using std::chrono::milliseconds;
using TimePoint = WatchControl::TimePoint;

const TimePoint kStart{};

long long ms_since_start(TimePoint at) { return std::chrono::duration_cast<milliseconds>(at - kStart).count(); }

// A wait that takes no real time: the virtual clock jumps to the wait's end,
// or to the next key the player presses, which is applied there, as the
// watching wait reads the player's keys.
class VirtualWaiter final : public Waiter {
 public:
  explicit VirtualWaiter(WatchControl& control) : control_(control) {}

  // The player presses a key at that many milliseconds after the start.
  void press_at(long long ms, WatchCommand command) { presses_.emplace(kStart + milliseconds(ms), command); }

  void wait(std::optional<TimePoint> deadline) override {
    ++waits;
    std::optional<TimePoint> until = deadline;
    if (!presses_.empty() && (!until || presses_.begin()->first <= *until)) until = presses_.begin()->first;
    ASSERT_TRUE(until.has_value()) << "a wait for ever: nothing will end it";
    if (*until > time) time = *until;
    while (!presses_.empty() && presses_.begin()->first <= time) {
      control_.apply(presses_.begin()->second, presses_.begin()->first);
      presses_.erase(presses_.begin());
    }
  }
  void wake() override {}
  TimePoint now() const override { return time; }

  TimePoint time = kStart;
  int waits = 0;

 private:
  WatchControl& control_;
  std::multimap<TimePoint, WatchCommand> presses_;
};

GameRecord record_of(const std::vector<std::pair<Key, std::uint32_t>>& keys) {
  GameRecord record;
  record.seed = 99;
  for (const auto& [key, gap] : keys) {
    record.keys.push_back(key);
    record.key_gaps_ms.push_back(gap);
  }
  return record;
}

struct Watching {
  explicit Watching(const GameRecord& record)
      : control(kStart), waiter(control), keyboard(record, control, waiter), clock(record, control, waiter) {}

  // Reads every key, with the virtual time each was typed at.
  std::vector<std::pair<Key, long long>> read_all() {
    std::vector<std::pair<Key, long long>> typed;
    while (const std::optional<Key> key = keyboard.read_key()) typed.emplace_back(*key, ms_since_start(waiter.time));
    return typed;
  }

  WatchControl control;
  VirtualWaiter waiter;
  WatchKeyboard keyboard;
  WatchClock clock;
};

std::vector<long long> times_of(const std::vector<std::pair<Key, long long>>& typed) {
  std::vector<long long> times;
  for (const auto& [key, at] : typed) times.push_back(at);
  return times;
}

Key ch(char c) { return Key::character(static_cast<std::uint8_t>(c)); }

TEST(WatchCommand, ThePlayersKeysWhileWatching) {
  const std::vector<std::pair<Key, std::optional<WatchCommand>>> cases = {
      {ch(' '), WatchCommand::PauseOrResume},
      {ch('+'), WatchCommand::Faster},
      {ch('='), WatchCommand::Faster},
      {ch('-'), WatchCommand::Slower},
      {Key::named(KeyName::Right), WatchCommand::Skip},
      {ch('q'), WatchCommand::Stop},
      {ch('Q'), WatchCommand::Stop},
      {Key::named(KeyName::Escape), WatchCommand::Stop},
      {ch('w'), std::nullopt},
      {Key::named(KeyName::Enter), std::nullopt},
      {Key::named(KeyName::Left), std::nullopt},
      {Key::named(KeyName::Unmapped), std::nullopt},
  };
  for (const auto& [key, command] : cases) {
    EXPECT_EQ(watch_command_for(key), command) << static_cast<int>(key.name) << " " << static_cast<int>(key.code);
  }
}

TEST(WatchControl, SpeedsGoFromAQuarterTo16TimesAndTheGamesTimeFollows) {
  WatchControl control(kStart);
  EXPECT_EQ(control.speed_text(), "1x");
  std::vector<std::string> faster;
  for (int i = 0; i < 6; ++i) {
    control.apply(WatchCommand::Faster, kStart);
    faster.push_back(control.speed_text());
  }
  EXPECT_EQ(faster, (std::vector<std::string>{"2x", "4x", "8x", "16x", "16x", "16x"}));
  std::vector<std::string> slower;
  for (int i = 0; i < 8; ++i) {
    control.apply(WatchCommand::Slower, kStart);
    slower.push_back(control.speed_text());
  }
  EXPECT_EQ(slower, (std::vector<std::string>{"8x", "4x", "2x", "1x", "1/2x", "1/4x", "1/4x", "1/4x"}));

  // A quarter: a second of real time is a quarter of a second of the game's.
  EXPECT_EQ(control.game_time(kStart + milliseconds(1000)), milliseconds(250));
  // Faster from there on: the time already passed stays as it was.
  control.apply(WatchCommand::Faster, kStart + milliseconds(1000));
  control.apply(WatchCommand::Faster, kStart + milliseconds(1000));
  EXPECT_EQ(control.game_time(kStart + milliseconds(3000)), milliseconds(2250));
  EXPECT_EQ(control.real_time_at(milliseconds(3250), kStart + milliseconds(3000)), kStart + milliseconds(4000));
  // Paused, the game's time stands and nothing will reach a later time.
  control.apply(WatchCommand::PauseOrResume, kStart + milliseconds(3000));
  EXPECT_EQ(control.game_time(kStart + milliseconds(60000)), milliseconds(2250));
  EXPECT_EQ(control.real_time_at(milliseconds(3000), kStart + milliseconds(60000)), std::nullopt);
  control.apply(WatchCommand::PauseOrResume, kStart + milliseconds(60000));
  EXPECT_EQ(control.game_time(kStart + milliseconds(61000)), milliseconds(3250));
}

// The record's keys typed at their times, and what the player's keys make of them.
TEST(WatchKeyboard, TypesTheRecordsKeysAtTheirRhythmAndThePlayersKeysChangeIt) {
  const GameRecord record = record_of({{ch('w'), 1000},
                                       {ch('a'), 200},
                                       {Key::named(KeyName::Enter), 400},
                                       {ch('g'), 3000},
                                       {Key::named(KeyName::Enter), 100}});
  struct Press {
    long long at_ms;
    WatchCommand command;
  };
  struct Case {
    std::string label;
    std::vector<Press> presses;
    std::vector<long long> typed_at_ms;
  };
  const std::vector<Case> cases = {
      {"as recorded", {}, {1000, 1200, 1600, 4600, 4700}},
      {"twice as fast from the start", {{0, WatchCommand::Faster}}, {500, 600, 800, 2300, 2350}},
      {"16 times, then back to 1x",
       {{0, WatchCommand::Faster},
        {0, WatchCommand::Faster},
        {0, WatchCommand::Faster},
        {0, WatchCommand::Faster},
        {100, WatchCommand::Slower},
        {100, WatchCommand::Slower},
        {100, WatchCommand::Slower},
        {100, WatchCommand::Slower}},
       // 1600 ms of the game's time in the first 100 ms: the first three keys;
       // the fourth 3000 ms after the third, at 1x.
       {62, 75, 100, 3100, 3200}},
      {"a quarter", {{0, WatchCommand::Slower}, {0, WatchCommand::Slower}}, {4000, 4800, 6400, 18400, 18800}},
      {"paused for ten seconds before the second key",
       {{1100, WatchCommand::PauseOrResume}, {11100, WatchCommand::PauseOrResume}},
       {1000, 11200, 11600, 14600, 14700}},
      {"paused twice in one wait",
       {{2000, WatchCommand::PauseOrResume},
        {3000, WatchCommand::PauseOrResume},
        {3500, WatchCommand::PauseOrResume},
        {4500, WatchCommand::PauseOrResume}},
       {1000, 1200, 1600, 6600, 6700}},
      {"a skip: the rest of the line at once, then the rhythm again",
       {{1300, WatchCommand::Skip}},
       // The skip lasts until the game reaches its next input wait, which no
       // game tells this keyboard here: every key left comes at once.
       {1000, 1200, 1300, 1300, 1300}},
  };
  for (const Case& c : cases) {
    Watching watching(record);
    for (const Press& press : c.presses) watching.waiter.press_at(press.at_ms, press.command);
    EXPECT_THAT(times_of(watching.read_all()), ::testing::ElementsAreArray(c.typed_at_ms)) << c.label;
    EXPECT_EQ(watching.keyboard.keys_read(), record.keys.size()) << c.label;
  }
}

TEST(WatchKeyboard, ASkipEndsAtTheNextInputWaitAndStoppingTypesNoMoreKeys) {
  const GameRecord record = record_of(
      {{ch('a'), 500}, {Key::named(KeyName::Enter), 500}, {ch('b'), 2000}, {Key::named(KeyName::Enter), 500}});
  Watching skipped(record);
  testing::EventListTrace told;
  WatchTrace trace(told, skipped.control);
  skipped.waiter.press_at(100, WatchCommand::Skip);
  EXPECT_EQ(skipped.keyboard.read_key(), ch('a'));
  EXPECT_EQ(skipped.keyboard.read_key(), Key::named(KeyName::Enter));
  EXPECT_EQ(ms_since_start(skipped.waiter.time), 100);
  CellGrid cells{};
  trace.input_started(InputKind::Line, ScreenView{cells, 1, 1, CursorShape::Underline});  // the next line's wait
  EXPECT_FALSE(skipped.control.skipping());
  EXPECT_EQ(skipped.keyboard.read_key(), ch('b'));
  EXPECT_EQ(ms_since_start(skipped.waiter.time), 2100) << "the rhythm comes back from the last key typed";
  EXPECT_EQ(told.names(), std::vector<std::string>{"line"});

  Watching stopped(record);
  stopped.waiter.press_at(700, WatchCommand::Stop);
  EXPECT_EQ(stopped.keyboard.read_key(), ch('a'));
  EXPECT_EQ(stopped.keyboard.read_key(), std::nullopt);
  EXPECT_EQ(stopped.keyboard.read_key(), std::nullopt);
  EXPECT_EQ(stopped.keyboard.keys_read(), 1u);
}

TEST(WatchClock, PausesTakeTheGamesTimeAndTheRecordsSeedAndTimesAreTold) {
  GameRecord record = record_of({});
  record.times = {TimeOfDay{9, 1, 2, 3}, TimeOfDay{23, 59, 59, 99}};
  struct Case {
    std::string label;
    std::vector<std::pair<long long, WatchCommand>> presses;
    long long ends_at_ms;
  };
  const std::vector<Case> cases = {
      {"1x", {}, 2000},
      {"4x", {{0, WatchCommand::Faster}, {0, WatchCommand::Faster}}, 500},
      {"a half", {{0, WatchCommand::Slower}}, 4000},
      {"paused a while", {{500, WatchCommand::PauseOrResume}, {3500, WatchCommand::PauseOrResume}}, 5000},
      {"skipped", {{300, WatchCommand::Skip}}, 300},
      {"stopped", {{1000, WatchCommand::Stop}}, 1000},
  };
  for (const Case& c : cases) {
    Watching watching(record);
    for (const auto& [at, command] : c.presses) watching.waiter.press_at(at, command);
    watching.clock.wait(milliseconds(2000));
    EXPECT_EQ(ms_since_start(watching.waiter.time), c.ends_at_ms) << c.label;
  }
  Watching told(record);
  EXPECT_EQ(told.clock.tick_byte(), 99);
  std::vector<int> hours;
  for (int i = 0; i < 3; ++i) hours.push_back(told.clock.time_of_day().hour);
  EXPECT_EQ(hours, (std::vector<int>{9, 23, 23}));
  EXPECT_EQ(&told.clock.waiter(), &told.waiter) << "the clock's waits are the watching ones";
}

// The note queue as the speaker takes it while watching.
// A speaker that only keeps the source it is given, for the test to take from.
class TakingSpeaker final : public Speaker {
 public:
  void attach(SoundSource* given) override { source = given; }
  void bell() override {}
  void silence() override {}
  SoundSource* source = nullptr;
};

class ListSource final : public SoundSource {
 public:
  std::optional<SoundEntry> next_entry() override {
    if (entries.empty()) return std::nullopt;
    const SoundEntry entry = entries.front();
    entries.erase(entries.begin());
    return entry;
  }
  void entry_progress(std::uint32_t ticks_left) override { progress.push_back(ticks_left); }
  void drop_all() override { entries.clear(); }
  void wait_until_played() override {}

  std::vector<SoundEntry> entries;
  std::vector<std::uint32_t> progress;
};

TEST(WatchSpeaker, TunesPlayAtTheSpeedHeldWhilePausedAndDrainedWhenSkipped) {
  const SoundEntry note{SoundEntry::Kind::Note, 100, 440};
  const SoundEntry rest{SoundEntry::Kind::Rest, 3, 0};
  struct Case {
    std::string label;
    std::vector<WatchCommand> commands;
    std::vector<SoundEntry> taken;  // by the speaker, two entries asked for
    std::size_t left_in_queue;
    std::uint32_t speaker_left;   // of the first entry, as the speaker reports it
    std::uint32_t note_progress;  // the queue's ticks left for those
  };
  const std::vector<Case> cases = {
      {"1x", {}, {note, rest}, 0, 10, 10},
      {"4x",
       {WatchCommand::Faster, WatchCommand::Faster},
       {{SoundEntry::Kind::Note, 25, 440}, {SoundEntry::Kind::Rest, 1, 0}},
       0,
       10,
       40},
      {"a quarter",
       {WatchCommand::Slower, WatchCommand::Slower},
       {{SoundEntry::Kind::Note, 400, 440}, {SoundEntry::Kind::Rest, 12, 0}},
       0,
       10,
       2},
      {"paused",
       {WatchCommand::PauseOrResume},
       {{SoundEntry::Kind::Rest, kPauseRestTicks, 0}, {SoundEntry::Kind::Rest, kPauseRestTicks, 0}},
       2,
       10,
       0},
      // Each entry a silent tick; its one tick left stands for the whole entry.
      {"skipped", {WatchCommand::Skip}, {{SoundEntry::Kind::Rest, 1, 0}, {SoundEntry::Kind::Rest, 1, 0}}, 0, 1, 100},
  };
  for (const Case& c : cases) {
    WatchControl control(kStart);
    for (const WatchCommand command : c.commands) control.apply(command, kStart);
    TakingSpeaker inner;
    WatchSpeaker speaker(inner, control);
    ListSource queue;
    queue.entries = {note, rest};
    speaker.attach(&queue);
    ASSERT_NE(inner.source, nullptr);
    ASSERT_NE(inner.source, &queue) << "the speaker takes the queue as it is";
    SoundSource& paced = *inner.source;
    const std::optional<SoundEntry> first = paced.next_entry();
    ASSERT_TRUE(first.has_value()) << c.label;
    paced.entry_progress(c.speaker_left);
    const std::optional<SoundEntry> second = paced.next_entry();
    ASSERT_TRUE(second.has_value()) << c.label;
    EXPECT_EQ(*first, c.taken[0]) << c.label;
    EXPECT_EQ(*second, c.taken[1]) << c.label;
    EXPECT_EQ(queue.entries.size(), c.left_in_queue) << c.label;
    if (c.note_progress == 0) {
      EXPECT_TRUE(queue.progress.empty()) << c.label << ": a pause's own rest is no entry of the queue's";
    } else {
      EXPECT_EQ(queue.progress, std::vector<std::uint32_t>{c.note_progress}) << c.label;
    }
  }
}

TEST(WatchDisplay, TheStatusCoversTheBottomLineOnlyWhileShownAndTheGamesCellsStayAsTheyAre) {
  testing::FakeDisplay shown;
  WatchDisplay display(shown);
  CellGrid cells{};
  for (Cell& cell : cells) cell = Cell{'x', 0x1e};
  const ScreenView view{cells, 25, 3, CursorShape::Underline};
  display.show_status(" Speed 2x");  // before the game's first screen: nothing to show it over
  EXPECT_TRUE(shown.presented.empty());
  display.present(view);
  ASSERT_EQ(shown.presented.size(), 1u);
  const auto& over = shown.presented.back();
  EXPECT_EQ(over.row(25).substr(0, 10), " Speed 2x ");
  EXPECT_EQ(over.attr(25, 2), kWatchStatusAttribute);
  EXPECT_EQ(over.row(24), std::string(80, 'x')) << "only the bottom line is covered";
  EXPECT_EQ(over.cursor_row, 25);
  EXPECT_EQ(cells[24 * 80 + 1], (Cell{'x', 0x1e})) << "the console's own cells were written";

  display.show_status(std::nullopt);
  ASSERT_EQ(shown.presented.size(), 2u);
  EXPECT_EQ(shown.presented.back().row(25), std::string(80, 'x'));
  display.show_status(std::nullopt);
  EXPECT_EQ(shown.presented.size(), 2u) << "nothing changed, nothing sent";
}

// The bottom line while watching, after the player's commands at those
// milliseconds: a pause says so for as long as it lasts, a change of speed
// for 1.5 s after the last one, anything else nothing.
TEST(WatchStatus, APauseShowsWhileItLastsASpeedForAMomentAfterItChanges) {
  using Press = std::pair<long long, WatchCommand>;
  struct Case {
    const char* label;
    std::vector<Press> presses;
    long long at;
    std::optional<std::string> says;  // the start of the line
  };
  const std::string keys_paused = "   Space resumes   + - speed   Right skips   q stops";
  const std::string keys_speed = "   + faster   - slower   Space pauses   Right skips   q stops";
  const std::vector<Case> cases = {
      {"nothing pressed", {}, 0, std::nullopt},
      {"faster, at once", {{100, WatchCommand::Faster}}, 100, " Speed 2x" + keys_speed},
      {"faster, just before it goes", {{100, WatchCommand::Faster}}, 1599, " Speed 2x" + keys_speed},
      {"faster, gone after 1.5 s", {{100, WatchCommand::Faster}}, 1600, std::nullopt},
      {"slower twice, the second one's moment",
       {{0, WatchCommand::Slower}, {1000, WatchCommand::Slower}},
       2000,
       " Speed 1/4x" + keys_speed},
      {"paused", {{0, WatchCommand::PauseOrResume}}, 60'000, " Paused at 1x" + keys_paused},
      {"paused after a change of speed",
       {{0, WatchCommand::Faster}, {10, WatchCommand::PauseOrResume}},
       20,
       " Paused at 2x" + keys_paused},
      {"resumed while the speed shows",
       {{0, WatchCommand::Faster}, {10, WatchCommand::PauseOrResume}, {20, WatchCommand::PauseOrResume}},
       30,
       " Speed 2x" + keys_speed},
      {"a skip says nothing", {{0, WatchCommand::Skip}}, 0, std::nullopt},
  };
  for (const Case& c : cases) {
    WatchControl control{kStart};
    WatchStatus status;
    for (const auto& [ms, command] : c.presses) {
      control.apply(command, kStart + milliseconds(ms));
      status.applied(command, kStart + milliseconds(ms));
    }
    EXPECT_EQ(status.text(control, kStart + milliseconds(c.at)), c.says) << c.label;
  }
  WatchStatus status;
  status.applied(WatchCommand::Faster, kStart + milliseconds(10));
  EXPECT_EQ(status.changes_at(), kStart + milliseconds(1510)) << "the waits end when the speed is to go";
}

}  // namespace
}  // namespace drovak
