#pragma once
// The music player: reads the game's tune texts, queues their notes for the
// speaker and, in the foreground mode, waits until they have been played.

#include <string_view>

#include "console/music/music_notation.h"
#include "console/music/note_queue.h"

namespace drovak {

class Console;

class MusicPlayer {
 public:
  // Attaches the note queue to the console's speaker for the player's lifetime.
  explicit MusicPlayer(Console& console);
  ~MusicPlayer();
  MusicPlayer(const MusicPlayer&) = delete;
  MusicPlayer& operator=(const MusicPlayer&) = delete;

  // Reads one text and queues its sounds as its notes are read, waiting while
  // the queue is full. In the foreground mode it returns when the last tone
  // has (nearly) ended; in the background mode once everything is queued.
  // A text the notation does not allow ends the program with the fatal report.
  void play_music(std::string_view text);

  // The program ends: the queue is dropped and the speaker falls silent at once.
  void stop();

  const MusicSettings& settings() const { return settings_; }
  const NoteQueue& queue() const { return queue_; }

 private:
  Console& console_;
  MusicSettings settings_;
  NoteQueue queue_;
};

}  // namespace drovak
