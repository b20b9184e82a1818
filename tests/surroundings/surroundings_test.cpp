// The built programs in broken surroundings: no sound device, bad picture
// files, standard input closed or full of random bytes, standard output a
// closed pipe. Each run has a time limit, so a hang fails the test instead of
// stalling the run. `drovak` runs redirected here (its input and output are
// pipes), `drovak-replay` as it always does.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "console/music/music_notation.h"
#include "platform/sound.h"
#include "game/screens/tunes.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace drovak::surroundings {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test::ChildResult;
using test::ChildSetup;
using test::describe;
using test::Input;
using test::Output;
using test::run_child;

constexpr const char* kDrovak = DROVAK_GAME_BINARY;
constexpr const char* kReplay = DROVAK_REPLAY_BINARY;
constexpr const char* kFatalPlace = " in line 0 of module DROVAK!  at address ";

// How many times faster than the machine's the game's clock runs, its timers
// and the time of day alike, in a test that plays a tune, where libfaketime
// is there: these tests are about what the game does through its tunes, not
// how long they last (the terminal's end-to-end tests hear them in real time).
const bool kFastClock = !std::string_view(LIBFAKETIME).empty();
const int kClockRate = kFastClock ? 10 : 1;

using Environment = std::vector<std::pair<std::string, std::string>>;
// No sound device for the game: a driver that cannot open.
const Environment kNoSoundDevice = {{"SDL_AUDIODRIVER", "no-such-audio-driver"}};

// A fresh working directory per test, removed afterwards.
class Surroundings : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(temp_.ok()); }

  void write_file(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

  ChildSetup game(std::string input, Environment sound = kNoSoundDevice) {
    ChildSetup setup;
    setup.arguments = {kDrovak};
    setup.directory = dir_;
    setup.input_text = std::move(input);
    setup.environment = std::move(sound);
    setup.time_limit = 60s;
    return setup;
  }

  drovak::testing::TempDir temp_;
  const fs::path dir_ = temp_.path();
};

// The game's clock kClockRate times fast: libfaketime itself preloaded (its
// wrapper program fails now and then on a semaphore that a killed one left).
ChildSetup on_fast_clock(ChildSetup setup) {
  if (kFastClock) {
    setup.environment.insert(setup.environment.end(),
                             {{"FAKETIME", "+0 x" + std::to_string(kClockRate)},
                              {"LD_PRELOAD", LIBFAKETIME},
                              // Under AddressSanitizer the preloaded library has to be let in first.
                              {"ASAN_OPTIONS", "verify_asan_link_order=0"}});
  }
  return setup;
}

std::string random_bytes(std::size_t size, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  return bytes;
}

bool is_utf8(const std::string& text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    const std::size_t length = b < 0x80             ? 1
                               : (b & 0xE0) == 0xC0 ? 2
                               : (b & 0xF0) == 0xE0 ? 3
                               : (b & 0xF8) == 0xF0 ? 4
                                                    : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// How long the theme tune sounds, from its notation.
std::chrono::milliseconds theme_length() {
  MusicSettings settings;
  std::uint64_t ticks = 0;
  for (const std::string_view text : kThemeTune) {
    const auto entries = read_music(text, settings);
    if (!entries) return 0ms;
    for (const SoundEntry& e : *entries) ticks += e.ticks;
  }
  return std::chrono::milliseconds(ticks * 1000 * kTicksDivisor / kTimerInputHz);
}

// Return at the banner, then the input ends at the instructions question,
// after the theme has played in the foreground, silently or on whatever sound
// card could be opened.
void expect_the_theme_in_its_own_time(ChildSetup setup) {
  setup.input_text = "\n";
  setup.time_limit = 180s;
  const ChildResult result = run_child(on_fast_clock(setup));

  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.exit_status, 0) << describe(result);
  EXPECT_NE(result.out.find("Would you like instructions? "), std::string::npos) << describe(result);
  EXPECT_EQ(result.err, "");
  // The speaker keeps the tune's timing on the game's clock: the program
  // cannot have got to the question before the tune was over (a lower bound
  // only; a slow machine just takes longer).
  const auto theme = theme_length();
  ASSERT_GT(theme, 30s);
  EXPECT_GE(result.elapsed, theme * 9 / 10 / kClockRate)
      << "the theme of " << theme.count() << " ms on a clock " << kClockRate << " times fast was not waited for";
}

