// The drovak-replay program as other tools see it: its exit status, its one
// line of complaint, and the shape of every event it prints.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cp437.h"
#include "platform/headless/key_notation.h"
#include "platform/utf8.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"
#include "programs/replay/replay.h"

// Starts the built replay program as a child process with chosen arguments and keys, then checks
// its exit status, standard output and standard error. The usual path is replay() to run it,
// events_of() to turn its output into JSON values and expect_event_shapes() to check them, with
// expect_snapshot() for the kinds that carry a screen. Three tests go another way: one closes
// standard input through run_child(), one spawns the program by hand to control its pipe and
// signals, and one calls run_replay() in this process with a stream that fails. The tests share
// only the two path constants, and the files they write go into a TempDir of their own.
extern char** environ;

namespace drovak {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::TempDir;
using Json = nlohmann::json;

// The macro has to hold a path that can be started as it stands: one test hands it to posix_spawn,
// which, unlike posix_spawnp, does not search PATH.
const std::string kReplay = DROVAK_REPLAY_TOOL;
const std::string kPictures = DROVAK_BUILT_PICTURES;

// The program's path goes in as the first word, so callers list only what follows it, and the keys
// reach the child as its standard input. The start is checked with EXPECT because an ASSERT cannot
// be used in a function that returns a value; after a failed start the caller's own checks still
// run.
test::ChildResult replay(const std::vector<std::string>& arguments, const std::string& keys = "") {
  std::vector<std::string> command = {kReplay};
  command.insert(command.end(), arguments.begin(), arguments.end());
  test::ChildResult result = test::run(command, keys);
  EXPECT_TRUE(result.started) << "cannot start " << kReplay;
  return result;
}

std::vector<Json> events_of(const std::string& out) {
  std::vector<Json> events;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // With exceptions turned off a bad line parses to a discarded value instead of throwing. It is
    // still added, so the events stay one for one with the lines, and the is_object check in
    // expect_event_shapes stops at it.
    Json event = Json::parse(line, nullptr, false);
    EXPECT_FALSE(event.is_discarded()) << "not a JSON line: " << line.substr(0, 120);
    events.push_back(std::move(event));
  }
  return events;
}

// The characters of a UTF-8 text; a malformed byte reads as U+FFFD, which no
// code shows.
std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  while (!text.empty()) {
    const auto decoded = utf8::decode_front(text);
    out += decoded ? decoded->character : U'\uFFFD';
    // A malformed byte is skipped alone, so decoding picks up again at the very next byte and the
    // loop still moves forward.
    text.remove_prefix(decoded ? decoded->length : 1);
  }
  return out;
}

// The screen rows of an event, joined, for looking up what it shows.
std::string screen_of(const Json& event) {
  // The event must have a text member, since looking up a missing name in a const JSON object is
  // not checked. The newline after each row keeps a search from matching across two rows.
  std::string screen;
  for (const Json& row : event["text"]) screen += row.get<std::string>() + "\n";
  return screen;
}

// An empty string passes, so the caller has to check the length as well.
bool is_lower_hex(const std::string& s) { return s.find_first_not_of("0123456789abcdef") == std::string::npos; }

