/*
 * Turns a text of music commands into sound entries: notes, gaps and rests, each with a length in
 * ticks. Scanner hands out characters and numbers, and Reader acts on each command, keeping
 * octave, length, tempo, articulation and mode in the caller's settings so that they carry over to
 * later notes. A note's length goes from tempo and length to units, is split into tone and gap,
 * and only then becomes ticks. Reading stops at the first command refused.
 */
#include "console/music/music_notation.h"

#include <algorithm>
#include <array>
#include <cassert>

namespace drovak {
namespace {

// Octave 6, C to B, in Hz: equal temperament with A = 7040 Hz, rounded.
constexpr std::array<std::uint32_t, 12> kOctave6Hz = {4186, 4435, 4699, 4978, 5274, 5588,
                                                      5920, 6272, 6645, 7040, 7459, 7902};
// Semitone of each letter A..G.
constexpr std::array<int, 7> kLetterSemitone = {9, 11, 0, 2, 4, 5, 7};

// Five digits reach 99999 at most, so number() cannot overflow an int.
constexpr int kMaxDigits = 5;
constexpr int kMaxLength = 64;
constexpr int kMaxNoteNumber = 84;
constexpr int kMaxOctave = 6;
constexpr int kMinTempo = 32;
constexpr int kMaxTempo = 255;

// A text read one character at a time; blanks vanish everywhere and small
// letters count as capitals.
class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  // Looking also moves past blanks, so pos_ stands on the returned character; take and take_if
  // rely on this when they step on by one.
  std::optional<char> peek() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    if (pos_ == text_.size()) return std::nullopt;
    const char c = text_[pos_];
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }

  std::optional<char> take() {
    const auto c = peek();
    if (c) ++pos_;
    return c;
  }

  bool take_if(char wanted) {
    if (peek() != wanted) return false;
    ++pos_;
    return true;
  }

  bool digit_next() {
    const auto c = peek();
    return c && *c >= '0' && *c <= '9';
  }

