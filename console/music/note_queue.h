#pragma once
// The note queue shared by the game thread, which adds entries, and the
// speaker, which takes them. Whole entries go in and out under one short lock.
// The game thread's waits (a full queue, the end of a foreground text, a bell
// after a background tune) are the platform's one wait: a speaker on a thread
// of its own wakes it as it makes progress, and only while it waits; a speaker
// without one plays on in the wait, on the game's thread.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>

#include "platform/sound_source.h"
#include "platform/speaker.h"
#include "platform/waiter.h"

namespace drovak {

class NoteQueue final : public SoundSource {
 public:
  static constexpr std::size_t kCapacity = 38;
  // A foreground text is over once its last tone has fewer ticks than this to run.
  static constexpr std::uint32_t kForegroundEndTicks = 2;

  NoteQueue(Speaker& speaker, Waiter& waiter) : speaker_(speaker), waiter_(waiter) {}
  NoteQueue(const NoteQueue&) = delete;
  NoteQueue& operator=(const NoteQueue&) = delete;

  // Game thread. `before_wait` runs once before any wait (the console presents).
  // Adds one entry, waiting while the queue is full; starts the idle player
  // when the entry fills the queue. A speaker without a clock of its own is
  // first caught up with the time, so that a tune that ran out meanwhile has
  // stopped the player.
  void add(const SoundEntry& entry, const std::function<void()>& before_wait);
  // Starts the idle player if anything is queued (the end of a text).
  void start_player();
  // Returns once no tone entry is queued and the entry being played is a gap
  // or a tone with fewer than kForegroundEndTicks to run.
  void wait_foreground_end(const std::function<void()>& before_wait);

  // SoundSource, for the speaker.
  std::optional<SoundEntry> next_entry() override;
  void entry_progress(std::uint32_t ticks_left) override;
  void drop_all() override;
  void wait_until_played() override;

  struct State {
    std::size_t queued = 0;
    std::size_t tones_queued = 0;
    bool running = false;
    std::optional<SoundEntry::Kind> playing;  // the kind of the entry being played
    std::uint32_t playing_ticks_left = 0;
  };
  State state() const;

 private:
  bool foreground_over() const;
  void forget_playing();
  void count_all_played();  // with the lock held: every entry as if played, the player stopped
  void progressed();        // with the lock held: the game thread looks again, if it waits
  // Waits until done() holds; `lock` is held on entry and on return.
  void wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done,
            const std::function<void()>& before_wait);

  Speaker& speaker_;
  Waiter& waiter_;
  mutable std::mutex mutex_;
  bool waiting_ = false;  // the game thread waits on the speaker's progress
  std::deque<SoundEntry> entries_;
  std::size_t tones_queued_ = 0;
  bool running_ = false;
  std::optional<SoundEntry::Kind> playing_;
  std::uint32_t playing_ticks_left_ = 0;
};

}  // namespace drovak
