/*
 * Picks the speaker for redirected or terminal play, falling back to a silent one, with the bell
 * on a terminal; there the sound device is opened later, through a callback.
 */
#include "app/game_speaker.h"

#include <cstdlib>

#include "app/terminal_bell_speaker.h"
#include "platform/audio/speakers.h"
#if DROVAK_HAVE_SOUND_CARD
#include "platform/audio/sound_speaker.h"
#endif

namespace drovak {

bool over_ssh() { return std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr; }

std::unique_ptr<Speaker> choose_speaker(Waiter& waiter) {
#if DROVAK_HAVE_SOUND_CARD
  if (!over_ssh()) {
    if (auto card = open_sound_speaker()) return card;
  }
#endif
  return make_silent_speaker(waiter);
}

TerminalSpeaker terminal_speaker(TerminalSession& session, Waiter& waiter) {
  const auto silent = [&session, &waiter]() -> std::unique_ptr<Speaker> {
    return std::make_unique<TerminalBellSpeaker>(make_silent_speaker(waiter), session);
  };
  TerminalSpeaker chosen;
#if DROVAK_HAVE_SOUND_CARD
  if (!over_ssh()) {
    auto card = std::make_unique<DeferredSoundSpeaker>(silent);
    // The raw pointer is taken before the move below, and the callback may run only while that
    // speaker lives.
    chosen.before_first_key = [card = card.get()] { card->open_device(); };
    chosen.speaker = std::move(card);
  }
#endif
  // On this path before_first_key stays empty, and calling an empty std::function throws.
  if (!chosen.speaker) chosen.speaker = silent();
  return chosen;
}

}  // namespace drovak
