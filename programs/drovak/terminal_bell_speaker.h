#pragma once
// A speaker that plays nothing (no sound device, or over ssh) still lets the
// player hear the bell: the terminal rings it, after any tune, as the PC did.

#include <memory>

#include "platform/speaker.h"
#include "platform/terminal/terminal_session.h"

namespace drovak {

class TerminalBellSpeaker final : public Speaker {
 public:
  TerminalBellSpeaker(std::unique_ptr<Speaker> speaker, TerminalSession& session)
      : speaker_(std::move(speaker)), session_(session) {}

  void attach(SoundSource* source) override { speaker_->attach(source); }
  void start() override { speaker_->start(); }
  bool has_own_clock() const override { return speaker_->has_own_clock(); }
  bool play_on() override { return speaker_->play_on(); }
  void catch_up() override { speaker_->catch_up(); }
  void bell() override;
  void silence() override { speaker_->silence(); }

 private:
  std::unique_ptr<Speaker> speaker_;
  TerminalSession& session_;
};

}  // namespace drovak