TEST_F(Surroundings, WithoutASoundDeviceTheThemePlaysSilentlyInItsOwnTime) {
  expect_the_theme_in_its_own_time(game(""));
}

// Under a file-size limit PulseAudio's client cannot size its shared memory:
// the sound card is given up (or opened without it), not the game.
TEST_F(Surroundings, UnderAFileSizeLimitTheThemeStillPlaysInItsOwnTime) {
  const auto prlimit = test::find_on_path("prlimit");
  if (!prlimit) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  ChildSetup setup = game("", {{"SDL_AUDIODRIVER", "pulseaudio"}});
  // Not over ssh, where the game would not look for a sound card at all.
  setup.arguments = {"env", "-u", "SSH_CONNECTION", "-u", "SSH_TTY", *prlimit, "--fsize=1048576", kDrovak};
  expect_the_theme_in_its_own_time(setup);
}

// A sound card that the limit stops while it plays: SDL's disk driver writes
// what it plays to a file, which the limit cuts off five seconds into the
// theme. With the limit's signal ignored the write fails instead of ending the
// game, the device is lost, and the tune goes on silently in its own time.
TEST_F(Surroundings, ASoundCardStoppedByAFileSizeLimitWhilePlayingKeepsTheThemesTime) {
  const auto prlimit = test::find_on_path("prlimit");
  if (!prlimit) GTEST_SKIP() << "prlimit (util-linux) is not installed";
  constexpr std::uintmax_t kLimit = 1048576;
  const fs::path played = dir_ / "played.raw";
  ChildSetup setup = game("", {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", played.string()}});
  setup.arguments = {
      "sh",      "-c",     "trap '' XFSZ; exec \"$@\"",         "sh",   "env", "-u", "SSH_CONNECTION", "-u",
      "SSH_TTY", *prlimit, "--fsize=" + std::to_string(kLimit), kDrovak};
  expect_the_theme_in_its_own_time(setup);
  std::error_code error;
  EXPECT_EQ(fs::file_size(played, error), kLimit) << "the sound card did not play up to the limit";
}

TEST_F(Surroundings, ABadTitlePictureEndsWithTheFatalReportAndNoKeyWait) {
  constexpr const char* kUnreadable = " cannot be read";
  constexpr const char* kCutShort = " is not a whole picture";
  struct Case {
    const char* name;
    std::string message;
    const char* explained;  // what standard error says of the file afterwards
    void (*make)(const fs::path& file);
  };
  const std::vector<Case> cases = {
      {"a directory", "Path/File access error", kUnreadable, [](const fs::path& f) { fs::create_directory(f); }},
      // Neither may block the game or feed it bytes without end.
      {"a named pipe nobody writes to", "Path/File access error", kUnreadable,
       [](const fs::path& f) { ::mkfifo(f.c_str(), 0644); }},
      {"a link to an endless device", "Path/File access error", kUnreadable,
       [](const fs::path& f) { fs::create_symlink("/dev/zero", f); }},
      {"an empty file", "Bad file mode", kCutShort, [](const fs::path& f) { std::ofstream(f, std::ios::binary); }},
      {"a header alone", "Bad file mode", kCutShort,
       [](const fs::path& f) { std::ofstream(f, std::ios::binary) << std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7); }},
      {"a file ending inside its data", "Bad file mode", kCutShort,
       [](const fs::path& f) {
         std::ofstream(f, std::ios::binary) << std::string("\xFD\x00\xB8\x00\x00\xA0\x0F", 7) << std::string(999, 'x');
       }},
  };
  // The working directory as the game sees it (getcwd: no links left).
  const std::string here = fs::canonical(dir_).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path picture = dir_ / "DROVAK!.SCR";
    std::error_code ignored;
    fs::remove_all(picture, ignored);
    c.make(picture);

    const ChildResult result = run_child(game("\n\n\n"));

    ASSERT_FALSE(result.timed_out) << describe(result);
    EXPECT_EQ(result.signal, 0) << describe(result);
    EXPECT_EQ(result.exit_status, 1) << describe(result);
    EXPECT_NE(result.out.find(c.message + kFatalPlace), std::string::npos) << describe(result);
    // Redirected, the report awaits no key.
    EXPECT_EQ(result.out.find("Hit any key"), std::string::npos) << describe(result);
    // The first directory searched held the file, so the search stopped there.
    EXPECT_EQ(result.err,
              "drovak: picture DROVAK!.SCR: " + here + "/DROVAK!.SCR" + c.explained + "; searched " + here + "\n");
  }
}