// The four snapshot members, and that the text rows show the codes.
void expect_snapshot(const Json& e) {
  // A failed ASSERT here leaves only this function; the caller goes on with its next event.
  ASSERT_TRUE(e["cursor"].is_array()) << e["event"];
  ASSERT_EQ(e["cursor"].size(), 2u);
  EXPECT_GE(e["cursor"][0].get<int>(), 1);
  EXPECT_LE(e["cursor"][0].get<int>(), 25);
  EXPECT_GE(e["cursor"][1].get<int>(), 1);
  // Rows and columns count from 1. The column may be 81, one past the 80 on the screen, while the
  // row may not pass 25.
  EXPECT_LE(e["cursor"][1].get<int>(), 81);
  for (const char* layer : {"chars", "attrs", "text"}) {
    ASSERT_TRUE(e[layer].is_array()) << layer;
    ASSERT_EQ(e[layer].size(), 25u) << layer;
  }
  for (std::size_t row = 0; row < 25; ++row) {
    const std::string chars = e["chars"][row];
    const std::string attrs = e["attrs"][row];
    // The layers hold two hex digits for each of the 80 cells, hence 160. These lengths are
    // asserted, not just expected, because the loop below cuts the strings by column.
    ASSERT_EQ(chars.size(), 160u);
    ASSERT_EQ(attrs.size(), 160u);
    EXPECT_TRUE(is_lower_hex(chars)) << chars;
    EXPECT_TRUE(is_lower_hex(attrs)) << attrs;
    const std::u32string text = decode_utf8(e["text"][row].get<std::string>());
    // Counted in decoded characters, not bytes: a character outside ASCII takes several bytes in
    // UTF-8 but still fills one column. The loop below indexes up to 79, so a shorter row must
    // stop here.
    ASSERT_EQ(text.size(), 80u) << e["text"][row];
    for (std::size_t column = 0; column < 80; ++column) {
      // Column 0 takes digits 0 and 1, column 79 takes digits 158 and 159. A cell of "41" gives
      // code 0x41, so the text must show A in that column.
      const auto code = static_cast<std::uint8_t>(std::stoi(chars.substr(2 * column, 2), nullptr, 16));
      // Code 0 is the one exception to the code page table: its cell must read as a plain space.
      EXPECT_EQ(text[column], code == 0 ? U' ' : cp437_to_unicode(code))
          << "row " << row + 1 << " column " << column + 1;
    }
  }
}

// Every event has the members its kind promises, of the right types.
void expect_event_shapes(const std::vector<Json>& events) {
  // Counts the wait events alone: the first must carry seq 1, the next 2, whatever other events
  // stand between them.
  int seq = 0;
  for (const Json& e : events) {
    ASSERT_TRUE(e.is_object());
    ASSERT_TRUE(e["event"].is_string());
    const std::string kind = e["event"];
    if (kind == "wait") {
      // A missing input member reads as the empty string, which is not in the set, so it fails the
      // same way as a wrong one.
      EXPECT_THAT(std::set<std::string>({"line", "answer", "key"}),
                  ::testing::Contains(e.value("input", std::string())));
      EXPECT_EQ(e["seq"], ++seq);
      expect_snapshot(e);
    } else if (kind == "beep") {
      // Size 1 means that the event name is the only member: a beep carries no snapshot.
      EXPECT_EQ(e.size(), 1u) << e.dump();
    } else if (kind == "picture") {
      EXPECT_TRUE(e["file"].is_string());
      expect_snapshot(e);
    } else if (kind == "music") {
      EXPECT_TRUE(e["text"].is_string());
      EXPECT_TRUE(e["mode"] == "foreground" || e["mode"] == "background");
      for (const Json& entry : e["entries"]) {
        EXPECT_TRUE(entry["ticks"].is_number_unsigned());
        // Compares two truths, so it fails both for a note without a frequency and for a gap that
        // has one.
        EXPECT_EQ(entry.contains("hz"), entry["kind"] == "note") << entry.dump();
      }
    } else if (kind == "pause") {
      EXPECT_TRUE(e["steps"].is_number_integer());
      expect_snapshot(e);
    } else if (kind == "end") {
      EXPECT_TRUE(e["status"] == 0 || e["status"] == 1);
      expect_snapshot(e);
    } else if (kind == "eof") {
      expect_snapshot(e);
    } else {
      // The error event that the music command prints lands here too, so this check suits the
      // output of a game and not that of a music run which meets a bad text.
      ADD_FAILURE() << "unknown event " << kind;
    }
  }
  // Has to stop an empty stream, because back() on an empty vector is undefined.
  ASSERT_FALSE(events.empty());
  const std::string last = events.back()["event"];
  EXPECT_TRUE(last == "end" || last == "eof") << "the stream ends with " << last;
}

