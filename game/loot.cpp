// Enemy defeat and loot: the body is searched, the find goes into the
// inventory and is reported in one line.

#include "game/loot.h"

#include "console/segments.h"
#include "game/draw.h"

namespace drovak {

void draw_loot(GameState& state, Random& random) {
  // Each test sees the item as the tests before it left it, so a remapped
  // item goes on to meet the later tests.
  Number& item = state.loot_item;
  Number& count = state.loot_count;
  item = draw(random, 10, 1);
  if (item == 1) item = kRound;
  if (item == 2) count = 1;
  if (item == 3) item = kDogtag;
  if (item == 4) count = draw(random, 100, 1);
  if (item == 5) count = 2;
  if (item == 6) item = kFlameCharge;
  if (item == 7) count = 1;
  if (item == 8) count = 1;
  if (item == 9) count = 2;
  if (item == 10) count = draw(random, 2, 1);
}

EntryPoint loot_dead_enemy(Play& play) {
  GameState& state = play.state;
  Console& console = play.console;
  draw_loot(state, play.random);
  console.set_colour(12);
  const int item = table_index(state.loot_item);
  state.inventory[item] += state.loot_count;
  say(console, 12, "The dead");
  say(console, 14, current_enemy_name(state));
  say(console, 12, "had");
  say_number(console, 9, state.loot_count);
  say(console, 12, state.item_name[item]);
  // A single find ends without a full stop and without a line end of its own.
  if (state.loot_count > 1) {
    console.write_text("(");
    say(console, 14, "s");
    say(console, 12, ").");
    console.end_line();
  }
  console.end_line();
  return EntryPoint::TurnTop;
}

}  // namespace drovak
