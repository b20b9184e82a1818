#pragma once
// The named places control is handed to. Every step of the game is a function
// that does its work and names the place to go next; one driving loop
// (play_game) calls them, so nothing ever returns into the step that handed over.

#include "console/console.h"
#include "console/random.h"
#include "game/core/game_state.h"

namespace drovak {

enum class EntryPoint {
  TurnTop,
  CommandPrompt,
  RecogniseCommand,
  PunchOrKick,
  Run,
  Gun,
  Talk,
  Flame,
  Knife,
  Gren,
  Walk,
  StatusReport,
  QuitGame,
  LootDeadEnemy,
  Victory,
  Death,
  GameOver,  // an end screen has been shown: play_game returns
};

// The game in progress: what every step works on, the one game state, the
// console and the generator.
struct Game {
  GameState& state;
  Console& console;
  Random& random;
};

}  // namespace drovak