// Repeated kinds collapse into one, so the result tells whether a kind occurred but not how often
// or in what order.
std::set<std::string> kinds_of(const std::vector<Json>& events) {
  std::set<std::string> kinds;
  for (const Json& e : events) kinds.insert(e["event"].get<std::string>());
  return kinds;
}

TEST(ReplayTool, BadArgumentsGiveOneLineAndStatus2BeforeAnythingRuns) {
  const TempDir dir;
  const std::string bad_keys = dir.write_text("bad.keys", "walk\n{Walk}\n");
  const std::vector<std::vector<std::string>> cases = {
      {"--bogus"},
      {"--seed", "256"},
      {"--seed", "-1"},
      {"--seed"},
      {"--time", "12:00"},
      {"--time", "24:00:00.00"},
      {"--keys", (dir.path() / "missing.keys").string()},
      {"--keys", dir.path().string()},  // a directory
      {"--keys", bad_keys},
      {"--keys", "/dev/zero"},  // endless
      {"--keys", (dir.path() / "two\nlines").string()},
      {"stray"},
      {"music"},
      {"--seed", "1", "--seed", "2"},
      {"--keys", "a", "--keys", "b"},
      {"--data", (dir.path() / "no such directory").string()},
      {"--data", bad_keys},  // a file, not a directory
      {"music", "C", "--seed", "1"},
      {"--from", (dir.path() / "missing.rec").string()},
      {"--from", bad_keys},  // not a record
      {"--from", bad_keys, "--seed", "1"},
  };
  for (const auto& arguments : cases) {
    // Good keys are supplied in all cases, so a run that overlooked the bad argument would have
    // something to play and would show it in its output.
    const test::ChildResult result = replay(arguments, "walk\n");
    const std::string shown = ::testing::PrintToString(arguments);
    EXPECT_EQ(result.exit_status, 2) << shown;
    EXPECT_EQ(result.out, "") << shown;
    EXPECT_THAT(result.err, StartsWith("drovak-replay: ")) << shown;
    // The next check needs this one. For an empty text find() gives npos, and size() - 1 wraps
    // round to that same value, so no message at all would pass as one line.
    ASSERT_FALSE(result.err.empty()) << shown;
    // The first newline must be the last character, which proves exactly one line. The case with a
    // newline inside its file name depends on this: printed raw, the name would split the message
    // in two.
    EXPECT_EQ(result.err.find('\n'), result.err.size() - 1) << shown << result.err;
  }
}

TEST(ReplayTool, HelpAndVersionGoToStandardOutputWithStatus0) {
  const test::ChildResult help = replay({"--help"});
  EXPECT_EQ(help.exit_status, 0);
  EXPECT_EQ(help.err, "");
  EXPECT_THAT(help.out, StartsWith("usage: drovak-replay [--seed N]"));
  for (const char* part :
       {"--time HH:MM:SS.CC", "--data DIR", "--keys FILE", "music TEXT...", "{CtrlEnd}", "drovak-replay.6.gz.\n"}) {
    EXPECT_THAT(help.out, HasSubstr(part));
  }
  const test::ChildResult version = replay({"--version"});
  EXPECT_EQ(version.exit_status, 0);
  EXPECT_EQ(version.err, "");
  // The macro must be a string literal, as it is joined to its neighbours when compiled. The whole
  // output is compared, so nothing may follow the version line.
  EXPECT_EQ(version.out, "drovak-replay " DROVAK_PROJECT_VERSION "\n");
}

TEST(ReplayTool, AMissingDataDirectoryIsRefusedBeforeAnyKeyIsRead) {
  // Both paths are missing, so the message shows which was looked at first: it has to name the
  // directory and not the keys file.
  const test::ChildResult result = replay({"--data", "/no/such/directory", "--keys", "/no/such/keys"});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err,
            "drovak-replay: cannot look up the pictures in --data '/no/such/directory': No such file or directory\n");
}

