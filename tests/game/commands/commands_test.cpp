// The commands that are not weapons: punch and kick, run, walk, status, talk, end.

#include <gtest/gtest.h>

#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

// Calls the command functions directly on a newly set-up game and checks four things: the entry
// point returned, which says where the game goes on, the text and colours on the screen, the
// changes to the state, and the number of random draws used. A test first puts an enemy in place,
// sets the typed word or steers the generator as its command needs. Refused commands and the
// status report go back to the command prompt, while commands that use up the turn go to its top,
// to the loot or to the death screen.
class Commands : public GameTest {};

TEST_F(Commands, PunchAndKickAreRefusedBySniperAndF15WithTheWordAsTyped) {
  struct Case {
    int kind;
    const char* word;
    const char* line;
  };
  const Case cases[] = {
      {4, "punch", "Sure, I always go around punching a Sniper ."},
      {4, "KICK", "Sure, I always go around KICKing a Sniper ."},
      {5, "PUNCH", "Sure, I always go around PUNCHing a F-15 Strike Eagle ."},
      {5, "kick", "Sure, I always go around kicking a F-15 Strike Eagle ."},
  };
  for (const Case& c : cases) {
    // Without this the lines of earlier cases would still be on the screen and lines() would
    // return them too.
    console.clear_screen();
    face_fresh(c.kind);
    state.command = c.word;
    const GameState before = state;
    // A copy of the generator, which draws_since walks forward until it matches the current one; 0
    // means the refusal drew nothing.
    const Random random_before = random;
    EXPECT_EQ(punch_or_kick(game), EntryPoint::CommandPrompt) << c.word;
    EXPECT_EQ(lines(), (std::vector<std::string>{c.line})) << c.word;
    EXPECT_EQ(state.enemy_strength, before.enemy_strength);
    EXPECT_EQ(state.enemy_strike_pending, 0);
    EXPECT_EQ(draws_since(random_before), 0);
  }
  // The screen still holds the last case, "kicking a F-15 Strike Eagle": "kick" fills columns 26
  // to 29, so column 30 is the "i" of "ing", and the name starts at column 36.
  EXPECT_EQ(attr(1, 1), 8);
  EXPECT_EQ(attr(1, 30), 8);  // the typed word and "ing a" keep colour 8
  EXPECT_EQ(attr(1, 37), 4);  // the name in red
}

TEST_F(Commands, PunchWoundsForTwoAndTheEnemyStrikesBack) {
  face(kSoldier, 50);
  state.command = "kick";
  EXPECT_EQ(punch_or_kick(game), EntryPoint::TurnTop);
  EXPECT_EQ(lines(), (std::vector<std::string>{"Your kick wounds the Soldier ."}));
  // A blow takes 2 points, so 50 becomes 48; the enemy survives and its strike is left pending for
  // the turn that follows.
  EXPECT_EQ(state.enemy_strength[kSoldier], 48);
  EXPECT_EQ(state.enemy_strike_pending, 1);
  EXPECT_EQ(attr(1, 6), 14);
  EXPECT_EQ(attr(1, 23), 13);
}

TEST_F(Commands, KnockDownLeavesExactlyZeroAndGoesToTheLoot) {
  struct Case {
    int kind;
    Number strength;
    const char* word;
    std::vector<std::string> lines;
  };
  // The Soldier's text takes 79 of the 80 columns, while the Untrained Soldier's would need 99.
  // The first case also has strength 1 against a blow of 2, so it shows that the result stops at 0
  // and does not become -1.
  const Case cases[] = {
      // Too long for one line: the last item starts the next one.
      {1,
       1,
       "punch",
       {"You punch the Untrained Soldier and knock him down! The Untrained Soldier", "is bleeding profusiously!"}},
      {2,
       2,
       "KICK",
       {"You KICK the Leftist Terrorist and knock him down! The Leftist Terrorist", "is bleeding profusiously!"}},
      // With the Soldier it just fits.
      {3, 2, "PUNCH", {"You PUNCH the Soldier and knock him down! The Soldier is bleeding profusiously!"}},
  };
  for (const Case& c : cases) {
    console.clear_screen();
    face(c.kind, c.strength);
    state.command = c.word;
    EXPECT_EQ(punch_or_kick(game), EntryPoint::LootDeadEnemy) << c.word;
    EXPECT_EQ(lines(), c.lines) << c.word;
    EXPECT_EQ(state.enemy_strength[c.kind], 0) << c.word;
    EXPECT_EQ(state.enemy_strike_pending, 0) << c.word;
  }
  // Colour 25 is colour 9 plus 16 for blinking; in the screen attribute the blink is bit 128,
  // which gives 137. Column 5 is where the word starts after "You ".
  EXPECT_EQ(attr(1, 5), 25 - 16 + 128);  // the word blinks
}

