/*
 * Writes four pages of help to the console, one after the other. Each page clears the screen,
 * places its text by counting line ends, and finishes with a prompt that holds it until the next
 * page wipes it. The colour set last carries over to text written without one, so the order of
 * colour and text calls matters. Line lengths matter as well, because text that reaches column 80
 * changes how many lines a page takes up.
 */
#include "game/screens/instructions.h"

#include "console/console.h"
#include "console/segments.h"
#include "game/screens/press_return_prompt.h"

namespace drovak {
namespace {

// A full line of 80: its line end moves on by one line only.
constexpr std::string_view kEqualsRule =
    "================================================================================";
// Stops the build if the rule is edited to another length, which would upset the line count of the
// story page.
static_assert(kEqualsRule.size() == 80);

// The ten line ends after the second rule run past line 24, so the page
// scrolls up three times and its prompt comes out on line 24.
void page_story(Console& console) {
  console.clear_screen();
  end_lines(console, 5);
  say(console, kLightRed, kEqualsRule);
  console.end_line();
  say(console, kLightCyan, " You are a soldier behind enemy lines - a seasoned combat veteran who somehow ");
  console.end_line();
  console.write_text("became separated from his patrol - trapped in enemy territory!  You know ");
  console.end_line();
  console.write_text("your base is only 25 quadrants away, but each and every quadrant is filled");
  console.end_line();
  console.write_text("with enemy soldiers and sometimes hostile natives.  The biggest question");
  console.end_line();
  console.write_text("facing you is 'can I make it out alive?'");
  console.end_line();
  end_lines(console, 2);
  console.write_text("                           <");
  say(console, blinking(kLightGreen), "Good Luck, soldier!");
  say(console, kLightCyan, ">");
  console.end_line();
  console.end_line();
  say(console, kLightRed, kEqualsRule);
  console.end_line();
  end_lines(console, 10);
  press_return_prompt(console, PromptForm::Page);
}

// A command's name, its rule of dashes, and the colour its description is
// written in.
void command_heading(Console& console, std::string_view name) {
  // The name is written in whatever colour is in force, and the heading leaves white behind. That
  // is why callers set light cyan again before each heading.
  console.write_text(name);
  console.end_line();
  say(console, kLightBlue, "----------");
  console.end_line();
  console.set_colour(kWhite);
}

void write_line(Console& console, std::string_view text) {
  console.write_text(text);
  console.end_line();
}

void page_commands(Console& console) {
  console.clear_screen();
  say(console, kLightRed, "Your commands are:");
  end_lines(console, 2);

  console.set_colour(kLightCyan);
  command_heading(console, "WALK");
  write_line(console, "This is how you move through");
  write_line(console, "the jungle");
  console.end_line();

  console.set_colour(kLightCyan);
  command_heading(console, "RUN");
  write_line(console, "Sometimes you can escape from an enemy this way --- don't count on it though!");

  // From this block on, the empty line is written before the heading instead of after the previous
  // text. Moving a block means moving its empty line too.
  console.set_colour(kLightCyan);
  console.end_line();
  command_heading(console, "(GREN)ade");
  write_line(console, "This is a very powerful weapon which");
  write_line(console, "will kill just about anything instantly!  However, you can  ");
  write_line(console, "injure yourself slightly with this weapon, so use it carefully!");

  console.set_colour(kLightCyan);
  console.end_line();
  command_heading(console, "KNIFE");
  write_line(console, "This weapon can be used again and again");
  write_line(console, "but there is a chance that it will break");
  console.end_line();

  press_return_prompt(console, PromptForm::Page);
}

void page_more_commands(Console& console) {
  console.clear_screen();
  console.end_line();

  console.set_colour(kLightCyan);
  command_heading(console, "machine (GUN)");
  write_line(console, "This is probably the weapon you");
  write_line(console, "will use most often, but you will run out of bullets if you aren't careful");

  console.set_colour(kLightCyan);
  console.end_line();
  command_heading(console, "(FLAME)thrower");
  write_line(console, "This is a very dangerous weapon because in using this you may block your only");
  write_line(console, "escape path. However, it will kill anything you shoot with it");

  console.set_colour(kLightCyan);
  console.end_line();
  command_heading(console, "STATUS");
  // 89 characters from column 1: " strength" runs on to the next line, and
  // the second item fits after it there.
  console.write_text(
      "This will give you the number of rounds of ammunition, flame charges, etc., your "
      "strength");
  // Begins in column 10, behind the nine characters that ran over. Its 63 characters end in column
  // 72, so it must not grow by more than eight.
  write_line(console, " , your enemy's strength, and the amount of 'treasure' you have");

  console.set_colour(kLightCyan);
  console.end_line();
  command_heading(console, "END");
  write_line(console, "Ends the game (and your life)");
  console.end_line();

  press_return_prompt(console, PromptForm::Page);
}

void page_talk_and_enemies(Console& console) {
  console.clear_screen();
  say(console, kLightCyan, "TALK");
  console.end_line();
  // Written directly because command_heading would draw ten dashes, not five, and would take its
  // name colour from the call before.
  say(console, kLightBlue, "-----");
  console.end_line();

  console.set_colour(kWhite);
  write_line(console, "This command allows you to try and be friendly to the enemy (Untrained Soldiers");
  // Exactly 80 characters: no empty line of its own, then two empty lines.
  write_line(console, "etc.) Be careful though, because even those untrained soldiers can be dangerous!");
  end_lines(console, 2);

  say(console, kBrown, "Your enemies range in strength (");
  say(console, kRed, "weakest ");
  say(console, kBrown, "to ");
  say(console, kLightBlue, "strongest");
  say(console, kBrown, "):");
  end_lines(console, 2);

  say(console, kRed, "   Untrained Soldier  ");
  say(console, kLightRed, "Leftist Terrorist  ");
  say(console, kYellow, "Soldier  ");
  say(console, kLightCyan, "Sniper  ");
  say(console, kLightBlue, "F-15 Strike Eagle ");
  end_lines(console, 3);

  console.set_colour(kLightGreen);
  write_line(console, " When an enemy attacks you, points are subtracted from your strength, which'll");
  console.write_text("start at");
  // This is fixed text. The real starting strength is set in new_game, so a change there has to be
  // repeated here.
  say(console, blinking(kWhite), " 150");
  say(console, kLightGreen, ". If you kill an enemy, you'll get whatever he possesses - weapons");
  console.end_line();
  write_line(console, "or loot. There'll be twenty-five random enemies waiting for you throughout the");
  write_line(console, "jungle, the more of them you kill, the more points you get...");
  console.end_line();

  // The last page asks for its own form of the prompt; the three before it use the Page form.
  press_return_prompt(console, PromptForm::LastPage);
}

}  // namespace

// The order matters only to the reader, as each page starts from a cleared screen and sets its own
// colours.
void show_instructions(Console& console) {
  page_story(console);
  page_commands(console);
  page_more_commands(console);
  page_talk_and_enemies(console);
}

}  // namespace drovak
