#include "programs/drovak/terminal_bell_speaker.h"

namespace drovak {

void TerminalBellSpeaker::bell() {
  speaker_->bell();  // returns once a tune in the background has finished
  session_.bell();
}

}  // namespace drovak