TEST_F(Surroundings, AMissingTitlePictureIsExplainedOnStandardErrorAfterTheReport) {
  if (fs::exists(fs::path(DROVAK_INSTALLED_DATA_DIR) / "DROVAK!.SCR")) {
    GTEST_SKIP() << "the game is installed in " << DROVAK_INSTALLED_DATA_DIR << ", where it finds its picture";
  }
  // A copy of the game away from the build tree, started in an empty directory:
  // no directory it searches holds its pictures.
  const fs::path root = fs::canonical(dir_);
  fs::create_directories(root / "games");
  fs::create_directories(root / "empty");
  // The directory beside the program is there but empty; the one under the
  // prefix is not there at all, so the message leaves it out.
  fs::create_directories(root / "data");
  fs::copy_file(kDrovak, root / "games" / "drovak");
  ChildSetup setup = game("\n\n\n");
  setup.arguments = {(root / "games" / "drovak").string()};
  setup.directory = root / "empty";

  const ChildResult result = run_child(setup);

  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.exit_status, 1) << describe(result);
  // The screen's report is as ever; the explanation comes after it, apart.
  EXPECT_NE(result.out.find(std::string("File not found") + kFatalPlace), std::string::npos) << describe(result);
  EXPECT_EQ(result.out.find("searched"), std::string::npos) << describe(result);
  std::string searched = (root / "empty").string() + ", ";
  if (fs::is_directory(DROVAK_INSTALLED_DATA_DIR)) searched += std::string(DROVAK_INSTALLED_DATA_DIR) + ", ";
  searched += (root / "data").string();
  EXPECT_EQ(result.err, "drovak: picture DROVAK!.SCR: not found; searched " + searched + "\n");
}

TEST_F(Surroundings, ATitlePictureWhoseOpeningIsRefusedEndsWithTheFatalReport) {
  // Both are refused when opened, not after: a file without permissions (read
  // by an ordinary user; root reads whatever the permissions say, so under
  // root the game runs as "nobody"), and a link that leads back to itself.
  struct Case {
    const char* name;
    void (*make)(const fs::path& file);
  };
  const Case cases[] = {
      {"a file without permissions",
       [](const fs::path& f) {
         std::ofstream(f, std::ios::binary) << std::string("\xFD\x00\xB8\x00\x00\x00\x00", 7);
         fs::permissions(f, fs::perms::none);
       }},
      {"a link that loops", [](const fs::path& f) { fs::create_symlink(f.filename(), f); }},
  };
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  const std::string here = fs::canonical(dir_).string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path picture = dir_ / "DROVAK!.SCR";
    std::error_code ignored;
    fs::remove(picture, ignored);
    c.make(picture);
    ChildSetup setup = game("\n");
    if (::geteuid() == 0) {
      const auto setpriv = test::find_on_path("setpriv");
      ASSERT_TRUE(setpriv) << "running as root, and no setpriv to run the game as an ordinary user";
      setup.arguments.insert(setup.arguments.begin(),
                             {*setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"});
    }

    const ChildResult result = run_child(setup);

    ASSERT_FALSE(result.timed_out) << describe(result);
    EXPECT_EQ(result.exit_status, 1) << describe(result);
    EXPECT_NE(result.out.find(std::string("Path/File access error") + kFatalPlace), std::string::npos)
        << describe(result);
    EXPECT_EQ(result.err,
              "drovak: picture DROVAK!.SCR: " + here + "/DROVAK!.SCR cannot be read; searched " + here + "\n");
  }
}

TEST_F(Surroundings, AMegabyteOfRandomBytesAsTheTitlePictureIsShownAndThePlayGoesOn) {
  // Any 7 bytes are a header, and a megabyte holds any length it can name.
  write_file(dir_ / "DROVAK!.SCR", random_bytes(1 << 20, 1));
  ChildSetup setup = game("\n");
  setup.time_limit = 180s;  // the theme plays in full

  const ChildResult result = run_child(on_fast_clock(setup));

  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.exit_status, 0) << describe(result);
  EXPECT_TRUE(is_utf8(result.out)) << "the picture's bytes reached the output as they were";
  EXPECT_NE(result.out.find("Would you like instructions? "), std::string::npos) << describe(result);
}