  // A run of up to five digits; a sixth is left for the next command.
  std::optional<int> number() {
    int value = 0;
    int digits = 0;
    while (digits < kMaxDigits && digit_next()) {
      value = value * 10 + (*take() - '0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    return value;
  }

  int dots() {
    int count = 0;
    while (take_if('.')) ++count;
    return count;
  }

 private:
  std::string_view text_;
  std::size_t pos_ = 0;
};

class Reader {
 public:
  Reader(std::string_view text, MusicSettings& settings, const std::function<void(const SoundEntry&)>& add)
      : scan_(text), settings_(settings), add_(add) {}

  // False leaves behind the entries added and settings changed before the bad command; read_music
  // shields its caller from both.
  bool read() {
    while (const auto c = scan_.take()) {
      if (!command(*c)) return false;
    }
    return true;
  }

 private:
  bool command(char c) {
    if (c >= 'A' && c <= 'G') return letter_note(kLetterSemitone[c - 'A'], c);
    switch (c) {
      case 'N': return numbered_note();
      case 'O': return setting(settings_.octave, 0, kMaxOctave);
      case 'L': return setting(settings_.length, 1, kMaxLength);
      case 'T': return setting(settings_.tempo, kMinTempo, kMaxTempo);
      case 'P': return rest();
      case 'M': return mode();
      // Steps past either end of the range stay at the end, whereas O with an octave out of range
      // is refused.
      case '>': settings_.octave = std::min(settings_.octave + 1, kMaxOctave); return true;
      case '<': settings_.octave = std::max(settings_.octave - 1, 0); return true;
      default: return false;
    }
  }

  bool setting(int& value, int low, int high) {
    const auto n = scan_.number();
    if (!n || *n < low || *n > high) return false;
    value = *n;
    return true;
  }

  bool letter_note(int semitone, char letter) {
    if (scan_.take_if('#') || scan_.take_if('+')) {
      // No sharp of B or E and no flat of C or F is accepted. For B and C this also keeps the
      // semitone within the 0..11 that note_hz asserts.
      if (letter == 'B' || letter == 'E') return false;
      ++semitone;
    } else if (scan_.take_if('-')) {
      if (letter == 'C' || letter == 'F') return false;
      --semitone;
    }
    int length = settings_.length;
    if (scan_.digit_next()) {
      const int own = *scan_.number();
      if (own > kMaxLength) return false;
      // A length of 0 after the letter counts as none given, and the current setting stands.
      if (own != 0) length = own;
    }
    const auto units = duration_units(settings_.tempo, length, scan_.dots());
    if (!units) return false;
    for (const auto& entry : note_entries(note_hz(settings_.octave, semitone), *units, settings_.articulation)) {
      add_(entry);
    }
    return true;
  }

  // N takes the note's number and then only dots: digits after it would
  // belong to the number itself.
  bool numbered_note() {
    const auto n = scan_.number();
    if (!n || *n > kMaxNoteNumber) return false;
    const auto units = duration_units(settings_.tempo, settings_.length, scan_.dots());
    if (!units) return false;
    // N0 is a rest of the current length, dots included.
    if (*n == 0) {
      add_(SoundEntry{SoundEntry::Kind::Rest, ticks_from_units(*units), 0});
      return true;
    }
    // Note numbers count from 1 at octave 0's C, so 1 is taken off first: 84 gives 83 / 12 =
    // octave 6 and 83 % 12 = semitone 11, the top of the table.
    for (const auto& entry : note_entries(note_hz((*n - 1) / 12, (*n - 1) % 12), *units, settings_.articulation)) {
      add_(entry);
    }
    return true;
  }

  bool rest() {
    const auto n = scan_.number();
    if (!n || *n > kMaxLength) return false;
    // The dots are taken before the test for 0; left behind, they would be read as commands and
    // refused.
    const int dots = scan_.dots();
    if (*n == 0) return true;
    const auto units = duration_units(settings_.tempo, *n, dots);
    if (!units) return false;
    add_(SoundEntry{SoundEntry::Kind::Rest, ticks_from_units(*units), 0});
    return true;
  }

  bool mode() {
    switch (scan_.take().value_or('\0')) {
      case 'L': settings_.articulation = Articulation::Legato; return true;
      case 'N': settings_.articulation = Articulation::Normal; return true;
      case 'S': settings_.articulation = Articulation::Staccato; return true;
      case 'F': settings_.mode = MusicMode::Foreground; return true;
      case 'B': settings_.mode = MusicMode::Background; return true;
      default: return false;
    }
  }

  Scanner scan_;
  MusicSettings& settings_;
  // Held by reference, so the function must outlive the Reader; read_music_entries builds and uses
  // the Reader within one call.
  const std::function<void(const SoundEntry&)>& add_;
};

}  // namespace

std::uint32_t note_hz(int octave, int semitone) {
  assert(octave >= 0 && octave <= kMaxOctave && semitone >= 0 && semitone < 12);
  const std::uint32_t top = kOctave6Hz[static_cast<std::size_t>(semitone)];
  const int shift = kMaxOctave - octave;
  // Must return before the rounding below, which would otherwise shift by -1.
  if (shift == 0) return top;
  // Each octave down halves the pitch, and the last bit shifted out rounds it to the nearest Hz:
  // 4435 one octave down is 2217 plus 1, which is 2218.
  return (top >> shift) + ((top >> (shift - 1)) & 1U);
}

std::optional<std::uint32_t> duration_units(int tempo, int length, int dots) {
  assert(tempo >= kMinTempo && tempo <= kMaxTempo && length >= 1 && length <= kMaxLength);
  // Tempo 120 and length 4 give 96000 / 480 = 200 units; one dot makes it 300, two make it 350.
  const auto base = static_cast<std::uint32_t>(96000 / (tempo * length));
  std::uint32_t total = base;
  std::uint32_t added = base;
  // Each dot adds half of what the step before added; once that is 0 the
  // remaining dots add nothing.
  for (int i = 0; i < dots && added > 0; ++i) {
    added /= 2;
    total += added;
    if (total > 0xFFFF) return std::nullopt;
  }
  return total;
}

std::uint32_t ticks_from_units(std::uint32_t units) {
  // One and a half ticks a unit, rounded down and capped: 200 units become 300 ticks, 25 become
  // 37.
  return std::min<std::uint32_t>(units + units / 2, kMaxEntryTicks);
}

// Splits a note's units into sound and the silence after it. 200 units give 175 and 25 in Normal,
// 150 and 50 in Staccato, and all 200 as tone in Legato.
std::vector<SoundEntry> note_entries(std::uint32_t hz, std::uint32_t units, Articulation articulation) {
  std::uint32_t tone = units;
  std::uint32_t gap = 0;
  switch (articulation) {
    case Articulation::Legato: break;
    case Articulation::Normal:
      tone = units * 7 / 8;
      gap = units / 8;
      break;
    case Articulation::Staccato:
      tone = units * 3 / 4;
      gap = units / 4;
      break;
  }
  std::vector<SoundEntry> entries;
  // At least one unit, so that a very short note still gets a tick.
  entries.push_back({SoundEntry::Kind::Note, ticks_from_units(std::max<std::uint32_t>(tone, 1)), hz});
  // Short notes can round the gap down to 0, and then no gap entry is made.
  if (gap > 0) entries.push_back({SoundEntry::Kind::Gap, ticks_from_units(gap), 0});
  return entries;
}

bool read_music_entries(std::string_view text, MusicSettings& settings,
                        const std::function<void(const SoundEntry&)>& add) {
  return Reader(text, settings, add).read();
}

std::optional<std::vector<SoundEntry>> read_music(std::string_view text, MusicSettings& settings) {
  // Works on a copy, stored back only when the whole text was read, so a refused text leaves the
  // caller's settings unchanged and yields no entries.
  MusicSettings working = settings;
  std::vector<SoundEntry> entries;
  if (!read_music_entries(text, working, [&entries](const SoundEntry& entry) { entries.push_back(entry); })) {
    return std::nullopt;
  }
  settings = working;
  return entries;
}

}  // namespace drovak
