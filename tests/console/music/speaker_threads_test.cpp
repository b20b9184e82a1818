// The note queue shared with a speaker on its own thread that plays as fast as
// its thread runs (to shake out races under ThreadSanitizer), and the silent
// speaker, which keeps real time in the game thread's wait.

#include <gtest/gtest.h>

#include <time.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "console/music/music_player.h"
#include "platform/audio/speakers.h"
#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;

std::vector<SoundEntry> entries_of(const std::vector<std::string>& texts) {
  MusicSettings settings;
  std::vector<SoundEntry> all;
  for (const auto& text : texts) {
    const auto entries = read_music(text, settings).value();
    all.insert(all.end(), entries.begin(), entries.end());
  }
  return all;
}

// The state play_music promises when a foreground text returns.
void expect_foreground_over(const NoteQueue& queue, const std::string& text) {
  const auto state = queue.state();
  EXPECT_EQ(state.tones_queued, 0U) << text;
  if (state.playing && *state.playing != SoundEntry::Kind::Gap) {
    EXPECT_LT(state.playing_ticks_left, NoteQueue::kForegroundEndTicks) << text;
  }
}

// Plays each entry as a run of ticks as fast as its thread goes.
class RacingSpeaker final : public Speaker {
 public:
  RacingSpeaker() : thread_([this] { run(); }) {}
  ~RacingSpeaker() override {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void attach(SoundSource* source) override {
    std::lock_guard lock(mutex_);
    source_ = source;
  }
  void start() override {
    {
      std::lock_guard lock(mutex_);
      started_ = true;
    }
    wake_.notify_all();
  }
  bool has_own_clock() const override { return true; }
  void bell() override {
    SoundSource* source = nullptr;
    {
      std::lock_guard lock(mutex_);
      source = source_;
    }
    if (source != nullptr) source->wait_until_played();
  }
  void silence() override {
    std::lock_guard lock(mutex_);
    if (source_ != nullptr) source_->drop_all();
  }
  std::vector<SoundEntry> taken() {
    std::lock_guard lock(mutex_);
    return taken_;
  }

 private:
  void run() {
    std::unique_lock lock(mutex_);
    while (!quit_) {
      if (source_ == nullptr || !started_) {
        wake_.wait(lock);
        continue;
      }
      const auto entry = source_->next_entry();
      if (!entry) {
        started_ = false;
        continue;
      }
      taken_.push_back(*entry);
      for (std::uint32_t left = entry->ticks; left > 0 && source_ != nullptr;) {
        source_->entry_progress(--left);
        lock.unlock();
        std::this_thread::yield();
        lock.lock();
      }
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  SoundSource* source_ = nullptr;
  bool started_ = false;
  bool quit_ = false;
  std::vector<SoundEntry> taken_;
  std::thread thread_;
};

TEST(SpeakerThreads, ASpeakerOnItsOwnThreadTakesEveryEntryOnceInOrder) {
  // A tune in the manner of the closing one: background texts that fill the
  // queue and pace themselves on it, then foreground texts that wait.
  std::vector<std::string> texts = {"MB T255 L32"};
  for (int i = 0; i < 12; ++i) texts.push_back("ML CD MN EFGAB >C< MS CDE");
  texts.push_back("MF L64 CDEFG");
  texts.push_back("ML P64 C MN D");
  for (int round = 0; round < 20; ++round) {
    RacingSpeaker speaker;
    ConsoleRig world{{.speaker = &speaker}};
    {
      MusicPlayer music{world.console};
      for (const auto& text : texts) {
        music.play_music(text);
        if (music.settings().mode == MusicMode::Foreground) {
          expect_foreground_over(music.queue(), text);
        }
      }
      world.console.beep();
      EXPECT_FALSE(music.queue().state().running);
    }
    EXPECT_EQ(speaker.taken(), entries_of(texts));
  }
}

TEST(SpeakerThreads, TheSilentSpeakerKeepsTheQueueMovingInRealTime) {
  ThreadWaiter waiter;
  auto speaker = make_silent_speaker(waiter);
  ConsoleRig world{{.speaker = speaker.get()}};
  MusicPlayer music{world.console};
  // About 0.1 s in the foreground, then 50 entries (about 0.6 s) in the
  // background, which waits for room for the last 12.
  music.play_music("T255 L64 CDEFGABC");
  expect_foreground_over(music.queue(), "foreground");
  music.play_music("MB L32 " + std::string(25, 'A'));
  world.console.beep();  // waits for the background tune to end
  const auto after = music.queue().state();
  EXPECT_FALSE(after.running);
  EXPECT_EQ(after.queued, 0U);

  // A second of foreground tune: the display is brought up to date once
  // before the wait, and the wait takes the tune's time.
  const int presents_before = world.display.presents();
  const auto began = std::chrono::steady_clock::now();
  music.play_music("MF T120 L4 CD");
  EXPECT_EQ(world.display.presents() - presents_before, 1);
  EXPECT_GE(std::chrono::steady_clock::now() - began, std::chrono::milliseconds(900));

  // Cut off at program end: nothing is left and nothing more is played.
  music.play_music("MB");
  music.play_music("L4 CDEFGABC");
  music.stop();
  EXPECT_EQ(music.queue().state().queued, 0U);
  EXPECT_FALSE(music.queue().state().running);
}

std::chrono::nanoseconds thread_cpu_time() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

TEST(SpeakerThreads, ABellAfterABackgroundTuneWaitsWithoutSpinning) {
  ThreadWaiter waiter;
  auto speaker = make_silent_speaker(waiter);
  ConsoleRig world{{.speaker = speaker.get()}};
  MusicPlayer music{world.console};
  // About 1 s of tune in the background; the bell waits for its end.
  music.play_music("MB T240 L8 CDEFGABC");
  const auto cpu_before = thread_cpu_time();
  const auto wall_before = std::chrono::steady_clock::now();
  world.console.beep();
  const auto cpu = thread_cpu_time() - cpu_before;
  const auto wall = std::chrono::steady_clock::now() - wall_before;
  EXPECT_FALSE(music.queue().state().running);
  // A waiting thread uses next to no CPU; a spinning one about all of the wait.
  EXPECT_LT(cpu * 10, wall) << "the bell's wait used " << std::chrono::duration<double>(cpu).count() << " s of CPU in "
                            << std::chrono::duration<double>(wall).count() << " s";
}

}  // namespace
}  // namespace drovak
