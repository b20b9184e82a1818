// Command recognition: the no-one-here answer, the line naming the enemy faced,
// the chain of command words and the not-recognised answer.

#include "game/turns/recognition.h"

#include <array>
#include <initializer_list>

#include "console/segments.h"

namespace drovak {

namespace {

// The chain of tests, in its order.
constexpr std::array<CommandWord, 22> kCommandWords = {{
    {"PUNCH", EntryPoint::PunchOrKick},
    {"punch", EntryPoint::PunchOrKick},
    {"kick", EntryPoint::PunchOrKick},
    {"KICK", EntryPoint::PunchOrKick},
    {"run", EntryPoint::Run},
    {"RUN", EntryPoint::Run},
    {"GUN", EntryPoint::Gun},
    {"gun", EntryPoint::Gun},
    {"TALK", EntryPoint::Talk},
    {"talk", EntryPoint::Talk},
    {"FLAME", EntryPoint::Flame},
    {"flame", EntryPoint::Flame},
    {"KNIFE", EntryPoint::Knife},
    {"knife", EntryPoint::Knife},
    {"GREN", EntryPoint::Gren},
    {"gren", EntryPoint::Gren},
    {"WALK", EntryPoint::Walk},
    {"walk", EntryPoint::Walk},
    {"STATUS", EntryPoint::StatusReport},
    {"status", EntryPoint::StatusReport},
    {"END", EntryPoint::QuitGame},
    {"end", EntryPoint::QuitGame},
}};

bool is_one_of(std::string_view line, std::initializer_list<std::string_view> words) {
  for (std::string_view word : words) {
    if (texts_equal(line, word)) return true;
  }
  return false;
}

}  // namespace

// The span refers to the constant table above, which lasts as long as the program, so a caller may
// keep it.
std::span<const CommandWord> command_words() { return kCommandWords; }

// The first equal word wins, so the order of the table would matter only if a word stood in it
// twice. "Walk", with one capital, names no command.
std::optional<EntryPoint> command_named(std::string_view line) {
  for (const CommandWord& command : kCommandWords) {
    if (texts_equal(line, command.word)) return command.entry;
  }
  return std::nullopt;
}

// These words also stand in kCommandWords. A new command meant to work without an enemy has to be
// added in both places.
bool accepted_without_enemy(std::string_view line) {
  return is_one_of(line, {"END", "end", "WALK", "walk", "STATUS", "status"});
}

// Both answers that refuse a line go back to CommandPrompt and not to TurnTop, so a mistyped line
// lands no pending blow and moves no quadrant on.
EntryPoint recognise_command(Game& game) {
  const std::string& command = game.state.command;
  Console& console = game.console;
  // Known and unknown words are turned away alike here: with no enemy, "gun" and "xyz" get the
  // same answer. The weapon commands are therefore named from here only while an enemy is present.
  if (!enemy_present(game.state) && !accepted_without_enemy(command)) {
    say(console, kWhite, "There's noone here but you ... maybe you would like to");
    say(console, kLightCyan, " WALK");
    say(console, kWhite, " somewhere?");
    console.end_line();
    return EntryPoint::CommandPrompt;
  }
  console.set_colour(kLightGreen);
  // This stands before the chain of words, so an unknown line typed in front of an enemy first
  // gets the enemy named and then the not-recognised answer.
  if (!is_one_of(command, {"WALK", "walk", "STATUS", "status"})) {
    say(console, kLightGreen, "You are now facing a");
    say(console, kLightCyan, current_enemy_name(game.state));
    say(console, kLightGreen, ".");
    console.end_line();
  }
  if (const std::optional<EntryPoint> entry = command_named(command)) return *entry;
  // Reached only with an enemy present: the lines let through without one all stand in the table.
  say(console, kWhite, "I do not recognize that. Please reenter another");
  say(console, kLightCyan, " command");
  say(console, kWhite, ".");
  console.end_line();
  return EntryPoint::CommandPrompt;
}

}  // namespace drovak
