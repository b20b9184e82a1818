// Enemy defeat and loot: the body is searched, the find goes into the
// inventory and is reported in one line.

#include "game/core/loot.h"

#include "console/segments.h"
#include "game/core/draw.h"

namespace drovak {

void draw_loot(GameState& state, Random& random) {
  // Each test sees the item as the tests before it left it, so a remapped
  // item goes on to meet the later tests.
  Number& item = state.loot_item;
  Number& count = state.loot_count;
  item = draw(random, 10, 1);
  if (item == kMachineGun) item = kRound;
  if (item == kKnife) count = 1;
  if (item == kPunch) item = kDogtag;
  if (item == kDollarBill) count = draw(random, 100, 1);
  if (item == kGrenade) count = 2;
  if (item == kFlamethrower) item = kFlameCharge;
  if (item == kGoodLuckCharm) count = 1;
  if (item == kDogtag) count = 1;
  if (item == kRound) count = 2;
  if (item == kFlameCharge) count = draw(random, 2, 1);
}

EntryPoint loot_dead_enemy(Game& game) {
  GameState& state = game.state;
  Console& console = game.console;
  draw_loot(state, game.random);
  console.set_colour(kLightRed);
  const int item = table_index(state.loot_item);
  state.inventory[item] += state.loot_count;
  say(console, kLightRed, "The dead");
  say(console, kYellow, current_enemy_name(state));
  say(console, kLightRed, "had");
  say_number(console, kLightBlue, state.loot_count);
  say(console, kLightRed, state.item_name[item]);
  // A single find ends without a full stop and without a line end of its own.
  if (state.loot_count > 1) {
    console.write_text("(");
    say(console, kYellow, "s");
    say(console, kLightRed, ").");
    console.end_line();
  }
  console.end_line();
  return EntryPoint::TurnTop;
}

}  // namespace drovak
