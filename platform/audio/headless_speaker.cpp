/*
 * Empties the attached source on the calling thread as soon as it is started or played on.
 */
#include <memory>

#include "platform/audio/speakers.h"

namespace drovak {
namespace {

class HeadlessSpeaker final : public Speaker {
 public:
  void attach(SoundSource* source) override { source_ = source; }
  void start() override { play_on(); }
  bool play_on() override {
    if (source_ == nullptr) return false;
    bool took = false;
    while (source_->next_entry()) took = true;
    // True when at least one entry was taken, so a second call on an emptied source gives false.
    return took;
  }
  void bell() override {}
  void silence() override {
    if (source_ != nullptr) source_->drop_all();
  }

 private:
  SoundSource* source_ = nullptr;
};

}  // namespace

std::unique_ptr<Speaker> make_headless_speaker() { return std::make_unique<HeadlessSpeaker>(); }

}  // namespace drovak
