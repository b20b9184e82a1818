#pragma once
// The one wait of the game's thread. Everything the game waits for (a key, a
// counting pause, room in the note queue, the end of a tune) ends up in a
// Waiter on the game's own thread, so that a back end follows what happens
// meanwhile (signals, resizes, blinking) in one place, during a tune or a
// pause as at a prompt. A sound card's thread only wakes it.

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace drovak {

class Waiter {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;
  virtual ~Waiter() = default;

  // Game thread. Returns at `deadline` (none: only when woken), or sooner once
  // wake() has been called since the last return. Callers look again at what
  // they wait for and wait on: a return proves nothing.
  virtual void wait(std::optional<TimePoint> deadline) = 0;

  // The time the deadlines are counted in: the steady clock's, or a test's
  // virtual time that its waits move on.
  virtual TimePoint now() const { return std::chrono::steady_clock::now(); }

  // Any thread: ends the wait in progress, or the next one. Never blocks on
  // anything the game thread holds while it draws.
  virtual void wake() = 0;

  // Game thread, never blocks. True once nobody can see or answer the game
  // any more (its terminal hung up, the reader of its output went away):
  // from then on every wait returns at once, what is left of a tune counts as
  // played, and the game ends at its next read, as at the end of its input.
  virtual bool gone() const { return false; }
};

// A waiter with nothing to follow meanwhile: redirected streams, the tests.
// wake() takes its lock for an instant, never held while anything is drawn.
class ThreadWaiter final : public Waiter {
 public:
  void wait(std::optional<TimePoint> deadline) override {
    std::unique_lock lock(mutex_);
    auto woken = [this] { return woken_; };
    if (deadline) {
      woke_.wait_until(lock, *deadline, woken);
    } else {
      woke_.wait(lock, woken);
    }
    woken_ = false;
  }

  void wake() override {
    {
      std::lock_guard lock(mutex_);
      woken_ = true;
    }
    woke_.notify_one();
  }

 private:
  std::mutex mutex_;
  std::condition_variable woke_;
  bool woken_ = false;
};

}  // namespace drovak
