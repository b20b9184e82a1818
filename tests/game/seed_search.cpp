// Finds the tick bytes (seeds) for which a game typed with the given keys
// writes every wanted text and none of the unwanted ones; it is how the game's
// golden replays choose their seeds.
//
//   game_seed_search KEYS TEXT...
//   game_seed_search --show SEED KEYS    (prints the game's text for that seed)
//   game_seed_search --win SEED          (keys that win that seed's game, if found)
//
// KEYS are typed as given, with "\n" standing for Enter. A TEXT starting with
// "!" must not appear. Prints the matching seeds, one per line.

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random.h"
#include "game/game.h"
#include "game/game_state.h"
#include "game/steps.h"
#include "tests/game/fake_platform.h"

namespace {

using namespace drovak;

// Keeps everything the console writes, as lines of text.
class TranscriptDisplay : public Display {
 public:
  std::string text;
  void present(const ScreenView&) override {}
  void wrote_char(std::uint8_t code) override { text += static_cast<char>(code); }
  void wrote_line_end() override { text += '\n'; }
};

std::string unescape(std::string_view keys) {
  std::string typed;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (keys[i] == '\\' && i + 1 < keys.size() && keys[i + 1] == 'n') {
      typed += '\n';
      ++i;
    } else {
      typed += keys[i];
    }
  }
  return typed;
}

std::string transcript(std::uint8_t seed, const std::string& keys) {
  drovak::testing::FakePlatform fake;
  TranscriptDisplay display;
  Platform platform{display, fake.keyboard, fake.clock, fake.speaker, fake.files, fake.trace};
  fake.clock.tick = seed;
  fake.keyboard.type(keys);
  Console console{platform};
  Random random;
  GameState state;
  try {
    fill_fixed_tables(state, console, random);
    play_game(state, console, random);
  } catch (const ProgramEnd&) {
    // The keys ran out before the game ended.
  }
  return display.text;
}

// One game in progress, standing at a command prompt.
struct Line {
  GameState state;
  Random random;
  std::string keys;
};

// Everything the player could still use, in rough worth.
double worth(const GameState& s) {
  return s.strength + 40.0 * s.inventory[kGrenade] + 45.0 * s.inventory[kFlameCharge] +
         6.0 * s.inventory[kRound] + 4.0 * s.inventory[kKnife];
}

double progress(const GameState& s) { return 2.0 * s.quadrant + (enemy_present(s) ? 0 : 1); }

// Plays the command from the prompt to the next prompt or an end of the game.
EntryPoint play_command(Line& line, Console& console, const char* command) {
  line.state.command = command;
  line.keys += command;
  line.keys += "\\n";
  Play play{line.state, console, line.random};
  EntryPoint entry = EntryPoint::RecogniseCommand;
  while (entry != EntryPoint::CommandPrompt && entry != EntryPoint::Victory &&
         entry != EntryPoint::Death) {
    entry = run_step(entry, play);
  }
  return entry;
}

// A beam search over the commands at each prompt for a game that reaches the base.
std::string winning_keys(std::uint8_t seed) {
  drovak::testing::FakePlatform fake;
  fake.clock.tick = seed;
  Console console{fake.platform};
  Line start;
  fill_fixed_tables(start.state, console, start.random);
  new_game(start.state);
  Play play{start.state, console, start.random};
  run_step(start_game(play), play);  // the first pass
  std::vector<Line> beam{start};
  const char* const fighting[] = {"gun", "gren", "flame", "knife", "kick", "talk", "run"};
  for (int prompt = 0; prompt < 400 && !beam.empty(); ++prompt) {
    std::vector<Line> next;
    for (const Line& line : beam) {
      if (!enemy_present(line.state)) {
        Line walked = line;
        if (play_command(walked, console, "walk") == EntryPoint::Victory) return walked.keys;
        next.push_back(walked);
        continue;
      }
      for (const char* command : fighting) {
        Line tried = line;
        const GameState before = tried.state;
        const EntryPoint entry = play_command(tried, console, command);
        if (entry == EntryPoint::Death) continue;
        // A refusal changes nothing: not worth a place in the beam.
        if (tried.random.state() == line.random.state() &&
            tried.state.enemy_strength == before.enemy_strength) {
          continue;
        }
        next.push_back(tried);
      }
    }
    std::sort(next.begin(), next.end(), [](const Line& a, const Line& b) {
      if (progress(a.state) != progress(b.state)) return progress(a.state) > progress(b.state);
      return worth(a.state) > worth(b.state);
    });
    if (next.size() > 300) next.resize(300);
    beam = std::move(next);
  }
  return {};
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--show") {
    const int seed = std::atoi(argv[2]);
    if (seed < 0 || seed > 255) return 2;
    std::fputs(transcript(static_cast<std::uint8_t>(seed), unescape(argv[3])).c_str(), stdout);
    return 0;
  }
  if (argc == 3 && std::string_view(argv[1]) == "--win") {
    const int seed = std::atoi(argv[2]);
    if (seed < 0 || seed > 255) return 2;
    const std::string keys = winning_keys(static_cast<std::uint8_t>(seed));
    if (keys.empty()) return 1;
    std::printf("%s\n", keys.c_str());
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: game_seed_search KEYS TEXT...\n");
    return 2;
  }
  const std::string keys = unescape(argv[1]);
  for (int seed = 0; seed <= 255; ++seed) {
    const std::string text = transcript(static_cast<std::uint8_t>(seed), keys);
    bool fits = true;
    for (int i = 2; i < argc && fits; ++i) {
      const std::string_view want = argv[i];
      const bool absent = !want.empty() && want[0] == '!';
      const bool found = text.find(absent ? want.substr(1) : want) != std::string::npos;
      fits = absent ? !found : found;
    }
    if (fits) std::printf("%d\n", seed);
  }
  return 0;
}
