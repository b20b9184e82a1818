/*
 * Calls JsonTrace directly with screens built by hand, lets it write into a string stream, and
 * parses the output back, one JSON event to a line. Checks on the parsed events cover the snapshot
 * layers, the numbering of waits, the music entries and the silence after the last event. The
 * json_line test compares the written bytes as well, because a parser gives the same value for an
 * escaped character and a raw one.
 */
#include "programs/replay/json_trace.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace drovak {
namespace {

using ::testing::ElementsAre;

// The events written to the stream, each line parsed on its own.
std::vector<nlohmann::json> parsed_lines(const std::string& output) {
  std::vector<nlohmann::json> events;
  std::istringstream lines(output);
  // The parser throws on a line that is not complete JSON, an empty one included, so a broken or
  // stray line fails the test.
  for (std::string line; std::getline(lines, line);) events.push_back(nlohmann::json::parse(line));
  return events;
}

struct Screen {
  // Cells that a test leaves alone are blanks with attribute 7, which the snapshot tests count on.
  CellGrid cells{};
  ScreenView view(int row = 1, int column = 1) const { return ScreenView{cells, row, column, CursorShape::Hidden}; }
};

// Turns a row and column counted from 1 into an index into the grid: row 25, column 80 gives 24 *
// 80 + 79 = 1999.
std::size_t at(int row, int column) { return static_cast<std::size_t>((row - 1) * kScreenColumns + (column - 1)); }

TEST(JsonTrace, SnapshotHoldsHexCodesAttributesAndReadableText) {
  Screen screen;
  screen.cells[at(1, 1)] = Cell{'H', 0x0f};
  screen.cells[at(1, 2)] = Cell{'i', 0x8c};
  screen.cells[at(1, 80)] = Cell{205, 9};  // the double horizontal line
  screen.cells[at(25, 1)] = Cell{0, 0};    // code 0 reads as a blank
  screen.cells[at(25, 2)] = Cell{1, 7};    // the smiley of the control range
  screen.cells[at(25, 80)] = Cell{0xff, 0xff};

  std::ostringstream out;
  JsonTrace trace(out);
  // Column 81 is one past the last column, and the event must report it unchanged, not pulled back
  // to 80.
  trace.pause_started(7500, screen.view(25, 81));
  const auto events = parsed_lines(out.str());
  ASSERT_EQ(events.size(), 1u);
  const nlohmann::json& e = events[0];

  EXPECT_EQ(e["event"], "pause");
  EXPECT_EQ(e["steps"], 7500);
  EXPECT_EQ(e["cursor"], nlohmann::json::array({25, 81}));
  ASSERT_EQ(e["chars"].size(), 25u);
  ASSERT_EQ(e["attrs"].size(), 25u);
  ASSERT_EQ(e["text"].size(), 25u);

  const std::string row1 = e["chars"][0];
  // Each cell takes two hex digits, so column c starts at 2 * (c - 1): the codes 0x48 and 0x69
  // open the row, and column 80 is at 158.
  EXPECT_EQ(row1.substr(0, 4), "4869");
  EXPECT_EQ(row1.substr(158, 2), "cd");
  EXPECT_EQ(std::string(e["attrs"][0]).substr(0, 4), "0f8c");
  // The hex layer keeps code 0 as it is, although the text layer shows a blank for it.
  EXPECT_EQ(std::string(e["chars"][24]).substr(0, 4), "0001");
  // From 156 on come columns 79 and 80: an untouched blank, then the cell that was set.
  EXPECT_EQ(std::string(e["chars"][24]).substr(156), "20ff");
  EXPECT_EQ(std::string(e["attrs"][24]).substr(156), "07ff");

  // Two letters, 77 blanks and the line character make 80 characters, though the string is longer
  // in bytes.
  EXPECT_EQ(std::string(e["text"][0]), "Hi" + std::string(77, ' ') + "\u2550");
  // Here substr counts bytes: one for the blank and three for the smiley. The no-break space below
  // takes the last two.
  EXPECT_EQ(std::string(e["text"][24]).substr(0, 4), " \u263a");
  EXPECT_EQ(std::string(e["text"][24]).substr(std::string(e["text"][24]).size() - 2), "\u00a0");
}

TEST(JsonTrace, BlankRowsAreSpacesWithAttributeSeven) {
  Screen screen;
  std::ostringstream out;
  JsonTrace trace(out);
  trace.picture_loaded("DROVAK!.SCR", screen.view());
  const auto e = parsed_lines(out.str()).at(0);
  EXPECT_EQ(e["event"], "picture");
  EXPECT_EQ(e["file"], "DROVAK!.SCR");
  std::string blank_chars;
  std::string blank_attrs;
  for (int i = 0; i < 80; ++i) blank_chars += "20", blank_attrs += "07";
  for (int row = 0; row < 25; ++row) {
    EXPECT_EQ(e["chars"][row], blank_chars);
    EXPECT_EQ(e["attrs"][row], blank_attrs);
    EXPECT_EQ(e["text"][row], std::string(80, ' '));
  }
}

TEST(JsonTrace, WaitsAreNumberedAndNameTheirInput) {
  Screen screen;
  std::ostringstream out;
  JsonTrace trace(out);
  trace.input_started(InputKind::Answer, screen.view(3, 14));
  // A bell between two waits must not use up a number: the next wait is still 2.
  trace.bell();
  trace.input_started(InputKind::Line, screen.view());
  trace.input_started(InputKind::Key, screen.view());
  const auto events = parsed_lines(out.str());
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0]["event"], "wait");
  EXPECT_EQ(events[0]["input"], "answer");
  EXPECT_EQ(events[0]["seq"], 1);
  EXPECT_EQ(events[0]["cursor"], nlohmann::json::array({3, 14}));
  // Comparing the whole object also shows that a beep carries no other field.
  EXPECT_EQ(events[1], nlohmann::json({{"event", "beep"}}));
  EXPECT_EQ(events[2]["input"], "line");
  EXPECT_EQ(events[2]["seq"], 2);
  EXPECT_EQ(events[3]["input"], "key");
  EXPECT_EQ(events[3]["seq"], 3);
}

