#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "console/picture/load_screen_image.h"
#include "console/picture/screen_image.h"
#include "console/program_end.h"
#include "tests/support/console_rig.h"

namespace drovak {
namespace {

using testing::ConsoleRig;
using testing::Event;
using testing::MemoryFiles;

constexpr Cell kBefore{'.', 0x1E};

std::uint8_t data_byte(std::size_t i) { return static_cast<std::uint8_t>(i * 37 + i / 251 + 1); }

// A picture file: the header, then data_bytes bytes of a fixed pattern.
std::vector<std::uint8_t> picture_file(std::uint16_t n, std::size_t data_bytes, std::uint8_t marker = 0xFD,
                                       std::uint16_t segment = 0xB800, std::uint16_t offset = 0) {
  std::vector<std::uint8_t> file = {marker,
                                    static_cast<std::uint8_t>(segment & 0xFF),
                                    static_cast<std::uint8_t>(segment >> 8),
                                    static_cast<std::uint8_t>(offset & 0xFF),
                                    static_cast<std::uint8_t>(offset >> 8),
                                    static_cast<std::uint8_t>(n & 0xFF),
                                    static_cast<std::uint8_t>(n >> 8)};
  for (std::size_t i = 0; i < data_bytes; ++i) file.push_back(data_byte(i));
  return file;
}

// The screen after the first `shown` data bytes of the pattern landed on kBefore:
// byte i belongs to row i / 160 and column (i % 160) / 2, character when even.
CellGrid expected_screen(std::size_t shown) {
  CellGrid cells;
  cells.fill(kBefore);
  for (std::size_t i = 0; i < std::min<std::size_t>(shown, 4000); ++i) {
    Cell& cell = cells[(i / 160) * kScreenColumns + (i % 160) / 2];
    (i % 2 == 0 ? cell.code : cell.attr) = data_byte(i);
  }
  return cells;
}

// The first screen row (from 1) whose cells differ, for readable failures.
int first_differing_row(const CellGrid& a, const CellGrid& b) {
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    if (!(a[i] == b[i])) return i / kScreenColumns + 1;
  }
  return 0;
}

class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_.console.writable_cells().fill(kBefore);
    rig_.console.set_colour(14);
    rig_.console.move_cursor(21, 33);
  }

  // Loads and returns the fatal report's first line, or "" when it loaded.
  std::string load(std::string_view name) {
    try {
      load_screen_image(rig_.console, name);
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, ProgramEnd::Reason::Fatal);
      EXPECT_EQ(end.status, 1);
      std::string written = rig_.display.stream;
      EXPECT_EQ(written.substr(0, 1), "\n");
      return written.substr(1, written.find('\n', 1) - 1);
    }
    return "";
  }

  MemoryFiles files_;
  // Output and input redirected, so that a fatal report waits for no key.
  ConsoleRig rig_{{.console = false, .files = &files_}};
};

TEST_F(LoaderTest, AFullScreenFillsEveryCellAndLeavesCursorAndColourAlone) {
  files_.add("DROVAK!.SCR", picture_file(4000, 4000));
  EXPECT_EQ(load("DROVAK!.SCR"), "");

  EXPECT_EQ(first_differing_row(rig_.console.cells(), expected_screen(4000)), 0);
  EXPECT_EQ(rig_.console.cursor_row(), 21);
  EXPECT_EQ(rig_.console.cursor_column(), 33);
  EXPECT_EQ(rig_.console.colour(), 14);
  EXPECT_EQ(rig_.display.stream, "");  // no writing, so no line ends and no scrolling
  EXPECT_THAT(rig_.trace.texts_of(Event::Kind::Picture), ::testing::ElementsAre("DROVAK!.SCR"));
  const auto pictures = rig_.trace.of_kind(Event::Kind::Picture);
  ASSERT_FALSE(pictures.empty());
  EXPECT_EQ(first_differing_row(pictures.back()->screen.cells, expected_screen(4000)), 0);
  EXPECT_EQ(rig_.display.pictures, 1);
  EXPECT_EQ(files_.asked_max_bytes, 7u + 65535u);
}

TEST_F(LoaderTest, DataCoversOnlyTheCellsItReaches) {
  struct Case {
    std::uint16_t n;
    std::size_t file_data;  // data bytes the file holds, at least n
  };
  const Case cases[] = {
      {0, 0},       {0, 300},                      // nothing at all changes
      {1, 1},                                      // the top-left character only, its attribute kept
      {2, 2},       {159, 159},                    // the last column's character
      {161, 161},                                  // the first character of row 2
      {1234, 1300},                                // the bytes after n are never used
      {3999, 3999},                                // the last cell's character only
      {4000, 4500}, {4001, 4001}, {65535, 65535},  // off the visible page: dropped, not written past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n) + ", data held " + std::to_string(c.file_data));
    rig_.console.writable_cells().fill(kBefore);
    rig_.trace.events.clear();
    files_.add("endvak.scr", picture_file(c.n, c.file_data));
    EXPECT_EQ(load("endvak.scr"), "");
    EXPECT_EQ(first_differing_row(rig_.console.cells(), expected_screen(c.n)), 0);
    EXPECT_THAT(rig_.trace.texts_of(Event::Kind::Picture), ::testing::ElementsAre("endvak.scr"));
    EXPECT_EQ(rig_.console.cursor_row(), 21);
    EXPECT_EQ(rig_.console.cursor_column(), 33);
  }
}

