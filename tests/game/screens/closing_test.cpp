// The closing: four line ends and the prompt under the end screen, the
// closing picture under the closing tune, the farewell and the last pause.

#include "game/screens/closing.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/music/music_notation.h"
#include "console/music/music_player.h"
#include "console/music/note_queue.h"
#include "console/program_end.h"
#include "game/screens/tunes.h"
#include "tests/game/screens/test_platform.h"

namespace drovak::testing {
namespace {

// The end screen's last line as the closing finds it: the cursor at the start
// of the line below it, in the colour the end screen left in force.
struct EndScreen {
  std::string name;
  int last_row;
  int colour;
};
const EndScreen kEndScreens[] = {
    {"Victory", 13, 13},  // the cursor at the start of line 14, after the score
    {"Death", 11, 9},     // the cursor at the start of line 12, after the full stop
};

void PrintTo(const EndScreen& end, std::ostream* out) { *out << end.name; }

struct Closing {
  Closing(std::string keys, const EndScreen& end) : test(std::move(keys)) {
    console.move_cursor(end.last_row, 1);
    console.set_colour(end.colour);
    console.write_text("the end screen's last line");
    console.end_line();
  }

  std::optional<ProgramEnd> run() {
    try {
      run_closing(console, music);
    } catch (const ProgramEnd& end) {
      music.stop();
      return end;
    }
    music.stop();
    return std::nullopt;
  }

  std::vector<const Event*> of_kind(Event::Kind kind) const { return test.trace.of_kind(kind); }

