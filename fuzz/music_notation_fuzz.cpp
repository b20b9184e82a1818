// The music notation reader under any text, from any settings: a refused text
// leaves the settings as they were; an accepted one leaves them in range and
// gives entries that a speaker can sound; case and blanks change nothing; and
// reading entry by entry agrees with reading the whole text.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/music/music_notation.h"
#include "fuzz/support/fuzz_input.h"

namespace {

using namespace drovak;

MusicSettings settings_from(const std::uint8_t* b) {
  MusicSettings s;
  s.tempo = 32 + b[0] % 224;
  s.length = 1 + b[1] % 64;
  s.octave = b[2] % 7;
  s.articulation = static_cast<Articulation>(b[3] % 3);
  s.mode = (b[3] & 0x80) ? MusicMode::Background : MusicMode::Foreground;
  return s;
}

bool in_range(const MusicSettings& s) {
  return s.tempo >= 32 && s.tempo <= 255 && s.length >= 1 && s.length <= 64 && s.octave >= 0 && s.octave <= 6;
}

struct Reading {
  std::optional<std::vector<SoundEntry>> entries;
  MusicSettings settings;
  friend bool operator==(const Reading&, const Reading&) = default;
};

Reading read(std::string_view text, const MusicSettings& start) {
  Reading r{{}, start};
  r.entries = read_music(text, r.settings);
  return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  const MusicSettings start = settings_from(data);
  const std::string text(reinterpret_cast<const char*>(data + 4), size - 4);

  const Reading whole = read(text, start);
  if (!whole.entries) {
    fuzz::check(whole.settings == start, "a refused text changed the settings");
  } else {
    fuzz::check(in_range(whole.settings), "a setting out of its range");
    for (const SoundEntry& e : *whole.entries) {
      fuzz::check(e.ticks >= 1 && e.ticks <= kMaxEntryTicks, "an entry of 0 or too many ticks");
      if (e.kind == SoundEntry::Kind::Note) {
        fuzz::check(e.hz >= 65 && e.hz <= 7902, "a note outside octaves 0 to 6");
      }
    }
  }

  // Entry by entry, as the player reads a text while it queues.
  MusicSettings stepwise = start;
  std::vector<SoundEntry> added;
  const bool accepted = read_music_entries(text, stepwise, [&](const SoundEntry& e) { added.push_back(e); });
  fuzz::check(accepted == whole.entries.has_value(), "the two readings disagree on the text");
  if (accepted) {
    fuzz::check(added == *whole.entries && stepwise == whole.settings,
                "the two readings give different entries or settings");
  }

  // Lower-case letters count as upper case; blanks are skipped everywhere.
  std::string upper = text;
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  fuzz::check(read(upper, start) == whole, "letter case changed the reading");
  std::string unblanked = text;
  std::erase(unblanked, ' ');
  fuzz::check(read(unblanked, start) == whole, "blanks changed the reading");
  return 0;
}
