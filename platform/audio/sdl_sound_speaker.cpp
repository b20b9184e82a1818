// The sound card is the one real clock: SDL calls back for each device
// buffer, and the callback takes the note queue's entries as the samples it
// renders reach them.

#include "platform/audio/sdl_sound_speaker.h"

#include <SDL.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/audio/sdl_audio_library.h"
#include "platform/audio/sound_card.h"
#include "platform/audio/tone_synth.h"

namespace drovak {
namespace {

constexpr int kWantedRate = 48000;
constexpr Uint16 kBufferFrames = kSoundCardBufferFrames;

// The sound libraries under SDL (ALSA above all) write their complaints to
// standard error, which is the player's screen: keep them off it while the
// device is looked for.
class QuietStandardError {
 public:
  QuietStandardError() : saved_(dup(STDERR_FILENO)) {
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_;
};

// The sound libraries write files while the device is opened (PulseAudio's
// client sizes a 64 MiB shared-memory pool). Under a file-size limit such a
// write must fail, and with it the device, or the library falls back to
// another way; the signal the limit sends would end the game instead.
class NoFileSizeSignal {
 public:
  NoFileSizeSignal() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    saved_ok_ = sigaction(SIGXFSZ, &ignore, &saved_) == 0;
  }
  ~NoFileSizeSignal() {
    if (saved_ok_) sigaction(SIGXFSZ, &saved_, nullptr);
  }
  NoFileSizeSignal(const NoFileSizeSignal&) = delete;
  NoFileSizeSignal& operator=(const NoFileSizeSignal&) = delete;

