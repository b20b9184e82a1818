// Command recognition: the whole line in one of its two spellings, the
// no-one-here answer, the line naming the enemy and the not-recognised answer.

#include <gtest/gtest.h>

#include <optional>

#include "play/recognition.h"
#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

// Checks how a typed line becomes the next step of the turn, first with command_named alone, then
// with recognise_command on a prepared game. The second group sets an enemy with face, puts the
// line in state.command and compares the returned entry point with the text on the screen. With an
// enemy present, walk and status pass silently and other lines first name the enemy. Without one,
// only walk, status and end get through, and a refused line leads back to CommandPrompt.
TEST(CommandWords, OnlyTheWholeLineInOneOfItsSpellingsMatches) {
  struct Case {
    const char* line;
    std::optional<EntryPoint> entry;
  };
  // Punch and kick share one entry point, so the entry alone does not tell which of the two was
  // typed.
  const Case cases[] = {
      {"PUNCH", EntryPoint::PunchOrKick}, {"punch", EntryPoint::PunchOrKick},
      {"kick", EntryPoint::PunchOrKick},  {"KICK", EntryPoint::PunchOrKick},
      {"run", EntryPoint::Run},           {"RUN", EntryPoint::Run},
      {"GUN", EntryPoint::Gun},           {"gun", EntryPoint::Gun},
      {"TALK", EntryPoint::Talk},         {"talk", EntryPoint::Talk},
      {"FLAME", EntryPoint::Flame},       {"flame", EntryPoint::Flame},
      {"KNIFE", EntryPoint::Knife},       {"knife", EntryPoint::Knife},
      {"GREN", EntryPoint::Gren},         {"gren", EntryPoint::Gren},
      {"WALK", EntryPoint::Walk},         {"walk", EntryPoint::Walk},
      {"STATUS", EntryPoint::StatusReport}, {"status", EntryPoint::StatusReport},
      {"END", EntryPoint::QuitGame},      {"end", EntryPoint::QuitGame},
      // The menu's spelling, mixed case, blanks around or inside, near misses.
      {"Punch", std::nullopt}, {"Walk", std::nullopt},  {"gUN", std::nullopt},
      {"walk ", std::nullopt}, {" walk", std::nullopt}, {"  walk ", std::nullopt},
      {"gu n", std::nullopt},  {"guns", std::nullopt},  {"grenade", std::nullopt},
      {"", std::nullopt},      {" ", std::nullopt},     {"end\t", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_named(c.line), c.entry) << "'" << c.line << "'";
  }
}

// Runs one line at a time on a cleared screen, so the lines returned belong to that command alone
// and start in row 1. It also checks that recognition leaves the enemy's strength as it was and
// uses no random draw, whatever the line.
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
    const EntryPoint entry = recognise_command(play);
    EXPECT_EQ(state.enemy_strength, before.enemy_strength) << line;
    EXPECT_EQ(draws_since(random_before), 0) << line;
    return Outcome{entry, lines()};
  }
};

constexpr const char* kNoOneHere =
    "There's noone here but you ... maybe you would like to WALK somewhere?";
constexpr const char* kNotRecognised = "I do not recognize that. Please reenter another command.";

TEST_F(Recognition, WithAnEnemyPresent) {
  face(kSoldier, 50);
  // The blank before the full stop belongs to the enemy's name, which is stored with blanks at
  // both ends.
  const std::string facing = "You are now facing a Soldier .";
  struct Case {
    const char* line;
    EntryPoint entry;
    std::vector<std::string> lines;
  };
  // The enemy is named before the line is found to be unknown, so a refused line such as "Punch"
  // gives two lines of text, and "walk" none.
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
  // The presence check comes before the not-recognised answer: "hello" and an empty line get the
  // same reply as "gun". END passes that check and still names the Sniper, although its strength
  // is 0.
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
  // A shot can leave the strength negative, so presence has to mean above zero and not merely
  // different from zero.
  face(kStrikeEagle, -20);
  EXPECT_EQ(recognise("gun").lines, (std::vector<std::string>{kNoOneHere}));
}

TEST_F(Recognition, MessagesKeepTheirColours) {
  face(kLeftistTerrorist, 40);
  recognise("xyz");
  EXPECT_EQ(attr(1, 1), 10);   // "You are now facing a"
  // "You are now facing a" fills columns 1 to 20 and a blank column 21, so the name starts at 22.
  // Its 17 letters and blanks end at 38, which puts the full stop at 40.
  EXPECT_EQ(attr(1, 22), 11);  // the name
  EXPECT_EQ(attr(1, 40), 10);  // the full stop
  EXPECT_EQ(attr(2, 1), 15);
  EXPECT_EQ(attr(2, 50), 11);  // " command"
  EXPECT_EQ(attr(2, 56), 15);
  // The colour is back at 15 after the message, ready for whatever is written next.
  EXPECT_EQ(console.colour(), 15);
  // Strength 0 switches to the no-one-here answer, again in row 1 because recognise clears the
  // screen.
  face(kLeftistTerrorist, 0);
  recognise("xyz");
  EXPECT_EQ(attr(1, 1), 15);
  EXPECT_EQ(attr(1, 57), 11);  // " WALK"
  EXPECT_EQ(attr(1, 62), 15);
}

}  // namespace
}  // namespace drovak::testing
