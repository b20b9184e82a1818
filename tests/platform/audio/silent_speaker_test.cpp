// The silent speaker on a virtual time: it keeps each tune's time whatever
// came before it, and a text queued a moment late still follows on.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>

#include "console/music/music_player.h"
#include "platform/audio/speakers.h"
#include "tests/support/console_rig.h"
#include "tests/platform/audio/tunes_after_idle.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;
using testing::ConsoleRig;
using testing::seconds_between;
using testing::TakenAt;
using testing::VirtualTimeWaiter;

// The title tune's queue runs dry while the game waits at a prompt; the
// closing tune is timed from its own start, not from the title's.
TEST(SilentSpeaker, TheClosingTuneKeepsItsTimeWhateverTheIdleSpellBeforeIt) {
  std::optional<double> picture_after_no_idle;
  for (const auto idle : testing::kIdleSpells) {
    SCOPED_TRACE(std::to_string(idle.count()) + " s at a prompt");
    VirtualTimeWaiter waiter;
    auto silent = make_silent_speaker(waiter);
    TakenAt speaker{*silent, waiter};
    ConsoleRig world{{.speaker = &speaker, .music_waiter = &waiter}};
    MusicPlayer music{world.console};
    std::size_t first = 0;
    Waiter::TimePoint started{};
    Waiter::TimePoint queued{};
    testing::play_title_idle_closing(music, [&] { waiter.pass(idle); },
                                     {[&] {
                                        first = speaker.taken.size();
                                        started = waiter.now();
                                      },
                                      [&] { queued = waiter.now(); }});
    // From its first entry taken to the rest after it.
    ASSERT_GT(speaker.taken.size(), first + 1);
    EXPECT_NEAR(seconds_between(speaker.taken[first], speaker.taken.back()), testing::kClosingTuneSeconds, 0.001);
    // Within the tick the title tune had still to run when it returned.
    constexpr double kTwoTicks = 2.0 * kTicksDivisor / kTimerInputHz;
    EXPECT_NEAR(seconds_between(started, speaker.taken[first]), 0.0, kTwoTicks)
        << "the closing tune did not start when it was queued";
    // The closing picture stands until the tune's last text is queued.
    const double picture = seconds_between(started, queued);
    EXPECT_GT(picture, 51.0);
    EXPECT_LT(picture, 57.0);
    if (!picture_after_no_idle) picture_after_no_idle = picture;
    EXPECT_NEAR(picture, *picture_after_no_idle, kTwoTicks);
  }
}

// The game queues the next text when the one before has a tick to go; on a
// busy machine it may come a little after that text has ended. A moment late
// it follows on from the end, so a tune never drifts; after a pause it is
// timed from when it comes.
TEST(SilentSpeaker, ATextQueuedAMomentLateFollowsOnAndOneAfterAPauseStartsAfresh) {
  struct Case {
    std::chrono::milliseconds late;
    std::chrono::milliseconds shift;  // how much later the next text starts than the end of the one before
  };
  const Case cases[] = {{0ms, 0ms}, {20ms, 0ms}, {50ms, 0ms}, {100ms, 100ms}, {1000ms, 1000ms}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.late.count()) + " ms late");
    VirtualTimeWaiter waiter;
    auto speaker = make_silent_speaker(waiter);
    ConsoleRig world{{.speaker = speaker.get(), .music_waiter = &waiter}};
    MusicPlayer music{world.console};
    // Foreground texts of one entry of 300 ticks each, which return a tick
    // before their end.
    const auto one_tick = std::chrono::nanoseconds(1LL * kTicksDivisor * 1'000'000'000 / kTimerInputHz);
    music.play_music("MF T120 ML L4 C");
    const auto end = waiter.now() + one_tick;
    waiter.pass(one_tick + c.late);
    music.play_music("D");
    const auto next_start = waiter.now() + one_tick - 300 * one_tick;
    EXPECT_NEAR(seconds_between(end, next_start), std::chrono::duration<double>(c.shift).count(), 1e-6);
  }
}

}  // namespace
}  // namespace drovak