TEST_F(LoaderTest, MarkerSegmentAndOffsetMakeNoDifference) {
  struct Case {
    std::uint8_t marker;
    std::uint16_t segment;
    std::uint16_t offset;
  };
  const Case cases[] = {
      {0xFD, 0xB800, 0x0000}, {0x00, 0x0000, 0x0000}, {0xFF, 0xFFFF, 0xFFFF},
      {0xFE, 0xB000, 0x0FA0}, {0x41, 0xA000, 0x8000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << "marker " << int{c.marker} << " segment " << c.segment
                                      << " offset " << c.offset);
    rig_.console.writable_cells().fill(kBefore);
    files_.add("DROVAK!.SCR", picture_file(2000, 2000, c.marker, c.segment, c.offset));
    EXPECT_EQ(load("DROVAK!.SCR"), "");
    EXPECT_EQ(first_differing_row(rig_.console.cells(), expected_screen(2000)), 0);
  }
}

TEST_F(LoaderTest, FailuresEndTheProgramWithTheirReport) {
  struct Case {
    const char* what;
    FileRead file;
    const char* message;
    std::size_t shown;  // data bytes on the screen when the report is written
  };
  const std::vector<Case> cases = {
      {"missing", FileRead{FileRead::Status::NotFound, {}}, "File not found", 0},
      {"unreadable", FileRead{FileRead::Status::Unreadable, {}}, "Path/File access error", 0},
      {"empty file", FileRead{FileRead::Status::Ok, {}}, "Bad file mode", 0},
      {"six bytes", FileRead{FileRead::Status::Ok, {0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0}}, "Bad file mode", 0},
      {"header only", FileRead{FileRead::Status::Ok, picture_file(4000, 0)}, "Bad file mode", 0},
      {"ends inside its data", FileRead{FileRead::Status::Ok, picture_file(4000, 1001)}, "Bad file mode", 1001},
      {"one byte short", FileRead{FileRead::Status::Ok, picture_file(3000, 2999)}, "Bad file mode", 2999},
  };
  const std::regex report(R"((.*) in line 0 of module DROVAK!  at address ([0-9A-F]{4}:[0-9A-F]{4}))");
  std::map<std::string, std::set<std::string>> addresses_by_message;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryFiles files;
    files.files["endvak.scr"] = c.file;
    ConsoleRig rig({.console = false, .files = &files});
    rig.console.writable_cells().fill(kBefore);
    rig.console.move_cursor(21, 1);  // the report goes on rows 22 and 23, below the data

    try {
      load_screen_image(rig.console, "endvak.scr");
      ADD_FAILURE() << "loaded";
      continue;
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.reason, ProgramEnd::Reason::Fatal);
      EXPECT_EQ(end.status, 1);
    }
    const std::string line = rig.display.stream.substr(1, rig.display.stream.find('\n', 1) - 1);
    std::smatch parts;
    ASSERT_TRUE(std::regex_match(line, parts, report)) << line;
    EXPECT_EQ(parts[1].str(), c.message);
    addresses_by_message[c.message].insert(parts[2].str());

    EXPECT_TRUE(rig.trace.of_kind(Event::Kind::Picture).empty());
    EXPECT_EQ(rig.display.pictures, 0);
    const CellGrid expected = expected_screen(c.shown);
    EXPECT_TRUE(std::equal(rig.console.cells().begin(), rig.console.cells().begin() + 21 * 80, expected.begin()))
        << "row " << first_differing_row(rig.console.cells(), expected);
  }
  // Each failing step reports its own place: open (missing, refused), header, data.
  std::set<std::string> all;
  for (const auto& [message, addresses] : addresses_by_message) all.insert(addresses.begin(), addresses.end());
  EXPECT_EQ(addresses_by_message["File not found"].size(), 1u);
  EXPECT_EQ(addresses_by_message["Path/File access error"].size(), 1u);
  EXPECT_EQ(addresses_by_message["Bad file mode"].size(), 2u);
  EXPECT_EQ(all.size(), 4u);
}

TEST_F(LoaderTest, ALargeFileIsReadOnlyAsFarAsItsDataGoes) {
  // 1 MB behind a header saying 65535: the back end is asked for no more than
  // the header and the largest data, and the load succeeds.
  files_.add("DROVAK!.SCR", picture_file(65535, 1024 * 1024));
  EXPECT_EQ(load("DROVAK!.SCR"), "");
  EXPECT_EQ(files_.asked_max_bytes, kScreenImageLargestFile);
  EXPECT_EQ(first_differing_row(rig_.console.cells(), expected_screen(4000)), 0);
}

TEST(ScreenImageFile, AWholeScreenFileHasTheSavedHeaderAndEveryCellInOrder) {
  CellGrid cells;
  for (int i = 0; i < kScreenRows * kScreenColumns; ++i) {
    cells[i] = Cell{static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(255 - i % 256)};
  }
  const std::vector<std::uint8_t> file = screen_image_file(cells);
  ASSERT_EQ(file.size(), 4007u);
  EXPECT_THAT(std::vector<std::uint8_t>(file.begin(), file.begin() + 7),
              ::testing::ElementsAre(0xFD, 0x00, 0xB8, 0x00, 0x00, 0xA0, 0x0F));
  // Row 2, column 3 is cell 82: bytes 7 + 164 and 7 + 165.
  EXPECT_EQ(file[7 + 164], 82);
  EXPECT_EQ(file[7 + 165], 255 - 82);
  EXPECT_EQ(file[4005], (1999 % 256));
  EXPECT_EQ(file[4006], 255 - 1999 % 256);

  MemoryFiles files;
  files.add("round.scr", file);
  ConsoleRig rig({.console = false, .files = &files});
  load_screen_image(rig.console, "round.scr");
  EXPECT_EQ(first_differing_row(rig.console.cells(), cells), 0);
}

}  // namespace
}  // namespace drovak
