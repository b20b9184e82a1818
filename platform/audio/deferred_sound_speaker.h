#pragma once
// The sound card, looked for when open_device() is called rather than when the
// speaker is made: looking for a device can take a tenth of a second, which the
// first screen need not wait for. Bells rung before are held and rung once
// the device is open; a tune started before opens the device first. Without a
// device, the speaker `make_fallback` makes plays instead (the silent speaker,
// which plays on in the game thread's wait).

#include <functional>
#include <memory>

#include "platform/speaker.h"

namespace drovak {

class DeferredSoundSpeaker final : public Speaker {
 public:
  using MakeFallback = std::function<std::unique_ptr<Speaker>()>;
  explicit DeferredSoundSpeaker(MakeFallback make_fallback);
  ~DeferredSoundSpeaker() override;
  DeferredSoundSpeaker(const DeferredSoundSpeaker&) = delete;
  DeferredSoundSpeaker& operator=(const DeferredSoundSpeaker&) = delete;

  // Looks for the device (open_sound_speaker); once only, later calls return
  // at once. Every call is made on the game thread (an ending signal is
  // handled in its wait too), so nothing here takes a lock: one would stand
  // between the queue's lock and the device's, which the sound callback holds
  // in the other order.
  void open_device();
  // True once a sound card was opened (false before, and with the fallback).
  bool on_sound_card() const;

  void attach(SoundSource* source) override;
  void start() override;
  // The opened speaker's: the queue waits only once a tune has started, and
  // that opens the device first.
  bool has_own_clock() const override;
  bool play_on() override;
  void catch_up() override;
  void bell() override;
  void silence() override;

 private:
  MakeFallback make_fallback_;
  std::unique_ptr<Speaker> speaker_;  // set once, by open_device()
  SoundSource* source_ = nullptr;
  bool card_ = false;
  int bells_held_ = 0;
};

}  // namespace drovak
