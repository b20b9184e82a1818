#include "game/screens/closing.h"

#include <string_view>

#include "console/console.h"
#include "console/music/music_player.h"
#include "console/picture/load_screen_image.h"
#include "console/segments.h"
#include "game/screens/press_return_prompt.h"
#include "game/screens/tunes.h"

namespace drovak {
namespace {

constexpr int kFinalPauseSteps = 7500;

// In the background mode each text returns once its notes are queued, waiting
// only while the queue is full, so the picture stands until the last phrase
// is in the queue.
void play_closing_tune(MusicPlayer& music) {
  for (std::string_view text : ClosingTune::kInOrder) music.play_music(text);
}

void write_farewell(Console& console) {
  say(console, kLightRed, "    I hope you have enjoyed playing");
  say(console, kLightGreen, " Drovak!");
  say(console, kDarkGrey, " - ");
  say(console, kWhite, "Vantorre");
  console.end_line();
  say(console, kWhite, "                      The time is now ");
  say(console, kYellow, console.time_text());
  say(console, kWhite, ".");
  console.end_line();
  say(console, kLightCyan, "           Thank you for using this ");
  say(console, kLightMagenta, "Quillmoor ");
  say(console, kLightCyan, "program!");
  console.end_line();
  console.end_line();
}

}  // namespace

void run_closing(Console& console, MusicPlayer& music) {
  // In the colour the end screen left in force.
  end_lines(console, 4);
  press_return_prompt(console, PromptForm::Page);
  console.clear_screen();
  load_screen_image(console, "endvak.scr");
  play_closing_tune(music);
  console.clear_screen();
  write_farewell(console);
  // A bare count: the rest of the queued tune plays meanwhile.
  console.counting_pause(kFinalPauseSteps);
}

}  // namespace drovak