// The tool writing into a pipe whose reader goes away after the first bytes,
// as `drovak-replay | head -c 100` does. SIGPIPE is as a shell leaves it.
TEST(ReplayTool, AReaderThatGoesAwayEndsWithStatus1NotADeathBySigpipe) {
  const TempDir dir;
  // The game must print more than a pipe can hold. With less, the program could write everything
  // and end with status 0 before the reader closes, and the failing write would never happen.
  const std::string keys = dir.write_text("game.keys", "\nn\nwalk\ngun\nstatus\nend\n\n");
  const std::string err_file = (dir.path() / "err").string();
  int out[2];
  ASSERT_EQ(::pipe(out), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child must not keep a copy of the read end. While any copy is open the pipe still has a
  // reader, and the child's write would block when the pipe is full instead of failing.
  posix_spawn_file_actions_addclose(&actions, out[0]);
  // Standard error goes to a file, so it can be read after the child has ended without a second
  // pipe to drain meanwhile.
  posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  // An ignored signal stays ignored across exec, so if the test runner ignores SIGPIPE the child
  // would too, and the test would pass without the program doing anything about it.
  posix_spawnattr_setsigdefault(&attributes, &pipe_signal);
  sigset_t none;
  sigemptyset(&none);
  // A blocked signal is inherited as well; the empty mask lets SIGPIPE be delivered in the child.
  posix_spawnattr_setsigmask(&attributes, &none);
  // The two sets above take effect only when their flags are set here.
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
  const std::vector<std::string> words = {kReplay, "--seed", "3", "--data", kPictures, "--keys", keys};
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must therefore stay alive and unchanged
  // until the spawn returns. The cast is there because posix_spawn takes pointers to non-const
  // characters.
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, kReplay.c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  ::close(out[1]);
  // Checked only after the actions, the attributes and the write end are released. posix_spawn
  // returns its error number directly and does not set errno for it.
  ASSERT_EQ(spawned, 0);
  char first[100];
  // Waits until the child has written something, so the reader goes away in the middle of the
  // output and not before it. As this process has already closed its own write end, a child that
  // dies silently gives 0 here instead of a read that never returns.
  EXPECT_GT(::read(out[0], first, sizeof first), 0);
  ::close(out[0]);
  int status = 0;
  ASSERT_EQ(::waitpid(pid, &status, 0), pid);
  // Must come before the next check, since WEXITSTATUS has a meaning only for a child that exited
  // by itself.
  ASSERT_FALSE(WIFSIGNALED(status)) << "ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(testing::read_text(err_file), "drovak-replay: cannot write the events to standard output\n");
}

TEST(ReplayTool, ARecordPlaysAsItsSeedTimeAndKeysGivenAsOptions) {
  const TempDir dir;
  const std::string record = dir.write_text("game.rec",
                                            "drovak record 1\n"
                                            "keys {Enter}\n"
                                            "seed 42\n"
                                            "keys n{Enter}\n"
                                            "keys wakl{Left}{Bksp}{End}k{Enter}\n"
                                            "keys end{Enter}\n"
                                            "time 09:05:33.50\n"
                                            "keys {Enter}\n");
  const test::ChildResult from = replay({"--from", record, "--data", kPictures});
  EXPECT_EQ(from.exit_status, 0);
  EXPECT_EQ(from.err, "");
  // The same game by the other route: a newline stands for {Enter}, and the time comes up front
  // instead of just before the last key. The mistyped word is mended on the way: in wakl, Left
  // steps back over the l, Bksp removes the k, and k after End makes walk.
  const test::ChildResult given =
      replay({"--seed", "42", "--time", "09:05:33.50", "--data", kPictures}, "\nn\nwakl{Left}{Bksp}{End}k\nend\n\n");
  // Two empty outputs would be equal, so the comparison means something only once one of them is
  // known to hold events.
  ASSERT_FALSE(given.out.empty());
  EXPECT_TRUE(from.out == given.out) << "the record plays another game than its seed, time and keys";
  const std::vector<Json> events = events_of(from.out);
  ASSERT_FALSE(events.empty());
  // Index 1 is the second row of the screen, as the text array counts from 0.
  EXPECT_THAT(std::string(events.back()["text"][1]), HasSubstr("The time is now 09:05:34."));
}

// A keys file is read as the game goes, but a malformed key anywhere in it,
// the last line's included, is still refused before anything runs; a line
// without its end, or ending in CR LF, types as it did read whole.
TEST(ReplayTool, AKeysFileIsReadThroughBeforeTheGameAndAsItGoes) {
  const TempDir dir;
  // The bad name stands on the seventh and last line, which has no line end; go fills columns 1
  // and 2, so its brace is at column 3. Six good lines come first, so a reader that checked only
  // as it played would already have printed events.
  const std::string late = dir.write_text("late.keys", "\nn\nwalk\nstatus\nend\n\ngo{Walk}");
  const test::ChildResult refused = replay({"--keys", late});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "drovak-replay: " + late + ":7:3: unknown key name {Walk}\n");

  const std::string typed = "\nn\nwalk\nstat{Left}{Bksp}{End}us\r\nend\n\nq";
  const std::string file = dir.write_text("game.keys", typed);
  const test::ChildResult from_file = replay({"--seed", "9", "--keys", file, "--data", kPictures});
  const test::ChildResult from_stdin = replay({"--seed", "9", "--data", kPictures}, typed);
  EXPECT_EQ(from_file.exit_status, 0) << test::describe(from_file);
  ASSERT_FALSE(from_stdin.out.empty());
  EXPECT_TRUE(from_file.out == from_stdin.out) << "the file is read otherwise than the same keys read whole";
}

