// Enemy defeat and loot: the find by first draw, the count draws, the report.

#include <gtest/gtest.h>

#include "game/core/loot.h"
#include "tests/game/game_fixture.h"

namespace drovak::testing {
namespace {

// Checks what a defeated enemy leaves behind, first through draw_loot alone and then through
// loot_dead_enemy, which also adds the find to the inventory and reports it. One draw from 1 to 10
// picks the item, and for dollar bills and flamethrower charges a second draw sets the count. The
// tests steer the generator to a wanted draw, or copy it to work out what the next one must give.
class Loot : public GameTest {};

TEST_F(Loot, FindByFirstDraw) {
  struct Case {
    double first;
    int item;
    Number count;  // 0: drawn by a second draw of the given span
    double count_span;
  };
  const Case cases[] = {
      {1, kRound, 2, 0},   {2, kKnife, 1, 0},        {3, kDogtag, 1, 0},        {4, kDollarBill, 0, 100},
      {5, kGrenade, 2, 0}, {6, kFlameCharge, 0, 2},  {7, kGoodLuckCharm, 1, 0}, {8, kDogtag, 1, 0},
      {9, kRound, 2, 0},   {10, kFlameCharge, 0, 2},
  };
  for (const Case& c : cases) {
    arrange({{10, 1, c.first, c.first}});
    const Random before = random;
    // Walks ahead on a copy: the first value is the item draw and is dropped, and the next gives
    // the expected count by INT(RND*span+1), leaving the real generator untouched for draw_loot.
    Random expected = random;
    expected.random_unit();
    Number expected_count = c.count;
    if (c.count == 0) expected_count = static_cast<Number>(drawn(expected.random_unit(), c.count_span, 1));
    // Clears the count of the case before, which could otherwise pass for this one.
    state.loot_count = 0;
    draw_loot(state, random);
    EXPECT_EQ(state.loot_item, c.item) << "first draw " << c.first;
    EXPECT_EQ(state.loot_count, expected_count) << "first draw " << c.first;
    EXPECT_EQ(draws_since(before), c.count == 0 ? 2 : 1) << "first draw " << c.first;
  }
}

TEST_F(Loot, CountDrawsCoverTheirWholeRange) {
  struct Case {
    double first;
    double count;
  };
  for (const Case& c : {Case{4, 1}, Case{4, 100}, Case{6, 1}, Case{6, 2}, Case{10, 1}, Case{10, 2}}) {
    // Asks for two draws in a row, the item and then its count, with span 100 for dollar bills and
    // 2 for charges. Taking 1 and the span itself as counts tests both ends.
    arrange({{10, 1, c.first, c.first}, {c.first == 4 ? 100.0 : 2.0, 1, c.count, c.count}});
    draw_loot(state, random);
    EXPECT_EQ(state.loot_count, c.count) << "first draw " << c.first;
  }
}

TEST_F(Loot, ReportOfSeveralEndsWithPluralAndAnEmptyLine) {
  // Strength 0 is the state in which a knock-down hands the enemy over to the loot.
  face(kSoldier, 0);
  arrange({{10, 1, 9, 9}});
  const Number rounds = state.inventory[kRound];
  EXPECT_EQ(loot_dead_enemy(game), EntryPoint::TurnTop);
  EXPECT_EQ(state.inventory[kRound], rounds + 2);
  // Marks where the report left the cursor. Since lines() drops empty rows at the end, the blank
  // line could not be seen without text after it.
  console.write_text("next");
  EXPECT_EQ(lines(), (std::vector<std::string>{"The dead Soldier had 2 round (s).", "", "next"}));
  EXPECT_EQ(attr(1, 1), 12);
  EXPECT_EQ(attr(1, 10), 14);
  EXPECT_EQ(attr(1, 18), 12);
  EXPECT_EQ(attr(1, 22), 9);
  EXPECT_EQ(attr(1, 24), 12);
  EXPECT_EQ(attr(1, 30), 12);  // "(" keeps colour 12
  EXPECT_EQ(attr(1, 31), 14);  // "s"
  EXPECT_EQ(attr(1, 32), 12);
}

TEST_F(Loot, ReportOfOneHasNoFullStopAndNoEmptyLine) {
  face(kSniper, 0);
  arrange({{10, 1, 2, 2}});
  EXPECT_EQ(loot_dead_enemy(game), EntryPoint::TurnTop);
  // One knife from the starting kit and one found.
  EXPECT_EQ(state.inventory[kKnife], 2);
  console.write_text("next");
  EXPECT_EQ(lines(), (std::vector<std::string>{"The dead Sniper had 1 knife", "next"}));
}

TEST_F(Loot, DollarBillsAndF15) {
  face(kLeftistTerrorist, 0);
  arrange({{10, 1, 4, 4}, {100, 1, 57, 57}});
  loot_dead_enemy(game);
  EXPECT_EQ(state.inventory[kDollarBill], 57);
  face(kStrikeEagle, -40);
  arrange({{10, 1, 5, 5}});
  loot_dead_enemy(game);
  // The kit's 2 grenades and the 2 found here.
  EXPECT_EQ(state.inventory[kGrenade], 4);
  EXPECT_EQ(state.enemy_strength[kStrikeEagle], -40);  // loot leaves the wreck as it was
  EXPECT_EQ(lines(), (std::vector<std::string>{"The dead Leftist Terrorist had 57 dollar bill (s).", "",
                                               "The dead F-15 Strike Eagle had 2 grenade (s)."}));
}

}  // namespace
}  // namespace drovak::testing
