#pragma once
// The command words: a typed line matches only as a whole, in all capitals or
// all small letters.

#include <optional>
#include <span>
#include <string_view>

#include "game/core/entry_point.h"

namespace drovak {

struct CommandWord {
  std::string_view word;
  EntryPoint entry;
};

// Every command word in both its spellings, in the order the chain tests them.
std::span<const CommandWord> command_words();

// The command a whole typed line names, if any, tested in the chain's order.
std::optional<EntryPoint> command_named(std::string_view line);

// The lines accepted while no enemy is present.
bool accepted_without_enemy(std::string_view line);

// The typed line answered: no one here, the enemy faced named, then the
// command the line names or the not-recognised answer.
EntryPoint recognise_command(Game& game);

}  // namespace drovak
