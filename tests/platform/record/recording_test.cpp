#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/record/game_record.h"
#include "platform/record/game_recording.h"
#include "platform/record/record_file.h"
#include "platform/record/recording_clock.h"
#include "platform/record/recording_keyboard.h"
#include "platform/record/check_recording_trace.h"
#include "platform/record/screen_check.h"
#include "tests/support/fake_platform.h"
#include "tests/support/temp_dir.h"

namespace drovak {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Keys typed ahead wait in a buffer until read; a flush throws them away.
class TypeAheadKeyboard final : public Keyboard {
 public:
  std::optional<Key> read_key() override {
    if (typed.empty()) return std::nullopt;
    const Key key = typed.front();
    typed.pop_front();
    return key;
  }
  void discard_typed() override { typed.clear(); }
  bool is_console() const override { return console; }

  void type(std::string_view text) {
    for (const char c : text) {
      typed.push_back(c == '\n' ? Key::named(KeyName::Enter) : Key::character(static_cast<std::uint8_t>(c)));
    }
  }
  std::deque<Key> typed;
  bool console = true;
};

constexpr std::string_view kHeader = "drovak record 2\ngame 9.8.7\n";

// A steady clock that moves only when the test says.
struct ManualTime {
  RecordingKeyboard::TimePoint now{};
  RecordingKeyboard::Now source() {
    return [this] { return now; };
  }
};

TEST(RecordingKeyboard, WritesEachKeyAsItIsReadWithTheTimeSinceTheKeyBeforeAndNoneThrownAwayUnread) {
  RecordText out;
  RecordWriter record(out, "9.8.7");
  TypeAheadKeyboard typed;
  ManualTime time;
  RecordingKeyboard keyboard(typed, record, time.source());

  typed.type("ab");
  time.now += std::chrono::milliseconds(1250);  // since the game started
  EXPECT_EQ(keyboard.read_key(), Key::character('a'));
  EXPECT_EQ(out.text(), std::string(kHeader) + "key 1250 a\n");  // written as soon as it is read
  keyboard.discard_typed();                                      // the fatal report's flush: 'b' is never read
  EXPECT_TRUE(typed.typed.empty());
  typed.type("c\n");
  time.now += std::chrono::microseconds(80'900);  // whole milliseconds, cut down
  EXPECT_EQ(keyboard.read_key(), Key::character('c'));
  EXPECT_EQ(keyboard.read_key(), Key::named(KeyName::Enter));  // typed ahead: read at once
  time.now += std::chrono::hours(30);
  EXPECT_EQ(keyboard.read_key(), std::nullopt);  // the end of input is no key
  EXPECT_EQ(out.text(), std::string(kHeader) + "key 1250 a\nkey 80 c\nkey 0 {Enter}\n");

  typed.type("x");
  EXPECT_EQ(keyboard.read_key(), Key::character('x'));  // a player away for longer than a day
  EXPECT_TRUE(out.text().ends_with("key 86400000 x\n")) << out.text();

  typed.console = false;
  EXPECT_FALSE(keyboard.is_console());  // redirected input stays redirected input
}

TEST(CheckRecordingTrace, WritesTheScreenCheckAsTheGameReachesEachWaitAndTellsTheTraceItWraps) {
  RecordText out;
  RecordWriter record(out, "9.8.7");
  testing::EventListTrace told;
  CheckRecordingTrace trace(told, record);
  CellGrid cells{};
  const ScreenView first{cells, 1, 1, CursorShape::Underline};
  trace.input_started(InputKind::Line, first);
  const std::uint32_t first_check = screen_check(first);
  cells[0].code = 'A';
  const ScreenView second{cells, 1, 2, CursorShape::Underline};
  trace.bell();
  trace.input_started(InputKind::Key, second);
  EXPECT_EQ(out.text(), std::string(kHeader) + "check 1 " + screen_check_text(first_check) + "\ncheck 2 " +
                            screen_check_text(screen_check(second)) + "\n");
  EXPECT_EQ(told.names(), (std::vector<std::string>{"line", "bell", "key"}));
}

TEST(RecordingClock, WritesTheTickByteAndEachTimeOfDayInTheOrderReadAmongTheKeys) {
  RecordText out;
  RecordWriter record(out, "9.8.7");
  testing::FakeClock real;
  real.tick = 201;
  real.time = TimeOfDay{23, 59, 58, 4};
  RecordingClock clock(real, record);
  TypeAheadKeyboard typed;
  ManualTime time;
  RecordingKeyboard keyboard(typed, record, time.source());

  typed.type("\nn");
  EXPECT_EQ(keyboard.read_key(), Key::named(KeyName::Enter));
  EXPECT_EQ(clock.tick_byte(), 201);
  EXPECT_EQ(keyboard.read_key(), Key::character('n'));
  clock.wait(std::chrono::milliseconds(250));
  EXPECT_EQ(clock.time_of_day().second, 58);
  real.time.second = 59;
  EXPECT_EQ(clock.time_of_day().second, 59);

  EXPECT_EQ(real.waits, std::vector<std::chrono::microseconds>{std::chrono::milliseconds(250)});
  EXPECT_EQ(out.text(), std::string(kHeader) +
                            "key 0 {Enter}\n"
                            "seed 201\n"
                            "key 0 n\n"
                            "time 23:59:58.04\n"
                            "time 23:59:59.04\n");
}

TEST(RecordFile, EachPieceIsOnDiskAsSoonAsItIsWritten) {
  const testing::TempDir dir;
  const auto path = dir.path() / "game.rec";
  auto opened = RecordFile::open(path.string(), false);
  ASSERT_TRUE(opened.file) << opened.error;
  RecordWriter record(*opened.file, "9.8.7");
  EXPECT_EQ(testing::read_text(path), kHeader);
  record.key(Key::character('w'), std::chrono::milliseconds(5));
  // The game may be killed now: what it read is already in the file.
  EXPECT_EQ(testing::read_text(path), std::string(kHeader) + "key 5 w\n");
  EXPECT_FALSE(opened.file->failure().has_value());
}

TEST(RecordFile, AnExistingFileIsKeptUnlessOverwritingIsAskedFor) {
  const testing::TempDir dir;
  const auto path = dir.write_text("game.rec", "an earlier game\n");
  const auto refused = RecordFile::open(path.string(), false);
  EXPECT_FALSE(refused.file);
  EXPECT_EQ(refused.error, "the record file '" + path.string() + "' exists already; --overwrite replaces it");
  EXPECT_EQ(testing::read_text(path), "an earlier game\n");

  auto replaced = RecordFile::open(path.string(), true);
  ASSERT_TRUE(replaced.file) << replaced.error;
  replaced.file->write("new");
  replaced.file->abandon();  // a file replaced is not removed: it held a game before
  replaced.file.reset();
  EXPECT_EQ(testing::read_text(path), "new");
}

TEST(RecordFile, AFileMadeForAGameThatNeverStartedIsRemoved) {
  const testing::TempDir dir;
  const auto path = dir.path() / "game.rec";
  auto opened = RecordFile::open(path.string(), false);
  ASSERT_TRUE(opened.file);
  opened.file->abandon();
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(RecordFile, AFileThatCannotBeWrittenIsRefusedInOneLine) {
  const testing::TempDir dir;
  const auto fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  struct Case {
    std::string path;
    bool overwrite;
    std::string reason;
  };
  const std::vector<Case> cases = {
      {(dir.path() / "no such directory" / "game.rec").string(), false, "No such file or directory"},
      {fifo.string(), true, "No such device or address"},  // no reader: refused, not waited for
      {"", false, "No such file or directory"},
  };
  for (const Case& c : cases) {
    const auto opened = RecordFile::open(c.path, c.overwrite);
    EXPECT_FALSE(opened.file) << c.path;
    EXPECT_THAT(opened.error, StartsWith("cannot write the record file '" + c.path + "': ")) << c.path;
    EXPECT_THAT(opened.error, HasSubstr(c.reason)) << c.path;
    EXPECT_EQ(opened.error.find('\n'), std::string::npos) << c.path;
  }
}

// With --overwrite only a regular file is replaced (and a pipe written to):
// a link would have its target replaced, or a dangling one its target made;
// a device or a directory is refused without being opened for writing.
// Without --overwrite the refusal is the same, not a hint that --overwrite
// would replace it.
TEST(RecordFile, OverwritingReplacesARegularFileOnly) {
  const testing::TempDir dir;
  const auto target = dir.write_text("target", "an earlier game\n");
  const auto link = dir.path() / "link";
  const auto dangling = dir.path() / "dangling";
  const auto to_directory = dir.path() / "to-directory";
  const auto nowhere = dir.path() / "nowhere";
  std::filesystem::create_symlink(target, link);
  std::filesystem::create_symlink(nowhere, dangling);
  std::filesystem::create_directory(dir.path() / "room");
  std::filesystem::create_directory_symlink(dir.path() / "room", to_directory);
  const std::string only = "; --overwrite replaces only a regular file";
  const std::pair<std::string, std::string> cases[] = {
      {link.string(), "it is a symbolic link" + only},
      {dangling.string(), "it is a symbolic link" + only},
      {to_directory.string(), "it is a symbolic link" + only},
      {"/dev/null", "it is a device" + only},
      {"/dev/full", "it is a device" + only},
      {(dir.path() / "room").string(), "it is a directory" + only},
  };
  for (const auto& [path, reason] : cases) {
    for (const bool overwrite : {true, false}) {
      const auto opened = RecordFile::open(path, overwrite);
      EXPECT_FALSE(opened.file) << path << " overwrite " << overwrite;
      EXPECT_EQ(opened.error, "cannot write the record file '" + path + "': " + reason) << overwrite;
    }
  }
  EXPECT_EQ(testing::read_text(target), "an earlier game\n");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(nowhere)));
  EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "room"));
}