// A keys file or a record that is one endless line (a sparse file, as large
// as any disk) is refused once it runs past the bound, without the whole of it
// being read into memory first; the line names which of the two it was.
TEST(ReplayTool, AnEndlessKeysFileOrRecordIsRefusedAtItsBound) {
  const TempDir dir;
  struct Case {
    const char* option;
    const char* name;
    // The % stands for the path, known only once the directory exists, and is replaced in the loop
    // below.
    std::string refusal;
  };
  const Case cases[] = {
      {"--keys", "endless.keys", "cannot read keys file '%': a line of more than 64 MiB"},
      {"--from", "endless.rec", "cannot read record '%': a line of more than 64 MiB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const std::string file = (dir.path() / c.name).string();
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    // The size is 16 GiB, far past the 64 MiB bound, yet takes almost no disk space. It reads as
    // zero bytes with no newline among them, so it is one line. The shift is done in off_t because
    // 16 << 30 does not fit in an int of 32 bits.
    const bool sized = ::ftruncate(fd, off_t{16} << 30) == 0;
    ::close(fd);
    // Skipping returns from the whole test, so the descriptor is closed before this point.
    if (!sized) GTEST_SKIP() << "this file system holds no sparse file of 16 GiB";
    std::string refusal = c.refusal;
    refusal.replace(refusal.find('%'), 1, file);
    const test::ChildResult result = replay({c.option, file});
    EXPECT_EQ(result.exit_status, 2) << test::describe(result);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "drovak-replay: " + refusal + "\n");
  }
}

