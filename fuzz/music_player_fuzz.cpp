// The music player under any sequence of texts, with a speaker that takes one
// entry each time the player waits for it: every entry of every accepted text
// reaches the speaker once and in order, however often the 38-entry queue
// fills; the queue never holds more; a foreground text returns only once its
// tones have been played; and a refused text ends the program by the fatal
// report.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/music/music_player.h"
#include "console/program_end.h"
#include "fuzz/support/fuzz_input.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"

namespace {

using namespace drovak;

// Plays one entry at a time, only when asked to, and keeps what it played.
class EntryByEntrySpeaker final : public Speaker {
 public:
  std::vector<SoundEntry> played;
  const NoteQueue* queue = nullptr;

  void attach(SoundSource* source) override { source_ = source; }
  bool play_on() override {
    if (source_ == nullptr) return false;
    if (queue != nullptr) {
      fuzz::check(queue->state().queued <= NoteQueue::kCapacity, "the queue holds more than 38 entries");
    }
    const std::optional<SoundEntry> entry = source_->next_entry();
    if (!entry) return false;
    played.push_back(*entry);
    source_->entry_progress(0);
    return true;
  }
  void bell() override {}
  void silence() override {}

 private:
  SoundSource* source_ = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The texts, one a line.
  std::vector<std::string> texts;
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') {
      texts.push_back(text);
      text.clear();
    } else {
      text += static_cast<char>(data[i]);
    }
  }
  texts.push_back(text);

  HeadlessDisplay display;
  ScriptedKeyboard keyboard({Key::character('x')});  // the key a fatal report awaits
  VirtualClock clock(0, TimeOfDay{12, 0, 0, 0});
  EntryByEntrySpeaker speaker;
  fuzz::MemoryFiles files;
  Trace trace;
  Platform platform{display, keyboard, clock, speaker, files, trace};
  Console console(platform);

  std::vector<SoundEntry> expected;
  MusicSettings settings;
  bool refused = false;
  {
    MusicPlayer music(console);
    speaker.queue = &music.queue();
    try {
      for (const std::string& t : texts) {
        refused = !read_music_entries(t, settings, [&](const SoundEntry& e) { expected.push_back(e); });
        music.play_music(t);
        fuzz::check(!refused, "a refused text did not end the program");
        fuzz::check(music.settings() == settings, "the player's settings differ from the reader's");
        if (settings.mode == MusicMode::Foreground) {
          fuzz::check(music.queue().state().tones_queued == 0, "a foreground text returned with tones queued");
        }
      }
    } catch (const ProgramEnd& end) {
      fuzz::check(refused && end.reason == ProgramEnd::Reason::Fatal,
                  "the program ended other than by the report of a refused text");
    }
    while (speaker.play_on()) {
    }
    speaker.queue = nullptr;
  }
  // After a refused text the program is over: what was queued before its
  // fault may never have been started, so only a prefix need have sounded.
  const bool prefix = speaker.played.size() <= expected.size() &&
                      std::equal(speaker.played.begin(), speaker.played.end(), expected.begin());
  fuzz::check(refused ? prefix : speaker.played == expected, "the speaker did not get each entry once and in order");
  return 0;
}
