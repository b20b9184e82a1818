// Finds the tick bytes (seeds) for which a game typed with the given keys
// writes every wanted text and none of the unwanted ones; it is how the game's
// golden replays choose their seeds.
//
//   game_seed_search KEYS TEXT...
//   game_seed_search --show SEED KEYS    (prints the game's text for that seed)
//
// KEYS are typed as given, with "\n" standing for Enter. A TEXT starting with
// "!" must not appear. Prints the matching seeds, one per line.

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random.h"
#include "game/game.h"
#include "game/game_state.h"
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

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string_view(argv[1]) == "--show") {
    const int seed = std::atoi(argv[2]);
    if (seed < 0 || seed > 255) return 2;
    std::fputs(transcript(static_cast<std::uint8_t>(seed), unescape(argv[3])).c_str(), stdout);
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
