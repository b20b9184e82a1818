#pragma once
// The speaker the game plays its tunes on: the sound card where the player
// sits, the silent speaker (which keeps the tunes' timing) where there is
// none or where the machine's speaker is not the player's (over ssh).

#include <functional>
#include <memory>

#include "platform/speaker.h"
#include "platform/terminal/terminal_session.h"
#include "platform/waiter.h"

namespace drovak {

bool over_ssh();

// For redirected play: the sound card opened now, or the silent speaker.
std::unique_ptr<Speaker> choose_speaker(Waiter& waiter);

struct TerminalSpeaker {
  std::unique_ptr<Speaker> speaker;
  // To call once the first screen is out: looking for the sound card can take
  // a tenth of a second, which the first screen need not wait for.
  std::function<void()> before_first_key;
};

// On a terminal: without a sound card the terminal rings the bell. The
// silent speaker waits in `waiter`, the game thread's one wait.
TerminalSpeaker terminal_speaker(TerminalSession& session, Waiter& waiter);

}  // namespace drovak
