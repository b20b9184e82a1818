// The real clock's tick byte and time of day, and the Esc delay the player can set.

#include "platform/terminal/real_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/terminal/terminal_keyboard.h"
#include "tests/support/child_process.h"

namespace drovak {
namespace {

TEST(RealClock, TickByteIsTheLowByteOfTheTimerTicksSinceMidnight) {
  const std::pair<std::int64_t, int> cases[] = {
      {0, 0},                 // midnight
      {54'925, 0},            // not yet one tick
      {55'000, 1},            // one tick is about 54.9 ms
      {1'000'000, 18},        // 18.2065 ticks a second
      {3'600'000'000, 7},     // 65543 ticks at one o'clock: the count wraps through the byte
      {86'399'990'000, 175},  // just before midnight: 1573039 ticks
  };
  for (auto [us, byte] : cases) EXPECT_EQ(tick_byte_at(us), byte) << us << " us";
}

TEST(RealClock, TickByteAndTimeOfDayAreThoseOfTheLocalTimeNow) {
  // The clock read by a program whose time libfaketime holds still: both
  // come from the same moment, in local time, to the hundredth.
  if (std::string(LIBFAKETIME).empty()) GTEST_SKIP() << "libfaketime is not installed: the clock cannot be fixed";
  const struct {
    const char* zone;
    const char* now;
    const char* read;
  } cases[] = {
      {"UTC", "2026-12-22 00:00:00.00", "0 00:00:00.00"},
      {"UTC", "2026-12-22 09:05:33.47", "249 09:05:33.47"},       // 595961 ticks since midnight
      {"XST-5:30", "2026-12-22 09:05:33.47", "249 09:05:33.47"},  // local time, not UTC's 03:35
      {"UTC", "2026-12-22 23:59:59.99", "175 23:59:59.99"},
  };
  for (const auto& c : cases) {
    test::ChildSetup setup;
    setup.arguments = {CLOCK_PROBE};
    setup.environment = {{"LD_PRELOAD", LIBFAKETIME},
                         {"FAKETIME", c.now},
                         {"TZ", c.zone},
                         {"FAKETIME_DONT_FAKE_MONOTONIC", "1"},
                         {"ASAN_OPTIONS", "verify_asan_link_order=0"}};
    setup.time_limit = std::chrono::seconds(30);
    const test::ChildResult result = test::run_child(setup);
    ASSERT_EQ(result.exit_status, 0) << test::describe(result);
    EXPECT_EQ(result.out, std::string(c.read) + "\n") << c.zone << " " << c.now;
  }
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
  const std::pair<const char*, int> cases[] = {{nullptr, 25}, {"100", 100}, {"0", 0},    {"", 25},
                                               {"abc", 25},   {"-5", 25},   {"12x", 25}, {"99999999", 10000}};
  for (auto [text, ms] : cases) EXPECT_EQ(escape_delay_from(text).count(), ms) << (text ? text : "(unset)");
}

}  // namespace
}  // namespace drovak