TEST_F(Commands, FreshEnemiesFallToTheirThirteenthTwentiethAndTwentyFifthBlow) {
  // Indexed by kind, with entry 0 unused. At 2 points a blow, full strengths of 25, 40 and 50 need
  // 13, 20 and 25 blows; for the first, twelve blows leave 1 and the thirteenth finishes it.
  const int blows_needed[] = {0, 13, 20, 25};
  for (int kind = 1; kind <= 3; ++kind) {
    face_fresh(kind);
    state.command = "punch";
    int blows = 0;
    EntryPoint entry = EntryPoint::TurnTop;
    // The limit of 100 ends the loop even if the enemy never falls, so the test fails on the
    // counts below and does not hang.
    while (entry == EntryPoint::TurnTop && blows < 100) {
      entry = punch_or_kick(game);
      ++blows;
    }
    EXPECT_EQ(entry, EntryPoint::LootDeadEnemy) << "kind " << kind;
    EXPECT_EQ(blows, blows_needed[kind]) << "kind " << kind;
  }
}

TEST_F(Commands, RunEscapesOnlyOnADrawBelowTen) {
  struct Case {
    double roll;
    bool escaped;
  };
  // 9 and 10 lie on either side of the limit, 1 and 100 at the ends of the range of the draw.
  for (const Case& c : {Case{1, true}, Case{9, true}, Case{10, false}, Case{100, false}}) {
    console.clear_screen();
    face(kSniper, 61);
    // The case with roll 10 leaves a strike pending; without the reset the case with roll 100
    // would pass even if run_away did not set it.
    state.enemy_strike_pending = 0;
    arrange({{100, 1, c.roll, c.roll}});
    // Copied after arrange, which itself moves the generator on by an unknown number of draws.
    const Random before = random;
    EXPECT_EQ(run_away(game), EntryPoint::TurnTop);
    EXPECT_EQ(draws_since(before), 1);
    EXPECT_EQ(state.roll, c.roll);
    if (c.escaped) {
      EXPECT_EQ(lines(), (std::vector<std::string>{"You attempt to flee ...", "You escape into the jungle!"}));
      // An escape removes the enemy by setting its strength to 0, and the turn goes on without
      // passing through the loot.
      EXPECT_EQ(state.enemy_strength[kSniper], 0);
      EXPECT_EQ(state.enemy_strike_pending, 0);
    } else {
      EXPECT_EQ(lines(), (std::vector<std::string>{"You attempt to flee ...", "The Sniper followed you!"}));
      EXPECT_EQ(state.enemy_strength[kSniper], 61);
      EXPECT_EQ(state.enemy_strike_pending, 1);
    }
  }
}

TEST_F(Commands, WalkBringsTheChosenEnemyInAtFullStrength) {
  state.enemy_kind = kStrikeEagle;
  state.enemy_strength[kStrikeEagle] = -38;  // left below 0 by an earlier shot
  state.quadrant = 12;
  state.met_strength_total = 90;
  const Random before = random;
  EXPECT_EQ(walk(game), EntryPoint::TurnTop);
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"Location:  Quadrant( 12 )", "You see a F-15 Strike Eagle approaching."}));
  // The full strength replaces the old value; adding to it would give 262. The same 300 goes onto
  // the total of strengths met, 90 + 300 = 390.
  EXPECT_EQ(state.enemy_strength[kStrikeEagle], 300);
  EXPECT_EQ(state.met_strength_total, 390);
  EXPECT_EQ(state.quadrant, 12);
  // The kind was set before the call, so walk has nothing to draw.
  EXPECT_EQ(draws_since(before), 0);
  EXPECT_EQ(attr(1, 1), 9);
  EXPECT_EQ(attr(1, 12), 14);
  EXPECT_EQ(attr(1, 22), 12);
  EXPECT_EQ(attr(1, 25), 14);
}

TEST_F(Commands, WalkIsRefusedWhileFighting) {
  face(kUntrainedSoldier, 3);
  // Twice, because a refusal must leave the fight as it was: the second try meets the same answer.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(walk(game), EntryPoint::CommandPrompt);
  EXPECT_EQ(lines(), (std::vector<std::string>{"You can't walk away while you are fighting!",
                                               "You can't walk away while you are fighting!"}));
  EXPECT_EQ(state.enemy_strength[kUntrainedSoldier], 3);
  // A refused walk must not count the enemy's strength as met.
  EXPECT_EQ(state.met_strength_total, 0);
}

