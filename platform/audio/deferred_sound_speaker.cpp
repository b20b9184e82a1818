/*
 * Stands in for a speaker that is made late. While speaker_ is null, the source and the number of
 * bells are remembered and other calls get a fixed answer or do nothing; once open_device() has
 * set it, calls are passed on. start() is the one call that forces the opening itself.
 */
#include "platform/audio/deferred_sound_speaker.h"

#include <utility>

#include "platform/audio/sound_card.h"

namespace drovak {

DeferredSoundSpeaker::DeferredSoundSpeaker(MakeFallback make_fallback) : make_fallback_(std::move(make_fallback)) {}

DeferredSoundSpeaker::~DeferredSoundSpeaker() = default;

void DeferredSoundSpeaker::open_device() {
  if (speaker_ != nullptr) return;
  std::unique_ptr<Speaker> speaker = open_sound_speaker();
  card_ = speaker != nullptr;
  if (!card_) speaker = make_fallback_();
  // source_ may still be null here; a later attach() is then passed on to the opened speaker. The
  // source goes in before the held bells ring.
  speaker->attach(source_);
  speaker_ = std::move(speaker);
  for (; bells_held_ > 0; --bells_held_) speaker_->bell();
}

bool DeferredSoundSpeaker::on_sound_card() const { return card_; }

bool DeferredSoundSpeaker::has_own_clock() const { return speaker_ == nullptr || speaker_->has_own_clock(); }

void DeferredSoundSpeaker::attach(SoundSource* source) {
  source_ = source;
  if (speaker_ != nullptr) speaker_->attach(source);
}

void DeferredSoundSpeaker::start() {
  // A tune before the first screen: the device is looked for now.
  open_device();
  speaker_->start();
}

bool DeferredSoundSpeaker::play_on() { return speaker_ != nullptr && speaker_->play_on(); }

void DeferredSoundSpeaker::catch_up() {
  if (speaker_ != nullptr) speaker_->catch_up();
}

void DeferredSoundSpeaker::bell() {
  // No tune can have started before the device was looked for.
  if (speaker_ == nullptr) {
    ++bells_held_;
    return;
  }
  speaker_->bell();
}

void DeferredSoundSpeaker::silence() {
  // Bells still held are dropped, so opening the device later does not ring them.
  bells_held_ = 0;
  if (speaker_ != nullptr) speaker_->silence();
}

}  // namespace drovak
