// The expected file must give back exactly the events it was written from,
// show each screen row as glyphs with their colours beside them, and refuse
// what it cannot read or would not read back the same.

#include "tests/golden/expected_file.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp437.h"

namespace drovak {
namespace {

using ::testing::HasSubstr;
using Json = nlohmann::json;

constexpr const char* kHex = "0123456789abcdef";

// A snapshot of 25 rows in which every code and attribute byte occurs: row r,
// column c holds code (r * 80 + c) % 256 in attribute 255 - that.
Json every_code_event() {
  Json chars = Json::array(), attrs = Json::array(), text = Json::array();
  for (int row = 0; row < 25; ++row) {
    std::string codes, colours, shown;
    for (int column = 0; column < 80; ++column) {
      const int code = (row * 80 + column) % 256;
      const int attr = 255 - code;
      codes += {kHex[code >> 4], kHex[code & 15]};
      colours += {kHex[attr >> 4], kHex[attr & 15]};
      shown += cp437_to_utf8(static_cast<std::uint8_t>(code));
    }
    chars.push_back(codes);
    attrs.push_back(colours);
    text.push_back(shown);
  }
  return {{"event", "wait"}, {"input", "line"}, {"seq", 7},    {"cursor", {25, 81}},
          {"chars", chars},  {"attrs", attrs},  {"text", text}};
}

std::vector<Json> sample_events() {
  return {
      {{"event", "beep"}},
      every_code_event(),
      // A tune's "text" is its notation, not a screen: it stays a member.
      {{"event", "music"},
       {"text", "T200 L8 C|D"},
       {"mode", "background"},
       {"entries", {{{"kind", "note"}, {"ticks", 145}, {"hz", 784}}, {{"kind", "gap"}, {"ticks", 19}}}}},
      {{"event", "end"}, {"status", 1}, {"extra", {{"nested", nullptr}}}},
  };
}

TEST(ExpectedFile, ReadsBackExactlyWhatItWrote) {
  const ExpectedWritten written = write_expected(sample_events());
  ASSERT_TRUE(written.text) << written.error;
  const EventsRead read = read_expected(*written.text);
  ASSERT_TRUE(read.events) << read.error;
  EXPECT_EQ(*read.events, sample_events());
}

TEST(ExpectedFile, ShowsEachRowAsGlyphsWithForegroundAndBackgroundBeside) {
  const ExpectedWritten written = write_expected(sample_events());
  ASSERT_TRUE(written.text) << written.error;
  // Row 1 starts with code 0 (shown as the null symbol), then the smileys, in
  // attributes ff, fe, ...: the foreground digit first, the background beside.
  EXPECT_THAT(*written.text, HasSubstr("{\"event\":\"wait\",\"input\":\"line\",\"seq\":7}\ncursor 25 81\n"
                                       " 1|\u2400\u263a\u263b\u2665"));
  EXPECT_THAT(*written.text, HasSubstr("|fedcba9876543210fedc"));
  EXPECT_THAT(*written.text, HasSubstr("|ffffffffffffffffeeee"));
  EXPECT_THAT(*written.text, HasSubstr("\n25|"));
  EXPECT_THAT(*written.text, HasSubstr("{\"event\":\"music\",\"entries\":"));
  for (std::size_t at = written.text->find('\n'); at != std::string::npos; at = written.text->find('\n', at + 1)) {
    ASSERT_NE(written.text->substr(at - 1, 1), " ") << "a line ends in a blank";
  }
  EXPECT_EQ(screen_row(sample_events()[0], 0), std::nullopt);
}

TEST(ExpectedFile, RefusesEventsWhoseTextDoesNotShowTheirCodes) {
  std::vector<Json> events = sample_events();
  std::string row = events[1]["text"][3];
  row[0] = 'X';
  events[1]["text"][3] = row;
  const ExpectedWritten written = write_expected(events);
  EXPECT_FALSE(written.text);
  EXPECT_THAT(written.error, HasSubstr("event 2"));
}

TEST(ExpectedFile, RefusesMalformedFilesNamingTheLine) {
  const std::string good = *write_expected(sample_events()).text;
  const std::size_t screen = good.find("cursor 25 81\n");
  const std::size_t row_3 = good.find("\n 3|") + 1;
  const std::size_t row_3_end = good.find('\n', row_3);
  const std::string row_3_line = good.substr(row_3, row_3_end - row_3);
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"cursor 1 1\n", "line 1: expected an event"},
      {"{\"event\":\"beep\"}\nwords\n", "line 2: expected an event"},
      {"{1,2}\n", "line 1: not a JSON object"},
      {good.substr(0, row_3), "the screen ends before its 25 rows"},
      {good.substr(0, row_3) + " 4" + row_3_line.substr(2) + good.substr(row_3_end), "expected screen row 3"},
      {good.substr(0, row_3) + row_3_line.substr(0, row_3_line.size() - 2) + "|" + good.substr(row_3_end),
       "80 background digits"},
      {good.substr(0, row_3) + row_3_line + "x" + good.substr(row_3_end), "a closing |"},
      // Row 3 starts with code 160, two bytes of UTF-8; the euro sign has no code.
      {good.substr(0, row_3) + " 3|\u20ac" + row_3_line.substr(5) + good.substr(row_3_end),
       "row 3 column 1: not a glyph"},
      {"{\"event\":\"end\",\"cursor\":[1,1]}\n" + good.substr(screen), "a screen after an event that holds cursor"},
  };
  for (const auto& c : cases) {
    const EventsRead read = read_expected(c.text);
    EXPECT_FALSE(read.events) << c.error;
    EXPECT_THAT(read.error, HasSubstr(c.error));
  }
}

}  // namespace
}  // namespace drovak