TEST(JsonTrace, MusicListsTheEntriesOfEachKind) {
  std::ostringstream out;
  JsonTrace trace(out);
  const std::array<SoundEntry, 3> entries{{
      {SoundEntry::Kind::Note, 145, 784},
      {SoundEntry::Kind::Gap, 19, 0},
      {SoundEntry::Kind::Rest, 299, 0},
  }};
  trace.music_played("MNO3T108L8G", MusicMode::Foreground, entries);
  // A text that sounds nothing must still give an empty array for its entries, not null or a
  // missing field.
  trace.music_played("MB T110", MusicMode::Background, {});
  const auto events = parsed_lines(out.str());
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["text"], "MNO3T108L8G");
  EXPECT_EQ(events[0]["mode"], "foreground");
  // Only a note has "hz"; gaps and rests leave the field out, although their entries hold a 0
  // there.
  EXPECT_THAT(events[0]["entries"], ElementsAre(nlohmann::json({{"kind", "note"}, {"ticks", 145}, {"hz", 784}}),
                                                nlohmann::json({{"kind", "gap"}, {"ticks", 19}}),
                                                nlohmann::json({{"kind", "rest"}, {"ticks", 299}})));
  EXPECT_EQ(events[1]["mode"], "background");
  EXPECT_EQ(events[1]["entries"], nlohmann::json::array());
}

TEST(JsonTrace, NothingFollowsTheEndOrTheEndOfTheKeys) {
  Screen screen;
  for (const bool by_eof : {false, true}) {
    std::ostringstream out;
    JsonTrace trace(out);
    if (by_eof) {
      trace.input_exhausted(screen.view());
    } else {
      trace.program_ended(1, screen.view());
    }
    EXPECT_TRUE(trace.finished());
    // The program's own end after an exhausted keyboard, and the silencing
    // of the speaker, must not add events behind the last one.
    trace.program_ended(0, screen.view());
    trace.bell();
    const auto events = parsed_lines(out.str());
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event"], by_eof ? "eof" : "end");
    if (!by_eof) {
      // The status is that of the first end. The later call passes 0, so a 1 here shows that it
      // did not replace the event.
      EXPECT_EQ(events[0]["status"], 1);
    }
  }
}

// The same value for a JSON reader, nothing a terminal acts on for a person.
TEST(JsonLine, WritesDelAndC1ControlsAsEscapesAndKeepsEveryOtherCharacter) {
  struct Case {
    std::string text;
    std::string written;
    std::string read_back;  // what a JSON reader takes from it
  };
  // DEL is the byte 7F, and the C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8. U+00A0
  // comes right after them and must stay unescaped. Some literals are split after \x9D because a
  // hex escape takes in every hex digit that follows, and the 0 of "0;X" would join it. In the
  // last case neither byte can start a character, so each becomes a U+FFFD of its own.
  const Case cases[] = {
      {"walk", R"("walk")", "walk"},
      {"\x1B]0;X\x07", R"("\u001b]0;X\u0007")", "\x1B]0;X\x07"},
      {"\xC2\x9D"
       "0;X\xC2\x9C",
       R"("\u009d0;X\u009c")",
       "\xC2\x9D"
       "0;X\xC2\x9C"},
      {"\x7F\xC2\x80\xC2\x9F", R"("\u007f\u0080\u009f")", "\x7F\xC2\x80\xC2\x9F"},
      {"\xC2\xA0\xC3\xA9\xE2\x95\x90", "\"\xC2\xA0\xC3\xA9\xE2\x95\x90\"", "\xC2\xA0\xC3\xA9\xE2\x95\x90"},
      {"\x9D\xFF", "\"\xEF\xBF\xBD\xEF\xBF\xBD\"", "\xEF\xBF\xBD\xEF\xBF\xBD"},  // not UTF-8: U+FFFD
  };
  for (const Case& c : cases) {
    const std::string line = json_line(Json{{"text", c.text}});
    // The bytes are checked before parsing, since the parsed value alone could not tell whether a
    // control character was escaped.
    EXPECT_EQ(line, R"({"text":)" + c.written + "}") << c.written;
    EXPECT_EQ(nlohmann::json::parse(line)["text"], c.read_back) << c.written;
  }
}

}  // namespace
}  // namespace drovak
