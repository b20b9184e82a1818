#include "programs/drovak/game_speaker.h"

#include <cstdlib>

#include "programs/drovak/terminal_bell_speaker.h"
#include "platform/audio/speakers.h"

namespace drovak {
namespace {

// Over ssh the machine's sound card is not the player's: it is not looked for.
bool over_ssh() { return std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr; }

}  // namespace

GameSpeaker::GameSpeaker(const SpeakerPlace& place) {
  auto silent = [&waiter = place.waiter, terminal = place.terminal]() -> std::unique_ptr<Speaker> {
    std::unique_ptr<Speaker> speaker = make_silent_speaker(waiter);
    if (terminal == nullptr) return speaker;
    return std::make_unique<TerminalBellSpeaker>(std::move(speaker), *terminal);
  };
  if (over_ssh()) {
    played_ = silent();
  } else {
    // Without a device it makes the silent speaker itself.
    auto card = std::make_unique<DeferredSoundSpeaker>(silent);
    card_ = card.get();
    played_ = std::move(card);
  }
  if (place.watch != nullptr) paced_.emplace(*played_, *place.watch);
}

void GameSpeaker::look_for_sound_card() {
  if (card_ != nullptr) card_->open_device();
}

}  // namespace drovak
