// The music player against a speaker stepped tick by tick: when play_music
// returns in each mode, when the idle player starts, what the queue holds,
// and the fatal report of a malformed text.

#include "console/music/music_player.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "console/program_end.h"
#include "platform/audio/speakers.h"
#include "tests/console/music/stepped_speaker.h"
#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;
using testing::SteppedSpeaker;
using Kind = SoundEntry::Kind;

std::vector<SoundEntry> entries_of(std::string_view text, MusicSettings settings = {}) {
  return read_music(text, settings).value();
}

std::uint64_t ticks_of(const std::vector<SoundEntry>& entries, std::size_t count) {
  return std::accumulate(entries.begin(), entries.begin() + static_cast<long>(count), std::uint64_t{0},
                         [](std::uint64_t sum, const SoundEntry& e) { return sum + e.ticks; });
}

std::string screen_row(const Console& console, int row) {
  std::string text;
  for (int column = 1; column <= kScreenColumns; ++column) {
    text.push_back(static_cast<char>(console.view().cells[(row - 1) * kScreenColumns + column - 1].code));
  }
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

class MusicPlayerTest : public ::testing::Test {
 protected:
  MusicPlayerTest() {
    speaker.source_queued = [this] { return music.queue().state().queued; };
  }

  SteppedSpeaker speaker;
  ConsoleRig world{{.keys = "x", .speaker = &speaker}};
  MusicPlayer music{world.console};
};

TEST_F(MusicPlayerTest, ForegroundReturnsWhenTheLastToneHasLessThanTwoTicksToRun) {
  const struct {
    const char* text;
    std::uint64_t returned_at;  // ticks played when play_music returned
    std::size_t still_queued;   // the last note's gap, if it has one
    Kind playing;
  } kCases[] = {
      {"MNO3T108L8G", 144, 1, Kind::Note}, {"C D", 262 + 37 + 261, 1, Kind::Note}, {"MLC", 299, 0, Kind::Note},
      {"P2P1", 600 + 1199, 0, Kind::Rest}, {"T255L64C", 5, 0, Kind::Note},
  };
  for (const auto& c : kCases) {
    SteppedSpeaker stepped;
    ConsoleRig here{{.speaker = &stepped}};
    MusicPlayer player{here.console};
    player.play_music(c.text);
    EXPECT_EQ(stepped.ticks, c.returned_at) << c.text;
    const auto state = player.queue().state();
    EXPECT_EQ(state.queued, c.still_queued) << c.text;
    EXPECT_EQ(state.playing, c.playing) << c.text;
    EXPECT_EQ(state.playing_ticks_left, 1U) << c.text;
    stepped.play_out();
    EXPECT_EQ(stepped.taken, entries_of(c.text)) << c.text;
  }
}

TEST_F(MusicPlayerTest, TheNextForegroundTextFollowsWithoutABreak) {
  music.play_music("MNO3T108L8G");
  music.play_music("G");
  // G's tone (145), its gap (19), then the second G until 1 tick is left.
  EXPECT_EQ(speaker.ticks, 145U + 19U + 144U);
  EXPECT_EQ(speaker.starts, 1);  // the player never ran dry in between
}

TEST_F(MusicPlayerTest, ATextOfSettingsOnlyQueuesNothingAndReturnsAtOnce) {
  for (const char* text : {"T110", "MB T110", "MF O2 L8 ML"}) {
    music.play_music(text);
    EXPECT_EQ(speaker.ticks, 0U) << text;
    EXPECT_EQ(speaker.starts, 0) << text;
    EXPECT_EQ(world.display.presents(), 0) << text;
  }
}

TEST_F(MusicPlayerTest, ABackgroundTextReturnsOnceQueuedAndTheIdlePlayerStartsAtItsEnd) {
  music.play_music("MB CDE");
  EXPECT_EQ(speaker.ticks, 0U);
  EXPECT_EQ(world.display.presents(), 0);
  EXPECT_EQ(speaker.queued_at_start, (std::vector<std::size_t>{6}));
  EXPECT_TRUE(music.queue().state().running);
}

TEST_F(MusicPlayerTest, ABackgroundTextWaitsOnlyWhileTheQueueIsFull) {
  // A legato note first, so the queue fills with the tone of a note whose gap
  // has to wait: 1 + 24 * 2 = 49 entries.
  const std::string text = "MB ML C MN " + std::string(24, 'C');
  const auto expected = entries_of(text);
  ASSERT_EQ(expected.size(), 49U);
  ASSERT_EQ(expected[NoteQueue::kCapacity - 1].kind, Kind::Note);

  music.play_music(text);
  // The idle player started when the queue filled; play_music then waited
  // for room for each of the last 11 entries and returned after the last.
  EXPECT_EQ(speaker.queued_at_start, (std::vector<std::size_t>{NoteQueue::kCapacity}));
  EXPECT_EQ(music.queue().state().queued, NoteQueue::kCapacity);
  EXPECT_EQ(speaker.ticks, ticks_of(expected, 10));
  EXPECT_GE(world.display.presents(), 1);

  speaker.play_out();
  EXPECT_EQ(speaker.taken, expected);  // each entry exactly once, in order
}

TEST_F(MusicPlayerTest, AForegroundTextLongerThanTheQueueStartsThePlayerWhenItFills) {
  const std::string text = "MNT200L16" + std::string(30, 'A');
  const auto expected = entries_of(text);
  music.play_music(text);
  EXPECT_EQ(speaker.queued_at_start, (std::vector<std::size_t>{NoteQueue::kCapacity}));
  EXPECT_EQ(speaker.ticks, ticks_of(expected, expected.size()) - expected.back().ticks - 1);
  speaker.play_out();
  EXPECT_EQ(speaker.taken, expected);
}

TEST_F(MusicPlayerTest, SettingsAndTheTraceFollowEachText) {
  music.play_music("O3 MS MB");
  music.play_music("C");
  music.play_music("MF");
  const auto tunes = world.trace.of_kind(testing::Event::Kind::Music);
  ASSERT_EQ(tunes.size(), 3U);
  EXPECT_EQ(tunes[0]->mode, MusicMode::Background);
  EXPECT_TRUE(tunes[0]->entries.empty());
  EXPECT_EQ(tunes[1]->text, "C");
  EXPECT_EQ(tunes[1]->mode, MusicMode::Background);
  // Staccato C of octave 3 at T120 L4: 150 and 50 units.
  EXPECT_EQ(tunes[1]->entries, (std::vector<SoundEntry>{{Kind::Note, 225, 523}, {Kind::Gap, 75, 0}}));
  EXPECT_EQ(tunes[2]->mode, MusicMode::Foreground);
  EXPECT_EQ(music.settings(), (MusicSettings{120, 4, 3, Articulation::Staccato, MusicMode::Foreground}));
}

TEST_F(MusicPlayerTest, AMalformedTextEndsTheProgramWithTheFatalReport) {
  try {
    music.play_music("MB C X");
    FAIL() << "the text was accepted";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.reason, ProgramEnd::Reason::Fatal);
  }
  EXPECT_EQ(screen_row(world.console, 2), "Illegal function call in line 0 of module DROVAK!  at address 1A4F:0C2E");
  EXPECT_TRUE(world.trace.of_kind(testing::Event::Kind::Music).empty());
}