// A record that a full disk cut inside its last line replays up to the line
// before, and says so; the same line with lines after it is an error.
TEST(ReplayTool, ARecordCutInsideItsLastLineReplaysUpToTheLineBefore) {
  const TempDir dir;
  const std::string whole = "drovak record 1\nkeys {Enter}\nseed 42\nkeys n{Enter}\nkeys walk{Enter}\n";
  const std::string record = dir.write_text("game.rec", whole);
  const std::string cut = dir.write_text("cut.rec", whole + "keys status{Ente");
  const test::ChildResult from_whole = replay({"--from", record, "--data", kPictures});
  const test::ChildResult from_cut = replay({"--from", cut, "--data", kPictures});
  EXPECT_EQ(from_cut.exit_status, 0) << test::describe(from_cut);
  EXPECT_EQ(from_cut.err, "drovak-replay: " + cut +
                              ":6: the record is cut short inside its last line, which is left out; replayed up "
                              "to line 5\n");
  ASSERT_FALSE(from_whole.out.empty());
  EXPECT_TRUE(from_cut.out == from_whole.out) << "the cut record does not replay the lines before its cut";

  // Here the broken name is followed by a line end and another line, so it cannot be a cut. Its
  // brace is at column 12: five characters for the word keys and its space, then six for status.
  const std::string inside = dir.write_text("inside.rec", whole + "keys status{Ente\nkeys end{Enter}\n");
  const test::ChildResult refused = replay({"--from", inside});
  EXPECT_EQ(refused.exit_status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(refused.err, "drovak-replay: " + inside + ":6:12: unclosed key name (write {{ for the character {)\n");
}

TEST(ReplayTool, AMalformedRecordIsRefusedWithTheFileLineAndReason) {
  const TempDir dir;
  const std::string record = dir.write_text("game.rec", "drovak record 1\nkeys {Enter}\nkeys go{Walk}\nseed 1\n");
  const test::ChildResult result = replay({"--from", record});
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
  // Columns in a record count from the start of its line, the leading word included, so the brace
  // after go is at 8. The same text in a keys file has it at 3.
  EXPECT_EQ(result.err, "drovak-replay: " + record + ":3:8: unknown key name {Walk}\n");
  const std::string old = dir.write_text("old.rec", "drovak record 0\n");
  EXPECT_EQ(replay({"--from", old}).err,
            "drovak-replay: " + old + ":1: a record of version '0': this version of drovak reads versions 1 and 2\n");
}

TEST(ReplayTool, MalformedKeysOnStandardInputAreRefusedWithTheirPlace) {
  const test::ChildResult result = replay({}, "walk\nrun{Foo\n");
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
  // The line ends before any closing brace, so the place given is that of the opening one, after
  // the three letters of run.
  EXPECT_EQ(result.err, "drovak-replay: standard input:2:4: unclosed key name (write {{ for the character {)\n");
}

TEST(ReplayTool, AClosedStandardInputIsRefusedNotACrash) {
  // replay() can only supply text as input, so the closed descriptor is asked for through the
  // setup. The dash names standard input outright.
  test::ChildSetup setup;
  setup.arguments = {kReplay, "--keys", "-"};
  setup.input = test::Input::Closed;
  const test::ChildResult result = test::run_child(setup);
  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.exit_status, 2);
  EXPECT_EQ(result.out, "");
  EXPECT_THAT(result.err, StartsWith("drovak-replay: cannot read the keys from standard input"));
}

TEST(ReplayTool, EveryEventHasItsMembersAndTheStreamIsOnlyJson) {
  // A bell in the line editor (Up has no meaning there), Return at the
  // banner, no instructions, quitting, and Return at the closing prompt: the
  // whole program, both pictures, both tunes and the pauses.
  const test::ChildResult result = replay({"--seed", "3", "--data", kPictures}, "{Up}\nn\nend\n\n");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  const std::vector<Json> events = events_of(result.out);
  expect_event_shapes(events);
  // No eof is looked for, because the keys last until the program ends by itself.
  for (const char* kind : {"wait", "beep", "picture", "music", "pause", "end"}) {
    EXPECT_TRUE(kinds_of(events).count(kind)) << "no " << kind << " event";
  }
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().value("event", ""), "end");
  EXPECT_EQ(events.back().value("status", -1), 0);
}

TEST(ReplayTool, WithoutDataTheUsualLookupFindsTheBuiltPictures) {
  // The single Return is all there is to read, so the run stops early, after the first picture and
  // before another is shown. The exact list below would also catch a picture shown twice.
  const std::vector<Json> events = events_of(replay({}, "\n").out);
  std::vector<std::string> pictures;
  for (const Json& e : events) {
    if (e.value("event", "") == "picture") pictures.push_back(e.value("file", ""));
  }
  EXPECT_EQ(pictures, std::vector<std::string>{"DROVAK!.SCR"});
}

TEST(ReplayTool, TheFarewellTellsTheTimeGiven) {
  const std::vector<Json> events =
      events_of(replay({"--time", "09:05:33.50", "--data", kPictures}, "\nn\nend\n\n").out);
  ASSERT_FALSE(events.empty());
  EXPECT_THAT(std::string(events.back()["text"][1]), HasSubstr("The time is now 09:05:34."));
}