  TestPlatform test;
  Console console{test.platform};
  MusicPlayer music{console};
};

class ClosingAfter : public ::testing::TestWithParam<EndScreen> {};

TEST_P(ClosingAfter, BeginsWithFourLineEndsAndThePagePrompt) {
  const EndScreen& end = GetParam();
  Closing closing("x\n\n", end);
  ASSERT_EQ(closing.run(), std::nullopt);
  const auto waits = closing.of_kind(Event::Kind::Input);
  ASSERT_EQ(waits.size(), 2u);

  const int prompt_row = end.last_row + 1 + 4;
  const Snapshot& first = waits[0]->screen;
  EXPECT_EQ(first.trimmed_row(end.last_row), "the end screen's last line");
  for (int row = end.last_row + 1; row < prompt_row; ++row) EXPECT_EQ(first.trimmed_row(row), "");
  EXPECT_EQ(first.trimmed_row(prompt_row), "Press [Return] to continue...");
  EXPECT_EQ(first.cursor_row, prompt_row);

  // A refused reply repeats the prompt alone.
  const Snapshot& second = waits[1]->screen;
  EXPECT_EQ(second.trimmed_row(end.last_row), "the end screen's last line");
  EXPECT_EQ(second.trimmed_row(prompt_row), "Press [Return] to continue...x");
  EXPECT_EQ(second.attr(prompt_row, 30), 14);
  EXPECT_EQ(second.trimmed_row(prompt_row + 1), "Press [Return] to continue...");
}

TEST_P(ClosingAfter, PlaysTheClosingTuneInTheBackgroundUnderThePicture) {
  Closing closing("\n", GetParam());
  ASSERT_EQ(closing.run(), std::nullopt);
  const auto& events = closing.test.trace.events;

  std::size_t at = 0;
  while (events.at(at).kind != Event::Kind::Picture) ++at;
  EXPECT_EQ(events[at].text, "endvak.scr");
  EXPECT_EQ(events[at].screen.code(1, 1), kEndCode);
  EXPECT_EQ(events[at].screen.attr(25, 80), kEndAttr);

  using T = ClosingTune;
  const std::vector<std::string_view> order{T::kStart, T::kA, T::kB, T::kC, T::kA, T::kB, T::kC, T::kD, T::kB,
                                            T::kC,     T::kE, T::kF, T::kG, T::kH, T::kI, T::kJ, T::kK};
  for (std::string_view text : order) {
    ++at;
    ASSERT_EQ(events.at(at).kind, Event::Kind::Music);
    EXPECT_EQ(events[at].text, text);
    EXPECT_EQ(events[at].mode, MusicMode::Background);
  }
  EXPECT_EQ(events.at(at + 1).kind, Event::Kind::Pause);
}

TEST_P(ClosingAfter, WritesTheFarewellWithTheTimeAndPausesWithoutWaitingForAKey) {
  Closing closing("\n", GetParam());
  closing.test.clock.time = TimeOfDay{9, 5, 32, 50};
  ASSERT_EQ(closing.run(), std::nullopt);

  EXPECT_EQ(closing.of_kind(Event::Kind::Input).size(), 1u);
  const auto pauses = closing.of_kind(Event::Kind::Pause);
  ASSERT_EQ(pauses.size(), 1u);
  EXPECT_EQ(pauses[0]->number, 7500);
  EXPECT_EQ(&closing.test.trace.events.back(), pauses[0]);

  const Snapshot& farewell = pauses[0]->screen;
  EXPECT_EQ(farewell.trimmed_row(1), "    I hope you have enjoyed playing Drovak! - Vantorre");
  EXPECT_EQ(farewell.trimmed_row(2), "                      The time is now 09:05:33.");
  EXPECT_EQ(farewell.trimmed_row(3), "           Thank you for using this Quillmoor program!");
  for (int row = 4; row <= 25; ++row) EXPECT_EQ(farewell.trimmed_row(row), "") << row;
  EXPECT_EQ(farewell.cursor_row, 5);
  EXPECT_EQ(farewell.cursor_column, 1);

  struct Colour {
    int row, column, attr;
  };
  const Colour colours[] = {{1, 5, 12},  {1, 37, 10}, {1, 44, 8},  {1, 47, 15}, {2, 23, 15}, {2, 39, 14},
                            {2, 46, 14}, {2, 47, 15}, {3, 12, 11}, {3, 37, 13}, {3, 46, 13}, {3, 47, 11}};
  for (const Colour& c : colours) {
    EXPECT_EQ(farewell.attr(c.row, c.column), c.attr) << c.row << "," << c.column;
  }
}

TEST_P(ClosingAfter, AMissingOrShortClosingPictureEndsTheProgramBeforeTheTune) {
  for (const bool missing : {true, false}) {
    SCOPED_TRACE(missing ? "missing" : "short");
    Closing closing("\nk", GetParam());
    closing.test.files.files.erase("endvak.scr");
    if (!missing) closing.test.files.add("endvak.scr", picture_file(kEndCode, kEndAttr, 4000, 3999));

    const std::optional<ProgramEnd> end = closing.run();
    ASSERT_TRUE(end.has_value());
    EXPECT_EQ(end->reason, ProgramEnd::Reason::Fatal);
    EXPECT_TRUE(closing.test.trace.texts_of(Event::Kind::Music).empty());
    const auto waits = closing.of_kind(Event::Kind::Input);
    ASSERT_EQ(waits.size(), 2u);
    EXPECT_EQ(waits[1]->input, InputKind::Key);
    // On the cleared screen (or over what the short picture holds) from line 2.
    const std::string message = missing ? "File not found" : "Bad file mode";
    EXPECT_EQ(waits[1]->screen.trimmed_row(2).rfind(message + " in line 0 of module DROVAK! ", 0), 0u)
        << waits[1]->screen.trimmed_row(2);
  }
}

// The last text is queued once the queue has room for its last entry: the
// queue may then still be full, with the entry before them just begun. The
// final pause must outlast that much of the tune as the game plays it, with
// room for the sound card's latency (two buffers, 128 ms), the last
// note's fade and the late wake-ups of a loaded machine.
TEST(ClosingTune, IsHeardToItsEndBeforeTheFinalPauseIsOver) {
  Closing closing("\n", kEndScreens[0]);
  ASSERT_EQ(closing.run(), std::nullopt);
  std::vector<SoundEntry> tune;
  MusicSettings settings;
  for (const std::string& text : closing.test.trace.texts_of(Event::Kind::Music)) {
    const auto entries = read_music(text, settings);
    ASSERT_TRUE(entries) << text;
    tune.insert(tune.end(), entries->begin(), entries->end());
  }
  const std::size_t can_remain = NoteQueue::kCapacity + 1;
  ASSERT_GT(tune.size(), can_remain);
  std::uint64_t remainder_ticks = 0;
  for (std::size_t i = tune.size() - can_remain; i < tune.size(); ++i) remainder_ticks += tune[i].ticks;
  const double remainder_s = ticks_to_seconds(remainder_ticks);

  const auto pauses = closing.of_kind(Event::Kind::Pause);
  ASSERT_EQ(pauses.size(), 1u);
  const double pause_s = pauses[0]->number * std::chrono::duration<double>(kCountingPauseStep).count();
  constexpr double kMarginS = 0.25;
  EXPECT_GE(pause_s, remainder_s + kMarginS) << "the tune can still have " << remainder_s << " s to play";
}

INSTANTIATE_TEST_SUITE_P(EndScreens, ClosingAfter, ::testing::ValuesIn(kEndScreens),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace drovak::testing
