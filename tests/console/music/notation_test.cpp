// The music notation: what each text queues, the settings it leaves behind and
// the texts the notation refuses.

#include "console/music/music_notation.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace drovak {

void PrintTo(const SoundEntry& e, std::ostream* os) {
  static constexpr const char* kKinds[] = {"note", "rest", "gap"};
  *os << "{" << kKinds[static_cast<int>(e.kind)] << " " << e.ticks << " ticks";
  if (e.kind == SoundEntry::Kind::Note) *os << " " << e.hz << " Hz";
  *os << "}";
}

namespace {

using Entries = std::vector<SoundEntry>;

SoundEntry note(std::uint32_t ticks, std::uint32_t hz) { return {SoundEntry::Kind::Note, ticks, hz}; }
SoundEntry rest(std::uint32_t ticks) { return {SoundEntry::Kind::Rest, ticks, 0}; }
SoundEntry gap(std::uint32_t ticks) { return {SoundEntry::Kind::Gap, ticks, 0}; }

Entries read_fresh(std::string_view text) {
  MusicSettings settings;
  auto entries = read_music(text, settings);
  EXPECT_TRUE(entries.has_value()) << "refused: " << text;
  return entries.value_or(Entries{});
}

struct NotationCase {
  const char* text;
  Entries expected;
};

// Each text read from the settings at program start (T120 L4 O4, normal).
// A quarter note at T120 is 200 units; a tick count is x + x/2 of its units.
const NotationCase kNotationCases[] = {
    // 111 units: a tone of 97 units and a gap of 13.
    {"MNO3T108L8G", {note(145, 784), gap(19)}},
    {"mno3t108l8g", {note(145, 784), gap(19)}},
    // Note 42 is F of octave 3; one dot makes 300 units, played normal.
    {"n42.", {note(393, 699), gap(55)}},
    {"mlL8  n42.L16n39", {note(225, 699), note(75, 587)}},
    {"L5O4C", {note(210, 1047), gap(30)}},
    {"P2P1", {rest(600), rest(1200)}},
    {"C", {note(262, 1047), gap(37)}},
    {"MSC", {note(225, 1047), gap(75)}},
    {"MLC", {note(300, 1047)}},
    // Own lengths apply to the one note; 0 keeps the default length.
    {"C8C", {note(130, 1047), gap(18), note(262, 1047), gap(37)}},
    {"C0", {note(262, 1047), gap(37)}},
    {"C64", {note(15, 1047), gap(1)}},
    // Dots: 200 + 100 + 50, and halving stops adding once it reaches 0.
    {"MLC..", {note(525, 1047)}},
    {"MLC....................", {note(595, 1047)}},
    {"P4.", {rest(450)}},
    {"P0", {}},
    {"P0..", {}},
    {"N0", {rest(300)}},
    {"N0.", {rest(450)}},
    // At T255 L64 a note is 5 units: its gap of 0 is not queued.
    {"T255L64C", {note(6, 1047)}},
    // Octave limits: the lowest and highest notes, and > < stopping at 6 and 0.
    {"N1", {note(262, 65), gap(37)}},
    {"N84", {note(262, 7902), gap(37)}},
    {"O0A", {note(262, 110), gap(37)}},
    {"O6>C", {note(262, 4186), gap(37)}},
    {"O0<C", {note(262, 65), gap(37)}},
    {"O3>C<<C", {note(262, 1047), gap(37), note(262, 262), gap(37)}},
    // N leaves the octave alone.
    {"O2N42C", {note(262, 699), gap(37), note(262, 262), gap(37)}},
    // Blanks vanish everywhere, also inside numbers; five digits make a number.
    {" L 1 6 C ", {note(64, 1047), gap(9)}},
    {"C # 8 .", {note(196, 1109), gap(27)}},
    {"T00120L00004C00008", {note(130, 1047), gap(18)}},
    {"MB T110", {}},
    {"", {}},
};

TEST(MusicNotation, QueuesTheEntriesOfEachText) {
  for (const auto& c : kNotationCases) {
    EXPECT_THAT(read_fresh(c.text), ::testing::ElementsAreArray(c.expected)) << c.text;
  }
}

TEST(MusicNotation, SharpsAndFlatsNameTheNeighbouringSemitone) {
  const struct {
    const char* spelling;
    const char* same_as;
  } kPairs[] = {
      {"C#", "D-"}, {"C+", "D-"}, {"D#", "E-"}, {"F#", "G-"}, {"G#", "A-"}, {"A#", "B-"}, {"E-", "D+"}, {"B-", "A+"},
  };
  for (const auto& p : kPairs) {
    MusicSettings settings;
    const auto a = read_music(p.spelling, settings);
    const auto b = read_music(p.same_as, settings);
    ASSERT_TRUE(a && b) << p.spelling << " " << p.same_as;
    EXPECT_EQ(*a, *b) << p.spelling << " " << p.same_as;
  }
  EXPECT_THAT(read_fresh("O3C#"), ::testing::ElementsAre(note(262, 554), gap(37)));
  EXPECT_THAT(read_fresh("O3B-"), ::testing::ElementsAre(note(262, 932), gap(37)));
}

TEST(MusicNotation, FrequenciesAreTheOctaveSixTableShiftedWithRounding) {
  // Halves round up: 5588 / 8 = 698.5 gives 699, 4699 / 8 = 587.4 gives 587.
  const struct {
    int octave, semitone;
    std::uint32_t hz;
  } kCases[] = {
      {6, 0, 4186}, {6, 11, 7902}, {3, 5, 699},  {3, 2, 587},  {3, 7, 784},  {2, 9, 440},
      {2, 0, 262},  {0, 0, 65},    {0, 11, 123}, {4, 0, 1047}, {5, 1, 2218},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(note_hz(c.octave, c.semitone), c.hz) << c.octave << " " << c.semitone;
  }
}

TEST(MusicNotation, DurationArithmetic) {
  EXPECT_EQ(duration_units(110, 4, 0), 218U);
  EXPECT_EQ(duration_units(120, 4, 0), 200U);
  EXPECT_EQ(duration_units(108, 8, 1), 166U);     // 111 + 55
  EXPECT_EQ(duration_units(32, 1, 1000), 5993U);  // 3000 + 1500 + ... + 1
  EXPECT_EQ(ticks_from_units(200), 300U);
  EXPECT_EQ(ticks_from_units(13), 19U);
  EXPECT_EQ(ticks_from_units(43690), 65535U);
  EXPECT_EQ(ticks_from_units(50000), 65535U);  // capped
  // A tone that would come out as 0 units sounds for 1; a 0 gap is left out.
  EXPECT_THAT(note_entries(440, 1, Articulation::Normal), ::testing::ElementsAre(note(1, 440)));
  EXPECT_THAT(note_entries(440, 1, Articulation::Staccato), ::testing::ElementsAre(note(1, 440)));
  EXPECT_THAT(note_entries(440, 8, Articulation::Staccato), ::testing::ElementsAre(note(9, 440), gap(3)));
}

TEST(MusicNotation, RefusesWhatTheNotationDoesNotAllow) {
  const char* const kFaults[] = {
      // letters and characters that name no command (only the space is a blank)
      "H",
      "Z",
      "x",
      "S",
      "1",
      ";",
      ".",
      "!",
      "#",
      "C\t",
      "\xC4",
      // commands without their number
      "N",
      "O",
      "L",
      "T",
      "P",
      "OC",
      "T.",
      // numbers out of range
      "N85",
      "O7",
      "L0",
      "L65",
      "T31",
      "T256",
      "P65",
      "C65",
      "T99999",
      // a sixth digit is a command of its own
      "C000008",
      "T000120",
      // blanks inside a number join its digits
      "N 4 2 0",
      // the four forbidden spellings, with either sharp sign
      "C-",
      "B#",
      "B+",
      "E#",
      "E+",
      "F-",
      "c-",
      "b #",
      // M needs one of L N S F B
      "M",
      "MX",
      "MT",
      "M1",
      // a dot belongs to notes and rests only
      "O3.",
      "ML.",
      ">.",
      // a fault after good commands still refuses the text
      "MNO3T108L8GX",
      "C#-",
  };
  for (const char* text : kFaults) {
    MusicSettings settings;
    EXPECT_FALSE(read_music(text, settings).has_value()) << "accepted: " << text;
  }
}

TEST(MusicNotation, SettingsLastFromOneTextToTheNext) {
  MusicSettings settings;
  EXPECT_EQ(settings, (MusicSettings{120, 4, 4, Articulation::Normal, MusicMode::Foreground}));
  ASSERT_TRUE(read_music("O3 L8 T60 MS MB", settings));
  EXPECT_EQ(settings, (MusicSettings{60, 8, 3, Articulation::Staccato, MusicMode::Background}));
  // 96000 / (60 * 8) = 200 units, staccato: 150 and 50.
  EXPECT_THAT(*read_music("C", settings), ::testing::ElementsAre(note(225, 523), gap(75)));
  ASSERT_TRUE(read_music("ML MF >>>", settings));
  EXPECT_EQ(settings, (MusicSettings{60, 8, 6, Articulation::Legato, MusicMode::Foreground}));
}

TEST(MusicNotation, AFaultyTextLeavesTheSettingsAsTheyWere) {
  MusicSettings settings;
  EXPECT_FALSE(read_music("T200 O2 MB C X", settings));
  EXPECT_EQ(settings, MusicSettings{});
}

TEST(MusicNotation, TheStreamingReaderHandsOverEachNoteAsItIsRead) {
  MusicSettings settings;
  Entries seen;
  const bool ok = read_music_entries("T200 L8 C D X E", settings, [&seen](const SoundEntry& e) { seen.push_back(e); });
  EXPECT_FALSE(ok);
  // The two notes before the fault were handed over, the one after it not.
  EXPECT_EQ(seen.size(), 4U);
  EXPECT_EQ(settings.tempo, 200);
}

}  // namespace
}  // namespace drovak
