// Whole programs, from the opening bell to the end of the closing sequence,
// played through the headless platform by a random but valid player, over
// every seed. After each game: the screen held at every moment the player
// could see it, the menu on line 25 stayed put for the whole game, and the
// program reached the victory or the death screen and ended normally.
//
// CI plays DROVAK_SOAK_GAMES games (300 by default, every seed at least once);
// for a longer soak set it higher by hand: DROVAK_SOAK_GAMES=20000 ctest -R Soak.
// Under the debug preset's sanitizers, LeakSanitizer reports any leak at the end.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "console/picture/screen_image.h"
#include "platform/audio/speakers.h"
#include "platform/headless/virtual_clock.h"
#include "platform/platform.h"
#include "game/screens/program.h"
#include "tests/soak/screen_invariants.h"

namespace drovak {
namespace {

// More keys than any game of this player needs: past them the game is stuck.
constexpr std::size_t kMostKeysPerGame = 200000;

std::string screen_text(const CellGrid& cells) {
  std::string text;
  for (int row = 1; row <= kScreenRows; ++row) text += checks::row_text(cells, row) + '\n';
  return text;
}

// The text on the cursor's row before the cursor.
std::string before_cursor(const ScreenView& view) {
  const std::string row = checks::row_text(view.cells, view.cursor_row);
  return row.substr(0, static_cast<std::size_t>(view.cursor_column - 1));
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// Whether an enemy is present, by the lowest line on the screen that tells:
// a status line, the no-one-here message or the refusal to walk away.
std::optional<bool> enemy_present_shown(const CellGrid& cells) {
  constexpr std::string_view kLabel = "Enemy strength =";
  for (int row = kScreenRows - 1; row >= 1; --row) {
    const std::string text = checks::row_text(cells, row);
    if (const std::size_t at = text.find(kLabel); at != std::string::npos) {
      return std::atof(text.c_str() + at + kLabel.size()) > 0;
    }
    if (text.find("noone here") != std::string::npos) return false;
    if (text.find("walk away while") != std::string::npos) return true;
  }
  return std::nullopt;
}

// What one game saw; the first fault found is kept with the screen it was found on.
struct GameRecord {
  std::string fault;
  std::optional<std::string> menu_row;  // line 25 at the first command prompt
  bool victory_shown = false;
  bool death_shown = false;
  bool exhausted = false;
  std::optional<int> ended_status;
  int commands = 0;

  void found(const std::string& what, const ScreenView& view) {
    if (fault.empty()) fault = what + "\n" + screen_text(view.cells);
  }
};

// Checks the screen each time it is shown.
class CheckingDisplay final : public Display {
 public:
  explicit CheckingDisplay(GameRecord& record) : record_(record) {}
  void present(const ScreenView& view) override {
    if (view.cursor_row < 1 || view.cursor_row > kScreenRows || view.cursor_column < 1 ||
        view.cursor_column > kScreenColumns + 1) {
      record_.found(checks::screen_fault(view), view);
    }
  }

 private:
  GameRecord& record_;
};

// The random player: answers each input the program starts with a line fit for
// it, typed key by key with the odd slip put right with the editing keys.
class RandomPlayer final : public Keyboard, public Trace {
 public:
  // A bold player never quits while it has a weapon left and fights with the
  // ones that kill, so that some games get through to the victory screen.
  RandomPlayer(GameRecord& record, std::uint32_t seed, bool bold) : record_(record), random_(seed), bold_(bold) {}

  std::optional<Key> read_key() override {
    if (++keys_read_ > kMostKeysPerGame) return std::nullopt;
    if (keys_.empty()) plan_line();
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  void discard_typed() override { keys_.clear(); }

  void input_started(InputKind kind, const ScreenView& view) override {
    check(view);
    keys_.clear();
    awaited_ = kind;
    prompt_ = before_cursor(view);
    enemy_shown_ = enemy_present_shown(view.cells).value_or(enemy_shown_);
    const std::string answer_row = checks::row_text(view.cells, std::max(view.cursor_row - 2, 1));
    refused_ = answer_row.find("out of") != std::string::npos || answer_row.find("can't") != std::string::npos ||
               answer_row.find("don't have") != std::string::npos;
    if (kind == InputKind::Line && ends_with(prompt_, "Command> ")) {
      ++record_.commands;
      const std::string menu = checks::row_text(view.cells, kScreenRows);
      if (!record_.menu_row) record_.menu_row = menu;
      if (menu != *record_.menu_row) record_.found("line 25 changed during the game", view);
    }
  }
  void picture_loaded(std::string_view, const ScreenView& view) override { check(view); }
  void pause_started(int, const ScreenView& view) override { check(view); }
  void program_ended(int status, const ScreenView& view) override {
    check(view);
    record_.ended_status = status;
  }
  void input_exhausted(const ScreenView&) override { record_.exhausted = true; }

 private:
  void check(const ScreenView& view) {
    const std::string fault = checks::screen_fault(view);
    if (!fault.empty()) record_.found(fault, view);
    const std::string text = screen_text(view.cells);
    if (text.find("VICTORY!") != std::string::npos) record_.victory_shown = true;
    if (text.find("You didn't make it, Soldier") != std::string::npos) record_.death_shown = true;
  }

  bool chance(int percent) { return std::uniform_int_distribution<int>(1, 100)(random_) <= percent; }
  template <typename T>
  const T& pick(const std::vector<T>& from) {
    return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(random_)];
  }

  std::string next_command() {
    static const std::vector<std::string> kFights = {"punch", "kick", "gun", "talk", "flame", "knife", "gren", "run"};
    static const std::vector<std::string> kOthers = {"walk", "status"};
    static const std::vector<std::string> kJunk = {"", "Walk", " walk", "gun ", "jump", "a,b", "\"walk\""};
    // The bold player's weapons, the surest first; it moves down the list when
    // one is refused (out of charges, rounds or grenades; no knifing an F-15).
    static const std::vector<std::string> kBold = {"flame", "gren", "gun", "knife", "kick", "punch", "talk", "run"};
    std::string word;
    if (bold_) {
      if (!enemy_shown_) {
        word = "walk";
        weapon_ = 0;
        fights_ = 0;
      } else {
        if (refused_) ++weapon_;
        word = kBold[weapon_ % kBold.size()];
        if (weapon_ >= kBold.size() && chance(50)) word = pick(kBold);
        // Out of everything before an enemy no bare hand can beat, it gives up.
        if (++fights_ > 100) word = "end";
      }
    } else if (chance(2)) {
      word = "end";
    } else if (chance(5)) {
      word = pick(kJunk);
    } else if (chance(45)) {
      word = pick(kOthers);
    } else {
      word = pick(kFights);
    }
    if (chance(40)) {
      for (char& c : word) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return word;
  }

  std::string next_answer() {
    if (prompt_.find("instructions?") != std::string::npos) return pick<std::string>({"", "y", "YES", "no", " yes "});
    if (chance(5)) return pick<std::string>({"a,b", "x", "\"\""});
    return "";
  }

  void type(const std::string& text) {
    for (const char c : text) keys_.push_back(Key::character(static_cast<std::uint8_t>(c)));
  }

  void plan_line() {
    const std::string line = awaited_ == InputKind::Line ? next_command() : next_answer();
    if (awaited_ != InputKind::Key) {
      if (chance(5)) {  // a slip, rubbed out
        type("xq");
        keys_.push_back(Key::named(KeyName::Backspace));
        keys_.push_back(Key::named(KeyName::Backspace));
      } else if (chance(3)) {  // a wrong line, thrown away
        type("grenade launcher");
        keys_.push_back(Key::named(KeyName::Escape));
      } else if (chance(3) && !line.empty()) {  // its first letter put in last
        type(line.substr(1));
        keys_.push_back(Key::named(KeyName::Home));
        keys_.push_back(Key::named(KeyName::Insert));
        type(line.substr(0, 1));
        keys_.push_back(Key::named(KeyName::Enter));
        return;
      }
      type(line);
    }
    keys_.push_back(Key::named(KeyName::Enter));
  }

  GameRecord& record_;
  std::mt19937 random_;
  bool bold_;
  bool enemy_shown_ = false;
  bool refused_ = false;
  std::size_t weapon_ = 0;
  int fights_ = 0;  // commands against the enemy faced
  std::deque<Key> keys_;
  std::size_t keys_read_ = 0;
  InputKind awaited_ = InputKind::Line;
  std::string prompt_;
};

// Pictures of random characters in the colours the game writes, so that every
// attribute on the screen, the pictures' included, must be a game colour.
class FixturePictures final : public Files {
 public:
  explicit FixturePictures(std::uint32_t seed) {
    std::mt19937 random(seed);
    for (const char* name : {"DROVAK!.SCR", "endvak.scr"}) {
      CellGrid cells{};
      for (Cell& cell : cells) {
        const int colour = std::uniform_int_distribution<int>(0, 31)(random);
        cell = Cell{static_cast<std::uint8_t>(random() % 256),
                    static_cast<std::uint8_t>(colour % 16 + (colour >= 16 ? 128 : 0))};
      }
      files_.push_back({name, screen_image_file(cells)});
    }
  }
  FileRead read_picture(std::string_view name, std::size_t max_bytes) override {
    for (const auto& [file, bytes] : files_) {
      if (file == name) {
        const std::size_t size = std::min(max_bytes, bytes.size());
        return FileRead{FileRead::Status::Ok, {bytes.begin(), bytes.begin() + static_cast<long>(size)}};
      }
    }
    return FileRead{FileRead::Status::NotFound, {}};
  }

 private:
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files_;
};

int games_to_play() {
  if (const char* text = std::getenv("DROVAK_SOAK_GAMES")) {
    const int games = std::atoi(text);
    if (games > 0) return games;
  }
  return 300;
}

TEST(Soak, RandomWholeGamesOverEverySeedKeepTheScreenAndReachAnEnd) {
  const int games = games_to_play();
  int victories = 0;
  int deaths = 0;
  for (int game = 0; game < games; ++game) {
    const auto seed = static_cast<std::uint8_t>(game % 256);
    GameRecord record;
    CheckingDisplay display(record);
    RandomPlayer player(record, static_cast<std::uint32_t>(game), game % 2 == 1);
    VirtualClock clock(seed, TimeOfDay{game % 24, game % 60, (game * 7) % 60, (game * 13) % 100});
    const std::unique_ptr<Speaker> speaker = make_headless_speaker();
    FixturePictures pictures(static_cast<std::uint32_t>(game));
    Platform platform{display, player, clock, *speaker, pictures, player};

    const int status = run_program(platform);

    const std::string which = "game " + std::to_string(game) + " (seed " + std::to_string(seed) + ")";
    ASSERT_EQ(record.fault, "") << which;
    ASSERT_FALSE(record.exhausted) << which << ": the game was still going after " << kMostKeysPerGame << " keys";
    ASSERT_EQ(status, 0) << which;
    ASSERT_EQ(record.ended_status, 0) << which << ": the program did not report its end";
    ASSERT_TRUE(record.menu_row.has_value()) << which << ": no command prompt";
    ASSERT_TRUE(record.victory_shown || record.death_shown) << which << ": neither end screen";
    victories += record.victory_shown;
    deaths += record.death_shown;
  }
  // The player is seeded alike on every run, so both ends are always reached.
  EXPECT_GT(victories, 0) << "no game reached the victory screen";
  EXPECT_GT(deaths, 0) << "no game ended in the death screen";
  RecordProperty("games", games);
  RecordProperty("victories", victories);
  RecordProperty("deaths", deaths);
}

}  // namespace
}  // namespace drovak
