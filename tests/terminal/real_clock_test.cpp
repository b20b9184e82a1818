// The real clock's tick byte, and the Esc delay the player can set.

#include "platform/terminal/real_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/terminal/terminal_keyboard.h"

namespace drovak {
namespace {

TEST(RealClock, TickByteIsTheLowByteOfTheTimerTicksSinceMidnight) {
  const std::pair<std::int64_t, int> cases[] = {
      {0, 0},                  // midnight
      {54'925, 0},             // not yet one tick
      {55'000, 1},             // one tick is about 54.9 ms
      {1'000'000, 18},         // 18.2065 ticks a second
      {3'600'000'000, 7},      // 65543 ticks at one o'clock: the count wraps through the byte
      {86'399'990'000, 175},   // just before midnight: 1573039 ticks
  };
  for (auto [us, byte] : cases) EXPECT_EQ(tick_byte_at(us), byte) << us << " us";
}

TEST(RealClock, TimeOfDayIsInRange) {
  ThreadWaiter waiter;
  RealClock clock{waiter};
  TimeOfDay now = clock.time_of_day();
  EXPECT_TRUE(now.hour >= 0 && now.hour < 24 && now.minute >= 0 && now.minute < 60 && now.second >= 0 &&
              now.second < 60 && now.hundredths >= 0 && now.hundredths < 100);
}

TEST(RealClock, APauseLastsItsWholeTimeWhateverWakesTheWaiterMeanwhile) {
  ThreadWaiter waiter;
  RealClock clock{waiter};
  std::atomic<bool> done = false;
  // A speaker's progress wakes the game thread's waiter again and again.
  std::thread waker([&] {
    while (!done) {
      waiter.wake();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto started = std::chrono::steady_clock::now();
  clock.wait(std::chrono::milliseconds(100));
  const auto waited = std::chrono::steady_clock::now() - started;
  done = true;
  waker.join();
  EXPECT_GE(waited, std::chrono::milliseconds(100)) << "the pause was cut short by a wake";
}

TEST(EscapeDelay, TheDefaultOrWhatThePlayerSet) {
  const std::pair<const char*, int> cases[] = {
      {nullptr, 25}, {"100", 100}, {"0", 0}, {"", 25}, {"abc", 25}, {"-5", 25}, {"12x", 25}, {"99999999", 10000}};
  for (auto [text, ms] : cases) EXPECT_EQ(escape_delay_from(text).count(), ms) << (text ? text : "(unset)");
}

}  // namespace
}  // namespace drovak