// The game's own terminal, named as /dev/tty or by its path: each key of the
// record would be drawn over the game's screen.
TEST(RecordFile, ATerminalIsRefusedAndGivenNothing) {
  const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(master, 0);
  ASSERT_EQ(::grantpt(master), 0);
  ASSERT_EQ(::unlockpt(master), 0);
  const std::string terminal = ::ptsname(master);
  // Held open so that the master reports only bytes written, not a hang-up.
  const int held = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  for (const bool overwrite : {true, false}) {
    const auto opened = RecordFile::open(terminal, overwrite);
    EXPECT_FALSE(opened.file);
    EXPECT_EQ(opened.error, "cannot write the record file '" + terminal +
                                "': it is a device; --overwrite replaces only a regular file")
        << overwrite;
  }
  pollfd written{master, POLLIN, 0};
  EXPECT_EQ(::poll(&written, 1, 0), 0) << "the terminal was written to";
  ::close(held);
  ::close(master);
}

// A limit on the size of the files this process writes (ulimit -f), with
// SIGXFSZ ignored as the game ignores it: a write past it fails with EFBIG,
// as one on a full disk fails with ENOSPC.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &saved_);
    rlimit limit = saved_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    saved_action_ = std::signal(SIGXFSZ, SIG_IGN);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, saved_action_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit saved_{};
  void (*saved_action_)(int) = SIG_DFL;
};

