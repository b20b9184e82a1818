#include "console/music/note_queue.h"

namespace drovak {
namespace {

bool is_tone(const SoundEntry& entry) { return entry.kind != SoundEntry::Kind::Gap; }

}  // namespace

void NoteQueue::add(const SoundEntry& entry, const std::function<void()>& before_wait) {
  // Outside the lock: a speaker without a clock of its own first plays what
  // the time since the game last waited on it has played.
  speaker_.catch_up();
  bool start = false;
  {
    std::unique_lock lock(mutex_);
    wait(
        lock, [this] { return entries_.size() < kCapacity; }, before_wait);
    entries_.push_back(entry);
    if (is_tone(entry)) ++tones_queued_;
    if (entries_.size() == kCapacity && !running_) start = running_ = true;
  }
  // Outside the lock: a speaker without a clock of its own takes entries now.
  if (start) speaker_.start();
}

void NoteQueue::start_player() {
  bool start = false;
  {
    std::lock_guard lock(mutex_);
    if (!running_ && !entries_.empty()) start = running_ = true;
  }
  if (start) speaker_.start();
}

void NoteQueue::wait_foreground_end(const std::function<void()>& before_wait) {
  std::unique_lock lock(mutex_);
  wait(
      lock, [this] { return foreground_over(); }, before_wait);
}

void NoteQueue::wait_until_played() {
  std::unique_lock lock(mutex_);
  // A queue that was never started has nothing playing: the bell need not wait.
  wait(lock, [this] { return !running_; }, {});
}

std::optional<SoundEntry> NoteQueue::next_entry() {
  std::lock_guard lock(mutex_);
  if (!running_ || entries_.empty()) {
    // A started player that runs out stops; a queue not yet started waits.
    if (entries_.empty()) running_ = false;
    forget_playing();
    progressed();
    return std::nullopt;
  }
  const SoundEntry entry = entries_.front();
  entries_.pop_front();
  if (is_tone(entry)) --tones_queued_;
  playing_ = entry.kind;
  playing_ticks_left_ = entry.ticks;
  progressed();
  return entry;
}

void NoteQueue::entry_progress(std::uint32_t ticks_left) {
  std::lock_guard lock(mutex_);
  if (!playing_) return;
  playing_ticks_left_ = ticks_left;
  // Only the end of a foreground text waits on the ticks left; room and the
  // end of a tune come with next_entry.
  if (ticks_left < kForegroundEndTicks) progressed();
}

void NoteQueue::drop_all() {
  std::lock_guard lock(mutex_);
  count_all_played();
  progressed();
}

NoteQueue::State NoteQueue::state() const {
  std::lock_guard lock(mutex_);
  return State{entries_.size(), tones_queued_, running_, playing_, playing_ticks_left_};
}

bool NoteQueue::foreground_over() const {
  if (tones_queued_ > 0) return false;
  if (!playing_ || *playing_ == SoundEntry::Kind::Gap) return true;
  return playing_ticks_left_ < kForegroundEndTicks;
}

void NoteQueue::count_all_played() {
  entries_.clear();
  tones_queued_ = 0;
  running_ = false;
  forget_playing();
}

void NoteQueue::forget_playing() {
  playing_.reset();
  playing_ticks_left_ = 0;
}

void NoteQueue::progressed() {
  // Only a waiting game thread is woken: a tune in the background while the
  // game reads keys costs no wake-ups.
  if (waiting_) waiter_.wake();
}

void NoteQueue::wait(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done,
                     const std::function<void()>& before_wait) {
  if (done()) return;
  lock.unlock();
  if (before_wait) before_wait();
  // Asked outside the lock: the queue never calls a speaker while it holds it.
  const bool own_clock = speaker_.has_own_clock();
  lock.lock();
  while (!done()) {
    if (waiter_.gone()) {
      // Nobody hears or sees the game any more: what is queued counts as played.
      count_all_played();
      continue;
    }
    if (own_clock) {
      // The platform's wait follows the terminal meanwhile; the speaker's
      // progress (or a wake that came before the wait began) ends it.
      waiting_ = true;
      lock.unlock();
      waiter_.wait(std::nullopt);
      lock.lock();
      waiting_ = false;
      continue;
    }
    lock.unlock();
    const bool played = speaker_.play_on();
    lock.lock();
    // Nothing sounds the queue: its entries count as played at once.
    if (!played) count_all_played();
  }
}

}  // namespace drovak
