#include "game/screens/opening.h"

#include <array>

#include "console/console.h"
#include "console/music/music_player.h"
#include "console/numbers.h"
#include "console/picture/load_screen_image.h"
#include "console/segments.h"
#include "game/core/fixed_tables.h"
#include "game/core/game_state.h"
#include "game/screens/press_return_prompt.h"
#include "game/screens/tunes.h"

namespace drovak {
namespace {

constexpr int kDoubleLine = 205;
constexpr int kRuleLength = 79;

// The maker's notice under the banner, in the colours of its four first
// characters and then its rest: the (c) mark stands out in yellow and red.
struct NoticePiece {
  int colour;
  std::string_view text;
};
constexpr std::array<NoticePiece, 4> kMakersNotice{{
    {kYellow, " ("},
    {kLightRed, "c"},
    {kYellow, ")"},
    {kWhite, " 1990 Quillmoor Software.  Share it with a friend, never sell it."},
}};

// 31 blanks, the spaced name and 35 blanks: one column short of a full line.
constexpr std::string_view kSpacedTitle =
    "                               D R O V A K !                                   ";
static_assert(kSpacedTitle.size() == 79);

void write_makers_banner(Console& console) {
  say(console, kWhite, " Quillmoor Software -");
  say(console, kLightGreen, " Drovak! ");
  console.end_line();
  for (const NoticePiece& piece : kMakersNotice) say(console, piece.colour, piece.text);
  console.end_line();
}

// 79 double horizontal lines, one item each: the cursor ends in column 80.
void write_double_rule(Console& console) {
  for (int drawn = 0; drawn < kRuleLength; ++drawn) {
    say(console, kLightBlue, char_text(kDoubleLine));
  }
}

void write_welcome_banner(Console& console) {
  write_double_rule(console);
  // Too long for the one column left, so it starts on line 2.
  say(console, kLightCyan, kSpacedTitle);
  console.end_line();
  write_double_rule(console);
  end_lines(console, 2);
  say(console, kLightRed, "                 Welcome to");
  say(console, kLightGreen, " Drovak!");
  say(console, kLightRed, " -");
  say(console, kWhite, " Vantorre! ");
  console.end_line();
  console.set_colour(kYellow);
  console.end_line();
}

}  // namespace

std::string run_opening(GameState& state, Console& console, Random& random, MusicPlayer& music) {
  console.beep();
  console.clear_screen();
  write_makers_banner(console);
  press_return_prompt(console, PromptForm::Banner);

  load_screen_image(console, "DROVAK!.SCR");
  // Foreground: each text returns when its notes have sounded, so the picture
  // stands for the whole tune.
  for (std::string_view text : kThemeTune) music.play_music(text);

  console.clear_screen();
  fill_fixed_tables(state, console, random);

  write_welcome_banner(console);
  say(console, kYellow, "Would you like instructions? ");
  console.set_colour(kLightMagenta);
  return console.read_answer("");
}

bool wants_instructions(std::string_view answer) {
  constexpr std::array<std::string_view, 4> kYes{"Y", "y", "YES", "yes"};
  for (std::string_view yes : kYes) {
    if (texts_equal(answer, yes)) return true;
  }
  return false;
}

}  // namespace drovak
