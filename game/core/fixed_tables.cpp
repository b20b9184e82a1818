// The tables fixed for the whole run, and the set-up of the one game.

#include "game/core/fixed_tables.h"

#include "console/console.h"
#include "game/core/draw.h"
#include "game/core/game_state.h"

namespace drovak {

void fill_fixed_tables(GameState& state, Console& console, Random& random) {
  // Seeded once, from the timer tick byte: the damages below are the
  // generator's first draws, so there are only 256 damage tables.
  random.seed_random(static_cast<double>(console.timer_tick_byte()));

  state.enemy_damage[kUntrainedSoldier] = 5;
  state.enemy_damage[kLeftistTerrorist] = draw(random, 5, 5);
  state.enemy_damage[kSoldier] = draw(random, 5, 7);
  state.enemy_damage[kSniper] = draw(random, 5, 9);
  state.enemy_damage[kStrikeEagle] = draw(random, 10, 10);

  state.body_part_name = {"", " leg ", " arm ", " head ", " chest ", " foot "};
  state.enemy_name = {"", " Untrained Soldier ", " Leftist Terrorist ", " Soldier ", " Sniper ", " F-15 Strike Eagle "};
  state.enemy_full_strength = {0, 25, 40, 50, 70, 300};
  state.item_name = {"",
                     "machine gun ",
                     "knife ",
                     "punch ",
                     "dollar bill ",
                     "grenade ",
                     "flamethrower ",
                     "good luck charm ",
                     "dogtag ",
                     "round ",
                     "f-thrower charge "};
}

void new_game(GameState& state) {
  // The punch is never given, found or dropped: its count stays as loaded.
  state.inventory[kMachineGun] = 1;
  state.inventory[kKnife] = 1;
  state.inventory[kDollarBill] = 0;
  state.inventory[kGrenade] = 2;
  state.inventory[kFlamethrower] = 1;
  state.inventory[kGoodLuckCharm] = 0;
  state.inventory[kDogtag] = 0;
  state.inventory[kRound] = 6;
  state.inventory[kFlameCharge] = 1;
  state.strength = 150;
  state.enemy_kind = 0;
}

}  // namespace drovak
