// Finds seeds (tick bytes) and keys for the game's golden replays.
//
//   game_seed_search KEYS TEXT...        the seeds whose game, typed with KEYS, writes the TEXTs
//   game_seed_search --show SEED KEYS    the whole text of that seed's game
//   game_seed_search --win SEED          keys that win that seed's game, if found
//   game_seed_search --random TRIES TEXT...
//                                        random games of every seed until one writes the
//                                        TEXTs; prints the shortest keys found per seed
//
// KEYS are typed as given, with "\n" standing for Enter. The TEXTs must appear
// in the order given; a TEXT starting with "!" must not appear between the
// texts around it (or after the last one).

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/program_end.h"
#include "console/random.h"
#include "game/core/fixed_tables.h"
#include "game/core/game_state.h"
#include "game/turns/play_game.h"
#include "game/turns/turn_loop.h"
#include "tests/support/fake_platform.h"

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

// Whether the texts appear in order, none of the unwanted ones between.
bool matches(const std::string& text, const std::vector<std::string>& wants) {
  std::size_t from = 0;
  std::vector<std::string> absent;
  for (const std::string& want : wants) {
    if (!want.empty() && want[0] == '!') {
      absent.push_back(want.substr(1));
      continue;
    }
    const std::size_t found = text.find(want, from);
    if (found == std::string::npos) return false;
    for (const std::string& a : absent) {
      if (text.substr(from, found - from).find(a) != std::string::npos) return false;
    }
    absent.clear();
    from = found + want.size();
  }
  for (const std::string& a : absent) {
    if (text.find(a, from) != std::string::npos) return false;
  }
  return true;
}

// Types a random command at each prompt (walk when no enemy stands) until the
// game's text matches or the game has gone on too long.
class RandomPlayer : public Keyboard {
 public:
  RandomPlayer(const GameState& state, const TranscriptDisplay& display, const std::vector<std::string>& wants,
               unsigned seed)
      : state_(state), display_(display), wants_(wants), rng_(seed) {}

  std::optional<Key> read_key() override {
    if (pending_.empty()) {
      if (matches(display_.text, wants_) || ++commands_ > 400) return std::nullopt;
      static const char* const fighting[] = {"gun", "gren", "flame", "knife", "kick", "talk", "run"};
      const std::string command =
          enemy_present(state_) ? fighting[std::uniform_int_distribution<int>(0, 6)(rng_)] : "walk";
      pending_ = command + "\n";
      typed += command + "\\n";
    }
    const char c = pending_.front();
    pending_.erase(0, 1);
    return c == '\n' ? Key::named(KeyName::Enter) : Key::character(static_cast<std::uint8_t>(c));
  }
  void discard_typed() override {}

  std::string typed;

 private:
  const GameState& state_;
  const TranscriptDisplay& display_;
  const std::vector<std::string>& wants_;
  std::mt19937 rng_;
  std::string pending_;
  int commands_ = 0;
};

// The keys of a random game of that seed that writes the texts, or nothing.
std::optional<std::string> random_game(std::uint8_t seed, unsigned attempt, const std::vector<std::string>& wants) {
  drovak::testing::FakePlatform fake;
  TranscriptDisplay display;
  GameState state;
  RandomPlayer player(state, display, wants, attempt * 256u + seed);
  Platform platform{display, player, fake.clock, fake.speaker, fake.files, fake.trace};
  fake.clock.tick = seed;
  Console console{platform};
  Random random;
  try {
    fill_fixed_tables(state, console, random);
    play_game(state, console, random);
  } catch (const ProgramEnd&) {
    // The player stopped typing.
  }
  if (!matches(display.text, wants)) return std::nullopt;
  return player.typed;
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
  return s.strength + 40.0 * s.inventory[kGrenade] + 45.0 * s.inventory[kFlameCharge] + 6.0 * s.inventory[kRound] +
         4.0 * s.inventory[kKnife];
}

double progress(const GameState& s) { return 2.0 * s.quadrant + (enemy_present(s) ? 0 : 1); }

// Plays the command from the prompt to the next prompt or an end of the game.
EntryPoint play_command(Line& line, Console& console, const char* command) {
  line.state.command = command;
  line.keys += command;
  line.keys += "\\n";
  Game game{line.state, console, line.random};
  EntryPoint entry = EntryPoint::RecogniseCommand;
  while (entry != EntryPoint::CommandPrompt && entry != EntryPoint::Victory && entry != EntryPoint::Death) {
    entry = run_step(entry, game);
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
  Game game{start.state, console, start.random};
  run_step(start_game(game), game);  // the first pass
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
        if (tried.random.state() == line.random.state() && tried.state.enemy_strength == before.enemy_strength) {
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
  if (argc >= 4 && std::string_view(argv[1]) == "--random") {
    const int tries = std::atoi(argv[2]);
    const std::vector<std::string> wants(argv + 3, argv + argc);
    for (int seed = 0; seed <= 255; ++seed) {
      std::optional<std::string> best;
      for (int attempt = 0; attempt < tries; ++attempt) {
        const auto keys = random_game(static_cast<std::uint8_t>(seed), static_cast<unsigned>(attempt), wants);
        if (keys && (!best || keys->size() < best->size())) best = keys;
      }
      if (best) std::printf("%d %s\n", seed, best->c_str());
    }
    return 0;
  }
  if (argc < 3) {
    std::fprintf(stderr, "usage: game_seed_search KEYS TEXT...\n");
    return 2;
  }
  const std::string keys = unescape(argv[1]);
  const std::vector<std::string> wants(argv + 2, argv + argc);
  for (int seed = 0; seed <= 255; ++seed) {
    if (matches(transcript(static_cast<std::uint8_t>(seed), keys), wants)) std::printf("%d\n", seed);
  }
  return 0;
}