TEST_F(Commands, StatusListsEverythingAndChangesNothing) {
  // Values that differ from the starting kit, so that the report must read them from the state;
  // the items not set here show the kit's own counts.
  state.score = 385;
  state.quadrant = 1;
  state.inventory[kDogtag] = 3;
  state.inventory[kKnife] = 0;
  const GameState before = state;
  const Random random_before = random;
  EXPECT_EQ(status_report(game), EntryPoint::CommandPrompt);
  const std::vector<std::string> report = {
      "",
      "Status",
      "----------",
      "Strength =  150",
      "Guns     =  1",
      "Knives   =  0",
      "Dollars  =  0",
      "Grenades =  2",
      "Flamethrowers     =  1",
      "Good luck charms  =  0",
      "Rounds            =  6",
      "F-Thrower charges =  1",
      "Dogtags           =  3",
      "Score =  385",
      "Quadrant ( 1 )",
  };
  EXPECT_EQ(lines(), report);
  EXPECT_EQ(state.inventory, before.inventory);
  EXPECT_EQ(state.score, before.score);
  EXPECT_EQ(draws_since(random_before), 0);
  EXPECT_EQ(console.colour(), 9);
  // Label colour and each value's own colour.
  const int value_colour[] = {13, 14, 12, 10, 6};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(attr(4 + i, 1), 9);
    // The labels of rows 4 to 8 are padded to one width, which puts the first digit in column 13;
    // the longer labels of rows 9 to 13 put it in column 22.
    EXPECT_EQ(attr(4 + i, 13), value_colour[i]) << "row " << 4 + i;
  }
  const int long_value_colour[] = {3, 15, 4, 8, 11};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(attr(9 + i, 22), long_value_colour[i]) << "row " << 9 + i;
  }
  EXPECT_EQ(attr(14, 10), 13);
  EXPECT_EQ(attr(15, 12), 11);
  EXPECT_EQ(attr(15, 14), 9);
  // A second report is the same report again.
  console.clear_screen();
  status_report(game);
  EXPECT_EQ(lines(), report);
}

TEST_F(Commands, QuitSaysFarewellInSmallLettersAndDies) {
  // Both spellings must give the same line, with 'end' in small letters: the typed word is not
  // echoed here as it is for punch and kick.
  for (const char* word : {"END", "end"}) {
    console.clear_screen();
    state.command = word;
    EXPECT_EQ(quit_game(game), EntryPoint::Death);
    EXPECT_EQ(lines(),
              (std::vector<std::string>{"I guess you know what happens to people who 'end' up in the jungle?"}));
    // Column 46 is the "e" of 'end'; column 50 is the blank after the closing quote, where the
    // line's own colour is back.
    EXPECT_EQ(attr(1, 46), 14);
    EXPECT_EQ(attr(1, 50), 12);
  }
}

TEST_F(Commands, TalkChancesByKind) {
  // The highest drawn number that still lets the player through, by kind.
  const double friendly_up_to[] = {0, 40, 10, 0, 0, 0};
  for (int kind = 1; kind <= kEnemyKinds; ++kind) {
    for (double talk_roll = 1; talk_roll <= 100; ++talk_roll) {
      face_fresh(kind);
      state.enemy_strike_pending = 0;
      arrange({{100, 1, talk_roll, talk_roll}});
      const Random before = random;
      EXPECT_EQ(talk(game), EntryPoint::TurnTop);
      EXPECT_EQ(draws_since(before), 1);
      const bool friendly = talk_roll <= friendly_up_to[kind];
      // Strength 0 means the enemy is gone; a hostile answer leaves it standing with a strike
      // pending.
      EXPECT_EQ(state.enemy_strength[kind] == 0, friendly) << "kind " << kind << " roll " << talk_roll;
      EXPECT_EQ(state.enemy_strike_pending, friendly ? 0 : 1) << "kind " << kind << " roll " << talk_roll;
    }
  }
}

TEST_F(Commands, TalkMessages) {
  face_fresh(kUntrainedSoldier);
  // 40 is the highest roll that is friendly for this kind, and 11 below is the lowest that is
  // hostile for the Leftist Terrorist.
  arrange({{100, 1, 40, 40}});
  talk(game);
  face_fresh(kLeftistTerrorist);
  arrange({{100, 1, 11, 11}});
  talk(game);
  EXPECT_EQ(lines(), (std::vector<std::string>{
                         "The kind Untrained Soldier led you safely through one quadrant!",
                         "Obviously the Leftist Terrorist wasn't friendly, it just attacked you!",
                     }));
  // Still the starting kit: an enemy that lets the player through leaves no loot.
  EXPECT_EQ(state.inventory, (std::array<Number, 11>{0, 1, 1, 0, 0, 2, 1, 0, 0, 6, 1}));
  EXPECT_EQ(state.met_strength_total, 0);
}

}  // namespace
}  // namespace drovak::testing
