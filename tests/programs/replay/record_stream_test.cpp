// A record read from its file a line at a time: the lines as the record's
// reader is given them, whatever the reads cut, and a record that grows
// after it was read through (a game still writing it) replayed as it was.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/record/game_record.h"
#include "tests/support/filled_pipe.h"
#include "tests/support/temp_dir.h"
#include "programs/replay/record_stream.h"
#include "programs/replay/replay.h"

namespace drovak {
namespace {

using testing::TempDir;

struct SeenLine {
  std::string text;
  bool ended;
  bool last;
  bool operator==(const SeenLine&) const = default;
};

std::ostream& operator<<(std::ostream& out, const SeenLine& line) {
  return out << "{" << line.text.size() << " bytes '" << line.text.substr(0, 20) << "', ended " << line.ended
             << ", last " << line.last << "}";
}

std::vector<SeenLine> lines_of(const std::string& path, off_t end) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  EXPECT_GE(fd, 0);
  FileLines lines(fd, end);
  std::vector<SeenLine> seen;
  while (const auto line = lines.next()) seen.push_back({std::string(line->text), line->ended, line->last});
  EXPECT_EQ(lines.failure(), "");
  ::close(fd);
  return seen;
}

// Lines across the reads' edges (a read takes 64 KiB): a line end that is a
// read's last byte leaves open whether anything follows until the next read.
TEST(FileLines, GivesEachLineWithItsEndAndWhetherItIsTheLast) {
  const TempDir dir;
  const std::string fills_a_read(65535, 'a');
  const std::string spans_reads(100000, 'b');
  const off_t whole = std::numeric_limits<off_t>::max();
  struct Case {
    std::string label;
    std::string text;
    off_t end;
    std::vector<SeenLine> lines;
  };
  const std::vector<Case> cases = {
      {"an empty file", "", whole, {{"", false, true}}},
      {"one line end", "\n", whole, {{"", true, true}}},
      {"a line without its end", "seed 1", whole, {{"seed 1", false, true}}},
      {"a last line without its end", "a\nb", whole, {{"a", true, false}, {"b", false, true}}},
      {"every line ended", "a\n\nb\r\n", whole, {{"a", true, false}, {"", true, false}, {"b\r", true, true}}},
      {"a line end that ends the first read", fills_a_read + "\n", whole, {{fills_a_read, true, true}}},
      {"a line end that ends the first read, more after it",
       fills_a_read + "\nz",
       whole,
       {{fills_a_read, true, false}, {"z", false, true}}},
      {"a line over two reads",
       "x\n" + spans_reads + "\ny\n",
       whole,
       {{"x", true, false}, {spans_reads, true, false}, {"y", true, true}}},
      {"read up to a bound", "a\nb\nc\n", 4, {{"a", true, false}, {"b", true, true}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines_of(dir.write_text("lines", c.text).string(), c.end), c.lines) << c.label;
  }
}

std::string replayed(RecordStream& record) {
  ReplayOptions options;
  options.data_dir = DROVAK_BUILT_PICTURES;
  std::ostringstream out;
  EXPECT_EQ(run_replay(options, record, out).status, 0);
  return out.str();
}

std::string replayed(const std::string& text) {
  ReplayOptions options;
  options.data_dir = DROVAK_BUILT_PICTURES;
  ParsedRecord parsed = parse_record(text);
  EXPECT_FALSE(parsed.error);
  std::ostringstream out;
  EXPECT_EQ(run_replay(options, std::move(parsed.record), out).status, 0);
  return out.str();
}

// drovak-replay --from on a record that a game is still writing plays what
// it read through first, the line cut short at that moment left out, however
// the file goes on.
TEST(RecordStream, ARecordThatGrowsAfterItWasReadThroughReplaysAsItWasThen) {
  const TempDir dir;
  const std::string begun = "drovak record 1\nkeys {Enter}\nseed 42\nkeys n{Enter}\nkeys walk{Enter}\n";
  const std::string rest = "keys end{Enter}\ntime 09:05:33.50\nkeys {Enter}\n";
  // A line cut inside a key name cannot be read; the rest of it comes later.
  for (const std::string& cut : {std::string(), std::string("keys status{En")}) {
    const std::string path = dir.write_text("game.rec", begun + cut).string();
    RecordStream::Opened opened = RecordStream::open(path);
    ASSERT_TRUE(opened.record) << opened.error;
    EXPECT_EQ(opened.record->notice().has_value(), !cut.empty());
    std::ofstream(path, std::ios::app) << (cut.empty() ? "" : "ter}\n") << rest;

    const std::string as_begun = replayed(begun);
    ASSERT_NE(as_begun, replayed(begun + cut + (cut.empty() ? "" : "ter}\n") + rest));
    EXPECT_TRUE(replayed(*opened.record) == as_begun)
        << "cut '" << cut << "': the lines written after it was read through were played";
  }
}

// A record given as a pipe, which cannot be read twice, is read whole from
// what was opened, every line kept, its cut last line said as in a file.
TEST(RecordStream, ARecordInAPipeIsReadWholeFromWhatWasOpened) {
  const TempDir dir;
  const std::string text = "drovak record 1\nkeys {Enter}\nseed 42\nkeys n{Enter}\nkeys walk{Enter}\n";
  const std::string pipe = (dir.path() / "game.fifo").string();
  std::thread writer;
  ASSERT_TRUE(testing::make_filled_pipe(pipe, text + "keys status{Ente", writer));
  RecordStream::Opened opened = RecordStream::open(pipe);
  writer.join();
  EXPECT_FALSE(opened.record);
  ASSERT_TRUE(opened.whole) << opened.error;
  EXPECT_EQ(opened.whole->notice, record_cut_notice(pipe, 6));
  EXPECT_EQ(opened.whole->record.seed, 42);
  const std::string from_pipe = [&] {
    ReplayOptions options;
    options.data_dir = DROVAK_BUILT_PICTURES;
    std::ostringstream out;
    EXPECT_EQ(run_replay(options, std::move(opened.whole->record), out).status, 0);
    return out.str();
  }();
  EXPECT_TRUE(from_pipe == replayed(text)) << "the pipe's record plays otherwise than its lines";
}

}  // namespace
}  // namespace drovak