TEST(ReplayTool, AMissingPictureEndsWithTheReportAndOneKeyPress) {
  // An empty directory is still a directory, so it passes the check on the arguments, and the
  // failure comes only when the game wants its picture.
  const TempDir empty;
  const std::vector<Json> events =
      events_of(replay({"--data", empty.path().string()}, "\nx\nmore keys that are never read\n").out);
  expect_event_shapes(events);
  // The two last events are looked at below: the wait for a key under the report, then the end. An
  // end in place of an eof shows that the program stopped with keys still left over.
  ASSERT_GE(events.size(), 3u);
  const Json& key_wait = events[events.size() - 2];
  EXPECT_EQ(key_wait.value("event", ""), "wait");
  EXPECT_EQ(key_wait.value("input", ""), "key");
  EXPECT_THAT(screen_of(key_wait), HasSubstr("File not found in line 0 of module DROVAK!  at address "));
  EXPECT_THAT(screen_of(key_wait), HasSubstr("Hit any key to return to system"));
  EXPECT_EQ(events.back().value("event", ""), "end");
  EXPECT_EQ(events.back().value("status", -1), 1);
  for (const Json& e : events) EXPECT_NE(e.value("event", ""), "picture");
}

TEST(ReplayTool, KeysRunningOutMidLineShowTheLineAsTypedSoFar) {
  struct Case {
    std::string keys;
    std::string shown;  // the line on the screen at the end of the keys
    int cursor_moved;   // the editing position, from the start of the line
  };
  // The cursor offsets follow the editing: walk leaves it 4 along and two Lefts bring it to 2,
  // while Home brings it to 0. Bksp after abc leaves it at 2, and the blank in the expected text
  // shows that the c was wiped from the screen.
  const std::vector<Case> cases = {
      {"wal", "wal", 3},
      {"walk{Left}{Left}", "walk", 2},
      {"ab{Home}", "ab", 0},
      {"abc{Bksp}", "ab ", 2},
  };
  for (const Case& c : cases) {
    const test::ChildResult result = replay({}, c.keys);
    EXPECT_EQ(result.exit_status, 0) << c.keys;
    const std::vector<Json> events = events_of(result.out);
    expect_event_shapes(events);
    ASSERT_GE(events.size(), 2u) << c.keys;
    // The last wait shows the screen before the line was typed, and the eof shows it when the keys
    // ran out, so comparing the two isolates what the keys did.
    const Json& wait = events[events.size() - 2];
    const Json& eof = events.back();
    EXPECT_EQ(wait.value("event", ""), "wait") << c.keys;
    EXPECT_EQ(eof.value("event", ""), "eof") << c.keys;
    const int row = wait["cursor"][0];
    const int column = wait["cursor"][1];
    const std::string before = wait["text"][row - 1];
    const std::string after = eof["text"][row - 1];
    // What stands left of the starting column must be unchanged. Columns count from 1, so a start
    // at column 3 leaves 2 characters before it. The substr calls count bytes, so they match
    // columns only while that part of the row is ASCII.
    EXPECT_EQ(after.substr(0, column - 1), before.substr(0, column - 1)) << c.keys;
    EXPECT_EQ(after.substr(column - 1, c.shown.size()), c.shown) << c.keys;
    EXPECT_EQ(eof["cursor"], Json::array({row, column + c.cursor_moved})) << c.keys;
  }
}

TEST(ReplayTool, NoKeysAtAllGiveTheWaitThenTheEof) {
  const std::vector<Json> events = events_of(replay({}, "").out);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2]["event"], "wait");
  EXPECT_EQ(events.back()["event"], "eof");
  // With nothing typed, the screen must not change between the wait and the eof.
  EXPECT_EQ(events.back()["text"], events[events.size() - 2]["text"]);
}