 private:
  struct sigaction saved_ {};
  bool saved_ok_ = false;
};

// The callback renders into a long buffer, chosen for a loaded machine. Once
// a buffer has ended in silence it sleeps (holding SDL's device lock, which
// SDL takes around every callback) until there is more to play: the device
// plays out what it was given, runs dry and stops, costing no wake-ups while
// the game waits at a prompt, and what comes next starts it again at once, so
// that a bell is not heard behind buffers of silence. The game thread never
// waits for the device lock while the callback might sleep (see Awake), and
// the bell is handed over without it.
class SoundSpeaker final : public Speaker {
 public:
  static std::unique_ptr<SoundSpeaker> open(const SdlAudioLibrary* sdl) {
    const QuietStandardError quiet;
    const NoFileSizeSignal no_limit_signal;
    if (sdl == nullptr || sdl->init_subsystem(SDL_INIT_AUDIO) != 0) return nullptr;
    // From here on the speaker's destructor quits the subsystem again.
    auto speaker = std::unique_ptr<SoundSpeaker>(new SoundSpeaker(*sdl));
    SDL_AudioSpec wanted{};
    wanted.freq = kWantedRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = kBufferFrames;
    wanted.callback = &SoundSpeaker::callback;
    wanted.userdata = speaker.get();
    SDL_AudioSpec got{};
    speaker->device_ = sdl->open_audio_device(nullptr, 0, &wanted, &got, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (speaker->device_ == 0) return nullptr;
    speaker->synth_ = std::make_unique<ToneSynth>(got.freq);
    // The callback renders one buffer ahead of what is heard; it reports the
    // ticks that will still be left after the next buffer, so the game queues
    // its next text before that buffer is rendered and no break falls between.
    speaker->lookahead_ticks_ = static_cast<std::uint32_t>((static_cast<std::uint64_t>(got.samples) * kTimerInputHz +
                                                            static_cast<std::uint64_t>(kTicksDivisor) * got.freq - 1) /
                                                           (static_cast<std::uint64_t>(kTicksDivisor) * got.freq));
    sdl->pause_audio_device(speaker->device_, 0);
    return speaker;
  }

  ~SoundSpeaker() override {
    if (device_ != 0) {
      {
        const std::lock_guard lock(sleep_mutex_);
        closing_ = true;
      }
      rouse_.notify_one();
      sdl_.close_audio_device(device_);
    }
    sdl_.quit_subsystem(SDL_INIT_AUDIO);
  }

  void attach(SoundSource* source) override {
    const Awake awake(*this);
    source_ = source;
    synth_->cut();
  }

  bool has_own_clock() const override { return true; }

  // A tune has been queued: the callback takes it from the source.
  void start() override {
    rouse([] {});
  }

  // Without the device lock: rousing the callback for it would start the
  // device with a buffer of silence, which the bell would then wait behind.
  // source_ is only ever changed on this thread.
  void bell() override {
    if (source_ != nullptr) source_->wait_until_played();
    rouse([this] { bell_wanted_ = true; });
  }

  void silence() override {
    const Awake awake(*this);
    if (source_ != nullptr) source_->drop_all();
    synth_->cut();
  }

 private:
  explicit SoundSpeaker(const SdlAudioLibrary& sdl) : sdl_(sdl) {}

  // Holds the device lock with the callback kept awake: it can neither be
  // asleep with the lock nor fall asleep before the lock is taken.
  class Awake {
   public:
    explicit Awake(SoundSpeaker& speaker) : speaker_(speaker) {
      {
        const std::lock_guard lock(speaker_.sleep_mutex_);
        ++speaker_.kept_awake_;
      }
      speaker_.rouse_.notify_one();
      speaker_.sdl_.lock_audio_device(speaker_.device_);
    }
    ~Awake() {
      speaker_.sdl_.unlock_audio_device(speaker_.device_);
      const std::lock_guard lock(speaker_.sleep_mutex_);
      --speaker_.kept_awake_;
    }
    Awake(const Awake&) = delete;
    Awake& operator=(const Awake&) = delete;

   private:
    SoundSpeaker& speaker_;
  };

  // Changes what the callback is to do and wakes it if it sleeps.
  template <typename Change>
  void rouse(Change change) {
    {
      const std::lock_guard lock(sleep_mutex_);
      change();
      roused_ = true;
    }
    rouse_.notify_one();
  }

  static void SDLCALL callback(void* self, Uint8* stream, int bytes) {
    static_cast<SoundSpeaker*>(self)->fill(reinterpret_cast<float*>(stream),
                                           static_cast<std::size_t>(bytes) / sizeof(float));
  }

  void fill(float* out, std::size_t frames) {
    {
      std::unique_lock lock(sleep_mutex_);
      if (ended_idle_) rouse_.wait(lock, [this] { return roused_ || kept_awake_ > 0 || closing_; });
      roused_ = false;
      if (bell_wanted_) synth_->ring_bell();
      bell_wanted_ = false;
    }
    synth_->render({out, frames}, source_);
    ended_idle_ = synth_->idle();
    if (source_ != nullptr && synth_->playing_from_source()) {
      const std::uint32_t left = synth_->ticks_left();
      source_->entry_progress(left > lookahead_ticks_ ? left - lookahead_ticks_ : 0);
    }
  }

  const SdlAudioLibrary& sdl_;
  SDL_AudioDeviceID device_ = 0;
  std::unique_ptr<ToneSynth> synth_;
  SoundSource* source_ = nullptr;  // changed on the game thread only, under the device lock
  std::uint32_t lookahead_ticks_ = 0;
  bool ended_idle_ = true;  // the callback's: the last buffer ended with nothing more to play

  // What wakes the callback, guarded by sleep_mutex_, which is only ever held
  // for a moment.
  std::mutex sleep_mutex_;
  std::condition_variable rouse_;
  bool roused_ = false;
  bool bell_wanted_ = false;
  int kept_awake_ = 0;
  bool closing_ = false;
};

}  // namespace

std::unique_ptr<Speaker> open_sound_speaker() { return SoundSpeaker::open(sdl_audio_library()); }

std::unique_ptr<Speaker> open_sound_speaker(const SdlAudioLibrary& sdl) { return SoundSpeaker::open(&sdl); }

}  // namespace drovak
