// Command recognition: the whole line in one of its two spellings, the
// no-one-here answer, the line naming the enemy and the not-recognised answer.

#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "game/turns/recognition.h"
#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

std::string in_case(std::string_view word, int (*to)(int)) {
  std::string out(word);
  for (char& c : out) c = static_cast<char>(to(static_cast<unsigned char>(c)));
  return out;
}

// Each word of the code's own table, read from it: it names its command, it
// is all capitals or all small letters, and its other spelling names the same
// command.
TEST(CommandWords, EveryWordNamesItsCommandInBothSpellings) {
  ASSERT_FALSE(command_words().empty());
  for (const CommandWord& command : command_words()) {
    const std::string word(command.word);
    EXPECT_EQ(command_named(word), command.entry) << word;
    const std::string upper = in_case(word, ::toupper);
    const std::string lower = in_case(word, ::tolower);
    EXPECT_TRUE(word == upper || word == lower) << word << " is in mixed case";
    EXPECT_EQ(command_named(upper), command.entry) << upper;
    EXPECT_EQ(command_named(lower), command.entry) << lower;
  }
}

// Near misses of every word: mixed case, blanks around or inside, a letter
// missing, one too many, a tab after. None of them is a command, unless it
// happens to be another word of the table.
TEST(CommandWords, NearMissesOfEveryWordAreRefused) {
  std::set<std::string> words;
  for (const CommandWord& command : command_words()) words.emplace(command.word);
  for (const CommandWord& command : command_words()) {
    const std::string word(command.word);
    std::string flipped = word;
    flipped[0] = static_cast<char>(std::isupper(static_cast<unsigned char>(word[0])) ? std::tolower(word[0])
                                                                                     : std::toupper(word[0]));
    std::vector<std::string> misses = {flipped,
                                       " " + word,
                                       word + " ",
                                       "  " + word + " ",
                                       word + "\t",
                                       word + "s",
                                       word.substr(1),
                                       word.substr(0, word.size() - 1),
                                       word.substr(0, 1) + " " + word.substr(1)};
    for (const std::string& miss : misses) {
      if (words.contains(miss)) continue;
      EXPECT_EQ(command_named(miss), std::nullopt) << "'" << miss << "'";
    }
  }
  for (const char* line : {"", " ", "grenade", "Punch", "gUN"}) {
    EXPECT_EQ(command_named(line), std::nullopt) << "'" << line << "'";
  }
}

class Recognition : public GameTest {
 protected:
  struct Outcome {
    EntryPoint entry;
    std::vector<std::string> lines;
  };
  Outcome recognise(const std::string& line) {
    console.clear_screen();
    state.command = line;
    const GameState before = state;
    const Random random_before = random;
    const EntryPoint entry = recognise_command(game);
    EXPECT_EQ(state.enemy_strength, before.enemy_strength) << line;
    EXPECT_EQ(draws_since(random_before), 0) << line;
    return Outcome{entry, lines()};
  }
};

constexpr const char* kNoOneHere = "There's noone here but you ... maybe you would like to WALK somewhere?";
constexpr const char* kNotRecognised = "I do not recognize that. Please reenter another command.";

TEST_F(Recognition, WithAnEnemyPresent) {
  face(kSoldier, 50);
  const std::string facing = "You are now facing a Soldier .";
  struct Case {
    const char* line;
    EntryPoint entry;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"punch", EntryPoint::PunchOrKick, {facing}},
      {"GREN", EntryPoint::Gren, {facing}},
      {"end", EntryPoint::QuitGame, {facing}},
      {"walk", EntryPoint::Walk, {}},
      {"STATUS", EntryPoint::StatusReport, {}},
      {"Punch", EntryPoint::CommandPrompt, {facing, kNotRecognised}},
      {"", EntryPoint::CommandPrompt, {facing, kNotRecognised}},
      {"walk ", EntryPoint::CommandPrompt, {facing, kNotRecognised}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = recognise(c.line);
    EXPECT_EQ(outcome.entry, c.entry) << "'" << c.line << "'";
    EXPECT_EQ(outcome.lines, c.lines) << "'" << c.line << "'";
  }
}

TEST_F(Recognition, WithNoEnemyPresentOnlyWalkStatusAndEndGetThrough) {
  face(kSniper, 0);  // the kind already chosen for the next quadrant
  struct Case {
    const char* line;
    EntryPoint entry;
    std::vector<std::string> lines;
  };
  const Case cases[] = {
      {"gun", EntryPoint::CommandPrompt, {kNoOneHere}},
      {"talk", EntryPoint::CommandPrompt, {kNoOneHere}},
      {"RUN", EntryPoint::CommandPrompt, {kNoOneHere}},
      {"", EntryPoint::CommandPrompt, {kNoOneHere}},
      {"hello", EntryPoint::CommandPrompt, {kNoOneHere}},
      {"Walk", EntryPoint::CommandPrompt, {kNoOneHere}},
      {"walk", EntryPoint::Walk, {}},
      {"status", EntryPoint::StatusReport, {}},
      {"END", EntryPoint::QuitGame, {"You are now facing a Sniper ."}},
  };
  for (const Case& c : cases) {
    const Outcome outcome = recognise(c.line);
    EXPECT_EQ(outcome.entry, c.entry) << "'" << c.line << "'";
    EXPECT_EQ(outcome.lines, c.lines) << "'" << c.line << "'";
  }
}

TEST_F(Recognition, EnemyBelowZeroCountsAsGone) {
  face(kStrikeEagle, -20);
  EXPECT_EQ(recognise("gun").lines, (std::vector<std::string>{kNoOneHere}));
}

TEST_F(Recognition, MessagesKeepTheirColours) {
  face(kLeftistTerrorist, 40);
  recognise("xyz");
  EXPECT_EQ(attr(1, 1), 10);   // "You are now facing a"
  EXPECT_EQ(attr(1, 22), 11);  // the name
  EXPECT_EQ(attr(1, 40), 10);  // the full stop
  EXPECT_EQ(attr(2, 1), 15);
  EXPECT_EQ(attr(2, 50), 11);  // " command"
  EXPECT_EQ(attr(2, 56), 15);
  EXPECT_EQ(console.colour(), 15);
  face(kLeftistTerrorist, 0);
  recognise("xyz");
  EXPECT_EQ(attr(1, 1), 15);
  EXPECT_EQ(attr(1, 57), 11);  // " WALK"
  EXPECT_EQ(attr(1, 62), 15);
}

}  // namespace
}  // namespace drovak::testing
