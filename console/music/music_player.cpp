/*
 * Turns a tune text into sound entries and queues each one as it is read, so a long text can be
 * sounding before its end is reached. The speaker pulls entries from the queue attached to it, and
 * the notation settings stay in the player from one text to the next.
 */
#include "console/music/music_player.h"

#include <vector>

#include "console/console.h"

namespace drovak {
namespace {

// The place of the failing step shown in the fatal report of a malformed text.
constexpr std::uint16_t kReportSegment = 0x1A4F;
constexpr std::uint16_t kReportOffset = 0x0C2E;

}  // namespace

MusicPlayer::MusicPlayer(Console& console)
    : console_(console), queue_(console.platform().speaker, console.platform().clock.waiter()) {
  console_.platform().speaker.attach(&queue_);
}

MusicPlayer::~MusicPlayer() {
  queue_.drop_all();
  // Detached before queue_ is destroyed, or the speaker would keep a pointer to a dead queue.
  console_.platform().speaker.attach(nullptr);
}

void MusicPlayer::play_music(std::string_view text) {
  const auto present = [this] { console_.present(); };
  std::vector<SoundEntry> added;
  const bool allowed = read_music_entries(text, settings_, [&](const SoundEntry& entry) {
    queue_.add(entry, present);
    added.push_back(entry);
  });
  if (!allowed) fatal_report(console_, "Illegal function call", kReportSegment, kReportOffset);

  console_.platform().trace.music_played(text, settings_.mode, added);
  // add() starts the player only at 38 queued entries; a ten-entry text would stay silent without
  // this.
  queue_.start_player();
  if (settings_.mode == MusicMode::Foreground) queue_.wait_foreground_end(present);
}

void MusicPlayer::stop() {
  queue_.drop_all();
  console_.platform().speaker.silence();
}

}  // namespace drovak
