// The start of the game, the top of the turn loop and the command prompt.

#include "play/turn_loop.h"

#include "console/segments.h"
#include "game/draw.h"
#include "game/score.h"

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

// Takes the hit off the player's strength and reports it. It relies on turn_top having just drawn
// hit_location, which picks the body part named in the message.
void land_pending_blow(Play& play) {
  GameState& state = play.state;
  const int kind = current_kind(state);
  // The subtraction is done in double and only the result is converted back to Number.
  state.strength = static_cast<Number>(static_cast<double>(state.strength) - state.enemy_damage[kind]);
  // Cleared so that the same blow does not land again at the top of the next turn.
  state.enemy_strike_pending = 0;
  say(play.console, kLightGreen, "The");
  say(play.console, kLightBlue, state.enemy_name[kind]);
  say(play.console, kLightGreen, "gets you in the");
  say(play.console, blinking(kYellow), state.body_part_name[table_index(state.hit_location)]);
  say(play.console, kLightGreen, ".");
  play.console.end_line();
}

void write_status_line(Play& play) {
  say(play.console, kWhite, "Strength =");
  say_number(play.console, kLightRed, play.state.strength);
  play.console.write_text("      ");
  say(play.console, kWhite, "Enemy strength =");
  say_number(play.console, kLightCyan, current_enemy_strength(play.state));
  play.console.end_line();
}

// A pass without an enemy: the next kind, the next quadrant, perhaps a dropped item.
void move_on(Play& play) {
  GameState& state = play.state;
  state.enemy_kind = draw(play.random, 5, 1);
  state.quadrant += 1;
  state.roll = draw(play.random, 100, 1);
  // Only a roll of 20 or less goes on to the drop: 21 ends the pass here, 20 draws again for the
  // item.
  if (state.roll > 20) return;
  state.roll = draw(play.random, 10, 1);
  const int item = table_index(state.roll);
  // Asked before anything is written, so a refused item costs neither a message nor a count.
  if (!may_drop(state, item)) return;
  say(play.console, kBrown, "You seem to have dropped a ");
  say(play.console, blinking(kRed), state.item_name[item]);
  say(play.console, kBrown, "in your hurry!");
  play.console.end_line();
  state.inventory[item] -= 1;
}

}  // namespace

EntryPoint start_game(Play& play) {
  play.console.clear_screen();
  play.console.move_cursor(25, 1);
  write_menu(play.console);
  // Back to the top left, or the first turn's text would start from the menu's row.
  play.console.move_cursor(1, 1);
  return EntryPoint::TurnTop;
}

// The order of the tests decides the outcome: reaching quadrant 25 wins before a pending blow can
// land, and a blow lands before strength is tested, so strength 12 less damage 15 gives -3 and
// ends in Death. The status line is written before move_on, so it shows the state the turn began
// with.
EntryPoint turn_top(Play& play) {
  GameState& state = play.state;
  // An exact match is enough for move_on's steps of one: 24 becomes 25 there and wins on the next
  // pass.
  if (state.quadrant == 25) return EntryPoint::Victory;
  state.hit_location = draw(play.random, 5, 1);
  if (state.enemy_strike_pending == 1) land_pending_blow(play);
  if (state.strength <= 0) return EntryPoint::Death;
  write_status_line(play);
  if (enemy_present(state)) return EntryPoint::CommandPrompt;
  move_on(play);
  // Worked out after move_on, so the score takes in the new quadrant and any dropped item.
  state.score = score_of(state);
  return EntryPoint::CommandPrompt;
}

EntryPoint command_prompt(Play& play) {
  play.console.end_line();
  say(play.console, kYellow, "Command");
  say(play.console, kRed, "> ");
  // Set on its own, with no text, so that it is in force while the line is typed.
  play.console.set_colour(kLightMagenta);
  play.state.command = play.console.read_line();
  return EntryPoint::RecogniseCommand;
}

}  // namespace drovak