TEST(RecordFile, AFailedWriteIsKeptAndNothingIsWrittenAfterIt) {
  const testing::TempDir dir;
  const auto path = dir.path() / "game.rec";
  auto opened = RecordFile::open(path.string(), false);
  ASSERT_TRUE(opened.file) << opened.error;
  {
    const FileSizeLimit limit(20);
    opened.file->write("drovak record 1\n");
    EXPECT_FALSE(opened.file->failure().has_value());
    opened.file->write("keys walk");
    ASSERT_TRUE(opened.file->failure().has_value());
    EXPECT_EQ(*opened.file->failure(), "File too large");
  }
  opened.file->write("keys x");
  EXPECT_EQ(*opened.file->failure(), "File too large");
  EXPECT_THAT(testing::read_text(path), StartsWith("drovak record 1\n"));
  EXPECT_EQ(testing::read_text(path).find('x'), std::string::npos);
}

// A write that stops part way (the size limit reached inside "{Enter}") is
// taken back: the file ends with the last whole line, and reads whole.
TEST(RecordFile, APieceWrittenInPartIsTakenBack) {
  const testing::TempDir dir;
  const auto path = dir.path() / "game.rec";
  auto opened = RecordFile::open(path.string(), false);
  ASSERT_TRUE(opened.file) << opened.error;
  {
    // The first line, the game's, six keys (75 bytes), and "{Enter}" cut.
    const FileSizeLimit limit(80);
    RecordWriter record(*opened.file, "9.8.7");
    for (const char c : std::string("status")) {
      record.key(Key::character(static_cast<std::uint8_t>(c)), std::chrono::milliseconds(5));
    }
    EXPECT_FALSE(opened.file->failure().has_value());
    record.key(Key::named(KeyName::Enter), std::chrono::milliseconds(5));
    ASSERT_TRUE(opened.file->failure().has_value());
    EXPECT_EQ(*opened.file->failure(), "File too large");
  }
  const std::string text = testing::read_text(path);
  EXPECT_EQ(text, std::string(kHeader) + "key 5 s\nkey 5 t\nkey 5 a\nkey 5 t\nkey 5 u\nkey 5 s\n");
  const ParsedRecord parsed = parse_record(text);
  EXPECT_FALSE(parsed.error.has_value());
  EXPECT_FALSE(parsed.cut_line.has_value());
  EXPECT_EQ(parsed.record.keys.size(), 6u);
}

TEST(GameRecording, StartsWithTheFirstLineAndSaysWhenTheRecordStopsShort) {
  const testing::TempDir dir;
  const auto path = dir.path() / "game.rec";
  auto started = GameRecording::start(path.string(), false, "9.8.7");
  ASSERT_TRUE(started.recording) << started.error;
  started.recording->writer().key(Key::named(KeyName::Enter), std::chrono::milliseconds(700));
  EXPECT_EQ(started.recording->finish(), std::nullopt);
  EXPECT_EQ(testing::read_text(path), std::string(kHeader) + "key 700 {Enter}\n");

  // A file that takes no byte (ulimit -f 0) is refused at the start, not
  // found out at the end, and not left behind.
  const auto none = dir.path() / "none.rec";
  const FileSizeLimit limit(0);
  const auto empty = GameRecording::start(none.string(), false, "9.8.7");
  EXPECT_FALSE(empty.recording);
  EXPECT_EQ(empty.error, "cannot write the record file '" + none.string() + "': File too large");
  EXPECT_FALSE(std::filesystem::exists(none));
}

}  // namespace
}  // namespace drovak