TEST_F(Surroundings, WithStandardInputClosedTheGameEndsAtItsFirstPrompt) {
  ChildSetup setup = game("");
  setup.input = Input::Closed;
  setup.time_limit = 30s;

  const ChildResult result = run_child(setup);

  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.exit_status, 0) << describe(result);
  EXPECT_NE(result.out.find("Please press [Return] to continue"), std::string::npos) << describe(result);
}

TEST_F(Surroundings, RandomBytesOnStandardInputAreReadAsLinesUntilTheyEnd) {
  // Lines of random bytes, none of them empty: the prompts repeat or refuse
  // them until one reads as an empty reply (an Esc byte clears a line, two
  // quotes are the empty text), the theme plays, and the end of the input
  // ends the game cleanly.
  std::string input = random_bytes(64 * 1024, 2);
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '\n' && (i == 0 || input[i - 1] == '\n' || input[i - 1] == ' ')) input[i] = 'x';
  }
  ChildSetup setup = game(input);
  setup.time_limit = 180s;

  const ChildResult result = run_child(on_fast_clock(setup));

  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.signal, 0) << describe(result);
  EXPECT_EQ(result.exit_status, 0) << describe(result);
  EXPECT_TRUE(is_utf8(result.out)) << "raw input bytes reached the output";
  EXPECT_NE(result.out.find("Redo from start"), std::string::npos) << describe(result);
}

TEST_F(Surroundings, WithStandardOutputAClosedPipeTheGameEndsAtOnce) {
  // Its input stays open and silent, so only noticing that nobody reads the
  // output can end the game; a game that does not notice waits or spins.
  ChildSetup setup = game("");
  setup.input = Input::OpenSilent;
  setup.output = Output::ClosedPipe;
  setup.time_limit = 30s;

  const ChildResult result = run_child(setup);

  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.signal, 0) << describe(result);
  EXPECT_EQ(result.exit_status, 0) << describe(result);
}

// drovak-replay

std::vector<nlohmann::json> events_of(const std::string& out) {
  std::vector<nlohmann::json> events;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    events.push_back(nlohmann::json::parse(line, nullptr, false));
  }
  return events;
}

TEST_F(Surroundings, TheReplayRefusesAKeysFileItCannotRead) {
  fs::create_directory(dir_ / "keys");
  ChildSetup setup;
  setup.arguments = {kReplay, "--keys", (dir_ / "keys").string()};
  setup.time_limit = 30s;

  const ChildResult result = run_child(setup);

  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_EQ(result.exit_status, 2) << describe(result);
  EXPECT_EQ(result.err.rfind("drovak-replay: ", 0), 0u) << describe(result);
  EXPECT_EQ(result.out, "");
}

TEST_F(Surroundings, TheReplayOfRandomKeysWritesOnlyEventsAndStops) {
  // Random bytes with no "{" are a well-formed keys file of odd keys.
  std::string keys = random_bytes(64 * 1024, 3);
  std::replace(keys.begin(), keys.end(), '{', '\n');
  write_file(dir_ / "keys", keys);
  ChildSetup setup;
  setup.arguments = {kReplay, "--seed", "77", "--keys", (dir_ / "keys").string()};
  setup.time_limit = 120s;

  const ChildResult result = run_child(setup);

  ASSERT_FALSE(result.timed_out) << describe(result);
  ASSERT_EQ(result.exit_status, 0) << describe(result);
  const std::vector<nlohmann::json> events = events_of(result.out);
  ASSERT_FALSE(events.empty());
  for (const nlohmann::json& event : events) {
    ASSERT_TRUE(event.is_object() && event.contains("event")) << "not an event line: " << event.dump();
  }
  const std::string last = events.back()["event"];
  EXPECT_TRUE(last == "end" || last == "eof") << last;
}

