// The game's two tunes through the reader, in the order the screens play them
// with the settings carried over: accepted, and as long as they should be.

#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string_view>

#include "console/music/music_notation.h"
#include "game/screens/tunes.h"

namespace drovak {
namespace {

struct Played {
  std::uint64_t ticks = 0;
  bool all_accepted = true;
};

void play(std::string_view text, MusicSettings& settings, Played& played) {
  const auto entries = read_music(text, settings);
  played.all_accepted = played.all_accepted && entries.has_value();
  if (!entries) return;
  for (const auto& e : *entries) played.ticks += e.ticks;
}

TEST(GameTunes, TheThemeLastsAboutFortySecondsAndLeavesItsSettings) {
  MusicSettings settings;
  Played theme;
  for (const auto text : kThemeTune) play(text, settings, theme);
  EXPECT_TRUE(theme.all_accepted);
  // "About 40 seconds": 23509 ticks by the tick arithmetic.
  EXPECT_NEAR(ticks_to_seconds(theme.ticks), 40.35, 0.01);
  EXPECT_EQ(settings, (MusicSettings{108, 4, 3, Articulation::Normal, MusicMode::Foreground}));

  // Its last text is two rests: a half and a whole note at T108, 3.4 s.
  MusicSettings at_end = settings;
  const auto rests = read_music(kThemeTune.back(), at_end);
  ASSERT_TRUE(rests);
  EXPECT_EQ(rests->size(), 2U);
  EXPECT_EQ((*rests)[0].ticks + (*rests)[1].ticks, 666U + 1332U);
}

TEST(GameTunes, TheClosingTuneLastsAboutSixtyEightSecondsInTheBackground) {
  MusicSettings settings{108, 4, 3, Articulation::Normal, MusicMode::Foreground};
  Played closing;
  // The order the closing screen plays the phrases in: the first one sets the
  // background mode and the tempo before any note.
  const std::span<const std::string_view> phrases(ClosingTune::kInOrder);
  play(phrases.front(), settings, closing);
  EXPECT_EQ(settings.mode, MusicMode::Background);
  EXPECT_EQ(settings.tempo, 110);
  EXPECT_EQ(closing.ticks, 0U);
  for (const auto text : phrases.subspan(1)) play(text, settings, closing);
  EXPECT_TRUE(closing.all_accepted);
  // "About 68 seconds": 39641 ticks.
  EXPECT_NEAR(ticks_to_seconds(closing.ticks), 68.04, 0.01);
  EXPECT_EQ(settings.mode, MusicMode::Background);
}

}  // namespace
}  // namespace drovak
