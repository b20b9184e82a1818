#pragma once
// The one store of the game: the fixed tables, the per-game fields and the
// working values of single commands. Every table is indexed from 1; element 0
// exists only where the game uses it (enemy_strength[0] stands for "no kind
// chosen yet" and stays 0) and is otherwise unused.

#include <array>
#include <string>

#include "console/numbers.h"

namespace drovak {

inline constexpr int kBodyParts = 5;
inline constexpr int kEnemyKinds = 5;
inline constexpr int kItems = 10;

// Enemy kinds, weakest first.
inline constexpr int kUntrainedSoldier = 1;
inline constexpr int kLeftistTerrorist = 2;
inline constexpr int kSoldier = 3;
inline constexpr int kSniper = 4;
inline constexpr int kStrikeEagle = 5;

// Item indexes.
inline constexpr int kMachineGun = 1;
inline constexpr int kKnife = 2;
inline constexpr int kPunch = 3;
inline constexpr int kDollarBill = 4;
inline constexpr int kGrenade = 5;
inline constexpr int kFlamethrower = 6;
inline constexpr int kGoodLuckCharm = 7;
inline constexpr int kDogtag = 8;
inline constexpr int kRound = 9;
inline constexpr int kFlameCharge = 10;

struct GameState {
  // Fixed after fill_fixed_tables.
  std::array<std::string, kBodyParts + 1> body_part_name{};
  std::array<std::string, kEnemyKinds + 1> enemy_name{};
  std::array<Number, kEnemyKinds + 1> enemy_full_strength{};
  std::array<Number, kEnemyKinds + 1> enemy_damage{};
  std::array<std::string, kItems + 1> item_name{};

  // Per game.
  Number strength = 0;
  std::array<Number, kItems + 1> inventory{};
  Number enemy_kind = 0;
  std::array<Number, kEnemyKinds + 1> enemy_strength{};
  Number quadrant = 0;
  Number hit_location = 0;
  Number enemy_strike_pending = 0;
  Number roll = 0;
  Number met_strength_total = 0;
  Number score = 0;
  std::string command;

  // The loot of an enemy just beaten: drawn, then added and told.
  Number loot_item = 0;
  Number loot_count = 0;
};

// The table index a number stands for.
int table_index(Number x);

// The kind of the enemy faced (or met next, when none is present).
int current_kind(const GameState& state);

// An enemy is present when the current kind has strength left.
bool enemy_present(const GameState& state);

// The enemy faced, as its strength and its name.
Number& current_enemy_strength(GameState& state);
const std::string& current_enemy_name(const GameState& state);

// Whether the enemy faced is the F-15 Strike Eagle or the Sniper, told by its name.
bool facing_f15(const GameState& state);
bool facing_sniper(const GameState& state);

}  // namespace drovak