TEST_F(Surroundings, TheReplayWithBadPicturesEndsInTheFatalReport) {
  struct Case {
    const char* name;
    std::string message;
    void (*make)(const fs::path& file);
  };
  const std::vector<Case> cases = {
      {"a directory", "Path/File access error", [](const fs::path& f) { fs::create_directory(f); }},
      {"an empty file", "Bad file mode", [](const fs::path& f) { std::ofstream(f, std::ios::binary); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path data = dir_ / c.name;
    fs::create_directory(data);
    c.make(data / "DROVAK!.SCR");
    write_file(dir_ / "keys", "\nx");  // Return at the banner, then the key the report awaits
    ChildSetup setup;
    setup.arguments = {kReplay, "--data", data.string(), "--keys", (dir_ / "keys").string()};
    setup.time_limit = 30s;

    const ChildResult result = run_child(setup);

    ASSERT_FALSE(result.timed_out) << describe(result);
    ASSERT_EQ(result.exit_status, 0) << describe(result);
    const std::vector<nlohmann::json> events = events_of(result.out);
    ASSERT_FALSE(events.empty()) << describe(result);
    const nlohmann::json& end = events.back();
    EXPECT_EQ(end.value("event", ""), "end") << end.dump();
    EXPECT_EQ(end.value("status", -1), 1) << end.dump();
    bool reported = false;
    for (const auto& row : end["text"])
      reported = reported || row.get<std::string>().find(c.message) != std::string::npos;
    EXPECT_TRUE(reported) << "no \"" << c.message << "\" on the last screen";
  }
}

TEST_F(Surroundings, TheReplayShowsAMegabyteOfRandomBytesAsThePictureTheyHold) {
  const std::string bytes = random_bytes(1 << 20, 4);
  fs::create_directory(dir_ / "data");
  write_file(dir_ / "data" / "DROVAK!.SCR", bytes);
  write_file(dir_ / "keys", "\n");
  ChildSetup setup;
  setup.arguments = {kReplay, "--data", (dir_ / "data").string(), "--keys", (dir_ / "keys").string()};
  setup.time_limit = 30s;

  const ChildResult result = run_child(setup);

  ASSERT_FALSE(result.timed_out) << describe(result);
  ASSERT_EQ(result.exit_status, 0) << describe(result);
  const std::size_t length = static_cast<unsigned char>(bytes[5]) | static_cast<unsigned char>(bytes[6]) << 8;
  const std::size_t shown = std::min<std::size_t>(length, 4000);
  bool seen = false;
  for (const nlohmann::json& event : events_of(result.out)) {
    if (event.value("event", "") != "picture") continue;
    seen = true;
    // Each cell's character and attribute as the file's data bytes give them.
    for (std::size_t i = 0; i < shown; ++i) {
      const std::string& row = event[i % 2 == 0 ? "chars" : "attrs"][i / 160].get_ref<const std::string&>();
      const std::string hex = row.substr((i % 160) / 2 * 2, 2);
      ASSERT_EQ(std::stoi(hex, nullptr, 16), static_cast<unsigned char>(bytes[7 + i])) << "data byte " << i;
    }
  }
  EXPECT_TRUE(seen) << describe(result);
}

TEST_F(Surroundings, TheReplayWithStandardOutputAClosedPipeStops) {
  write_file(dir_ / "keys", "\n\n\nwalk\ngun\n");
  ChildSetup setup;
  setup.arguments = {kReplay, "--keys", (dir_ / "keys").string()};
  setup.output = Output::ClosedPipe;
  setup.time_limit = 30s;

  const ChildResult result = run_child(setup);

  // Ended by SIGPIPE, as a command-line tool in a pipeline is, or by its own
  // failure status; never a success and never a hang.
  ASSERT_FALSE(result.timed_out) << describe(result);
  EXPECT_TRUE(result.signal == SIGPIPE || result.exit_status != 0) << describe(result);
}

}  // namespace
}  // namespace drovak::surroundings
