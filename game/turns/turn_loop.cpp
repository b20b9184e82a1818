// The start of the game, the top of the turn loop and the command prompt.

#include "game/turns/turn_loop.h"

#include "console/segments.h"
#include "game/core/draw.h"
#include "game/core/score.h"

namespace drovak {

namespace {

// The bottom row stays outside the scrolling lines, so the menu stands all game.
void write_menu(Console& console) {
  say(console, kWhite, "Your commands are: ");
  say(console, kGreen, "Walk ");
  say(console, kCyan, "Talk ");
  say(console, kRed, "Run ");
  say(console, kMagenta, "Gun ");
  say(console, kBrown, "Status ");
  say(console, kLightGrey, "Gren ");
  say(console, kDarkGrey, "Knife ");
  say(console, kLightBlue, "Kick ");
  say(console, kLightGreen, "Punch ");
  say(console, kLightCyan, "Flame ");
  say(console, kLightRed, "End");
  console.end_line();
}

// Carries out the strike that a weapon step left pending. The place comes from hit_location, which
// turn_top draws just before the call, and serves the message only; the damage depends on the
// enemy's kind.
void land_pending_blow(Game& game) {
  GameState& state = game.state;
  const int kind = current_kind(state);
  // The subtraction runs in double, and only its result is converted to Number.
  state.strength = static_cast<Number>(static_cast<double>(state.strength) - state.enemy_damage[kind]);
  // Without this the same blow would land again at the next turn top.
  state.enemy_strike_pending = 0;
  say(game.console, kLightGreen, "The");
  say(game.console, kLightBlue, state.enemy_name[kind]);
  say(game.console, kLightGreen, "gets you in the");
  say(game.console, blinking(kYellow), state.body_part_name[table_index(state.hit_location)]);
  say(game.console, kLightGreen, ".");
  game.console.end_line();
}

void write_status_line(Game& game) {
  say(game.console, kWhite, "Strength =");
  say_number(game.console, kLightRed, game.state.strength);
  game.console.write_text("      ");
  say(game.console, kWhite, "Enemy strength =");
  say_number(game.console, kLightCyan, current_enemy_strength(game.state));
  game.console.end_line();
}

// A pass without an enemy: the next kind, the next quadrant, perhaps a dropped item.
void move_on(Game& game) {
  GameState& state = game.state;
  state.enemy_kind = draw(game.random, 5, 1);
  state.quadrant += 1;
  state.roll = draw(game.random, 100, 1);
  // A roll of 20 goes on to draw an item and 21 stops here, so the number of draws in a pass
  // varies. Adding or reordering draws shifts the random numbers that later steps get.
  if (state.roll > 20) return;
  state.roll = draw(game.random, 10, 1);
  const int item = table_index(state.roll);
  // A refused item ends the pass; no other is drawn in its place.
  if (!may_drop(state, item)) return;
  say(game.console, kBrown, "You seem to have dropped a ");
  say(game.console, blinking(kRed), state.item_name[item]);
  say(game.console, kBrown, "in your hurry!");
  game.console.end_line();
  state.inventory[item] -= 1;
}

}  // namespace

EntryPoint start_game(Game& game) {
  game.console.clear_screen();
  game.console.move_cursor(25, 1);
  write_menu(game.console);
  // Back to the first line, so that the game's text starts at the top and not at the menu.
  game.console.move_cursor(1, 1);
  return EntryPoint::TurnTop;
}

// The order of the tests decides the outcome: victory comes before a pending blow can land, and
// death is tested after it, before any status line is written.
EntryPoint turn_top(Game& game) {
  GameState& state = game.state;
  // The test is for equality, so a change that took the quadrant from 24 past 25 would miss the
  // victory; move_on adds 1 at a time.
  if (state.quadrant == 25) return EntryPoint::Victory;
  // Drawn whether or not a blow is pending.
  state.hit_location = draw(game.random, 5, 1);
  if (state.enemy_strike_pending == 1) land_pending_blow(game);
  // Strength lost in a weapon step is noticed here too: 5 left and a fragment's 5 taken off make
  // 0, which counts as death.
  if (state.strength <= 0) return EntryPoint::Death;
  write_status_line(game);
  if (enemy_present(state)) return EntryPoint::CommandPrompt;
  move_on(game);
  // Worked out after move_on, from the new quadrant and the inventory as a dropped item leaves it.
  // While an enemy is present the score is not worked out here.
  state.score = score_of(state);
  return EntryPoint::CommandPrompt;
}

EntryPoint command_prompt(Game& game) {
  game.console.end_line();
  say(game.console, kYellow, "Command");
  say(game.console, kRed, "> ");
  game.console.set_colour(kLightMagenta);
  // The line is kept in the state because recognise_command, the next step, reads it from there.
  game.state.command = game.console.read_line();
  return EntryPoint::RecogniseCommand;
}

}  // namespace drovak