TEST_F(MusicPlayerTest, StopDropsTheQueueAndSilencesTheSpeaker) {
  music.play_music("MB CDEFGAB");
  speaker.play_on();
  music.stop();
  const auto state = music.queue().state();
  EXPECT_EQ(state.queued, 0U);
  EXPECT_FALSE(state.running);
  EXPECT_FALSE(state.playing.has_value());
  EXPECT_EQ(speaker.silences, 1);
  EXPECT_FALSE(speaker.play_on());
}

TEST_F(MusicPlayerTest, TheBellWaitsForABackgroundTuneToFinish) {
  music.play_music("MB CDE");
  world.console.beep();
  ASSERT_EQ(speaker.bells_at.size(), 1U);
  EXPECT_EQ(speaker.bells_at[0], ticks_of(entries_of("CDE"), 6));
}

// Speakers of other layers' tests play nothing: the queue must not wait on them.
TEST(MusicPlayerSpeakers, ASpeakerThatPlaysNothingNeverHoldsTheGameUp) {
  for (Speaker* speaker : {static_cast<Speaker*>(new testing::FakeSpeaker), make_headless_speaker().release()}) {
    std::unique_ptr<Speaker> owned(speaker);
    ConsoleRig world{{.speaker = owned.get()}};
    MusicPlayer music{world.console};
    const std::string longer = std::string(50, 'C');
    music.play_music(longer);
    music.play_music("MB" + longer);
    music.play_music("MF P1");
    world.console.beep();
    EXPECT_EQ(music.queue().state().queued, 0U);
    const auto tunes = world.trace.of_kind(testing::Event::Kind::Music);
    ASSERT_EQ(tunes.size(), 3U);
    EXPECT_EQ(tunes[1]->entries.size(), 100U);
  }
}

// Nobody sees or hears the game any more (its terminal hung up, the reader of
// its output went away): every wait returns at once.
class GoneWaiter final : public Waiter {
 public:
  void wait(std::optional<TimePoint>) override {}
  void wake() override {}
  bool gone() const override { return true; }
};

// A speaker on a thread of its own that never takes an entry.
class StalledSpeaker final : public Speaker {
 public:
  bool has_own_clock() const override { return true; }
  void bell() override {}
  void silence() override {}
};

TEST(MusicPlayerSpeakers, WhenNobodyIsThereWhatIsQueuedCountsAsPlayedAtOnce) {
  testing::SteppedSpeaker stepped;
  StalledSpeaker stalled;
  for (Speaker* speaker : {static_cast<Speaker*>(&stepped), static_cast<Speaker*>(&stalled)}) {
    GoneWaiter waiter;
    NoteQueue queue{*speaker, waiter};
    speaker->attach(&queue);
    // More entries than the queue holds: the adding waits for room, then for the end.
    for (const SoundEntry& entry : entries_of("L1 " + std::string(50, 'C'))) queue.add(entry, {});
    queue.wait_foreground_end({});
    queue.wait_until_played();
    const auto state = queue.state();
    EXPECT_EQ(state.queued, 0U);
    EXPECT_FALSE(state.running);
    speaker->attach(nullptr);
  }
  EXPECT_EQ(stepped.ticks, 0U) << "the tune was played to nobody";
}

}  // namespace
}  // namespace drovak
