#pragma once
// The music notation of the game's tunes: a text of one-letter commands read
// into note queue entries. The settings a text changes stay for the next text.

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/sound.h"
#include "platform/trace.h"

namespace drovak {

enum class Articulation : std::uint8_t { Legato, Normal, Staccato };

// One set for the whole run, changed only by the texts themselves.
struct MusicSettings {
  int tempo = 120;  // quarter notes per minute, 32..255
  int length = 4;   // default note length, 1..64 (1 whole, 4 quarter, 8 eighth)
  int octave = 4;   // 0..6
  Articulation articulation = Articulation::Normal;
  MusicMode mode = MusicMode::Foreground;
  friend bool operator==(const MusicSettings&, const MusicSettings&) = default;
};

inline constexpr std::uint32_t kMaxEntryTicks = 65535;

// The frequency of a semitone (0 = C .. 11 = B) in octave 0..6: the octave-6
// value halved 6 - octave times, the last bit shifted out rounding up.
std::uint32_t note_hz(int octave, int semitone);

// A note or rest of length 1..64 at a tempo, in duration units (1.5 ticks),
// with its dots; nothing when the dotted length overflows 16 bits.
std::optional<std::uint32_t> duration_units(int tempo, int length, int dots);

// Ticks of an entry of that many units: x + x/2, at most 65535.
std::uint32_t ticks_from_units(std::uint32_t units);

// The entries of one note: its tone and, when it is not 0, its gap.
std::vector<SoundEntry> note_entries(std::uint32_t hz, std::uint32_t units, Articulation articulation);

// Reads a text command by command and hands each entry to `add` as soon as its
// note has been read. False at the first fault; `settings` then keeps what the
// commands before the fault set, and `add` has seen their entries.
bool read_music_entries(std::string_view text, MusicSettings& settings,
                        const std::function<void(const SoundEntry&)>& add);

// The entries a whole text adds, with `settings` updated; nothing for a text
// the notation does not allow, and `settings` is then left as it was.
std::optional<std::vector<SoundEntry>> read_music(std::string_view text, MusicSettings& settings);

}  // namespace drovak