TEST(ReplayTool, TheSameSeedAndKeysGiveTheSameEventsFromAFileOrStandardInput) {
  const TempDir dir;
  const std::string keys = "\nn\nwalk\ngun\nstatus\n";
  const std::string file = dir.write_text("game.keys", keys);
  const std::string from_stdin = replay({"--seed", "42", "--keys", "-"}, keys).out;
  ASSERT_FALSE(from_stdin.empty());
  // Compared as booleans: a failure need not print megabytes of events.
  EXPECT_TRUE(replay({"--seed", "42", "--keys", file}).out == from_stdin);
  // The options in the other order must give the same game.
  EXPECT_TRUE(replay({"--keys", file, "--seed", "42"}).out == from_stdin);
  // A different seed must give a different game; without this the comparisons above would hold
  // even if the seed were ignored.
  EXPECT_FALSE(replay({"--seed", "43", "--keys", file}).out == from_stdin);
}

TEST(ReplayTool, Seed0StartsAtFullStrengthAndScores385OnTheFirstPass) {
  // Return at the banner, no instructions, then the status report.
  const std::vector<Json> events = events_of(replay({"--seed", "0", "--data", kPictures}, "\nn\nstatus\n").out);
  std::vector<std::string> line_waits;
  for (const Json& e : events) {
    // The kind is tested first because other events need not have an input member, which a const
    // lookup requires to be there.
    if (e["event"] == "wait" && e["input"] == "line") line_waits.push_back(screen_of(e));
  }
  ASSERT_GE(line_waits.size(), 2u);
  // The first line wait shows the strengths at the start, and the last comes after the status
  // report. The blank that ends the number is part of the pattern, so 385 does not match a longer
  // number such as 3850.
  EXPECT_THAT(line_waits.front(), HasSubstr("Strength = 150       Enemy strength = 0 "));
  EXPECT_THAT(line_waits.back(), HasSubstr("Score =  385 "));
  EXPECT_THAT(line_waits.back(), HasSubstr("Quadrant ( 1 )"));
}

TEST(ReplayTool, MusicCarriesTheSettingsOverAndStopsAtTheFirstBadText) {
  const test::ChildResult result = replay({"music", "T200 L8", "MB C", "O9", "C"});
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_EQ(result.err, "");
  const std::vector<Json> events = events_of(result.out);
  // Four texts follow the settings at most by one failure: the settings text gives an event
  // without entries, the note gives the second, the bad octave gives the third, and the final C is
  // never reached. The status is 0 all the same.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0], Json::parse(R"({"event":"music","text":"T200 L8","mode":"foreground","entries":[]})"));
  // An eighth at tempo 200: 60 units, a tone of 52 units (78 ticks) and a gap of 7 (10 ticks).
  EXPECT_EQ(events[1], Json::parse(R"({"event":"music","text":"MB C","mode":"background","entries":[
      {"kind":"note","ticks":78,"hz":1047},{"kind":"gap","ticks":10}]})"));
  EXPECT_EQ(events[2], Json::parse(R"({"event":"error","message":"Illegal function call","text":"O9"})"));
}

// A stream that refuses every byte, like a full disk.
class FullDisk final : public std::streambuf {
 protected:
  // Both ways into the buffer have to fail: blocks of text arrive through xsputn, and single
  // characters through overflow, since no buffer is ever set up. Taking 0 characters or returning
  // eof makes the stream mark itself as failed.
  std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
  int_type overflow(int_type) override { return traits_type::eof(); }
};

TEST(ReplayTool, EventsThatCannotBeWrittenAreAFailure) {
  FullDisk disk;
  std::ostream out(&disk);
  ReplayOptions options;
  options.data_dir = kPictures;
  // Called in this process so that the result can be compared with the named constant.
  EXPECT_EQ(run_replay(options, parse_key_notation("\nn\nend\n\n").keys, out), kEventsNotWritten);

  std::ostringstream fine;
  // The same keys and options with a stream that works must give 0, which shows that the failure
  // above came from the writing alone.
  EXPECT_EQ(run_replay(options, parse_key_notation("\nn\nend\n\n").keys, fine), 0);
  EXPECT_FALSE(fine.str().empty());
}

}  // namespace
}  // namespace drovak
