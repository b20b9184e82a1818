/*
 * Builds small event streams in memory, passes them to describe_event_differences and looks for
 * pieces of the report. wait_event supplies a complete 25 by 80 snapshot and stream turns events
 * into JSON Lines, so a test can alter one member or one cell and know what must be reported. The
 * Not(...) checks matter as much as the others, since they pin what the report has to leave out.
 */
#include "tests/golden/event_diff.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace drovak {
namespace {

using ::testing::AllOf;
using ::testing::HasSubstr;
using ::testing::Not;

// A wait event whose screen is blank but for `line` on row 5, in colour attr.
nlohmann::json wait_event(int seq, const std::string& line, int attr = 7) {
  nlohmann::json chars = nlohmann::json::array();
  nlohmann::json attrs = nlohmann::json::array();
  nlohmann::json text = nlohmann::json::array();
  for (int row = 1; row <= 25; ++row) {
    std::string shown(80, ' ');
    // Overwrites as many blanks as the line is long, which keeps the row at 80 columns. The line
    // must be ASCII and at most 80 characters, because each byte becomes one cell.
    if (row == 5) shown.replace(0, line.size(), line);
    std::string codes, colours;
    for (std::size_t column = 0; column < shown.size(); ++column) {
      constexpr const char* kHex = "0123456789abcdef";
      // Without the cast, a char above 7f could be negative and its shifted value would index
      // outside kHex.
      const auto c = static_cast<unsigned char>(shown[column]);
      codes += kHex[c >> 4];
      codes += kHex[c & 0xF];
      // Only the cells under the line take attr; the rest of row 5 and the other rows stay 7.
      const int colour = row == 5 && column < line.size() ? attr : 7;
      colours += kHex[colour >> 4];
      colours += kHex[colour & 0xF];
    }
    chars.push_back(codes);
    attrs.push_back(colours);
    text.push_back(shown);
  }
  return {{"event", "wait"}, {"input", "line"}, {"seq", seq},  {"cursor", {6, 1}},
          {"chars", chars},  {"attrs", attrs},  {"text", text}};
}

std::string stream(const std::vector<nlohmann::json>& events) {
  std::string out;
  for (const auto& e : events) out += e.dump() + "\n";
  return out;
}

TEST(EventDiff, SameEventsInAnyMemberOrderAreEqual) {
  const nlohmann::json beep = {{"event", "beep"}};
  const std::string expected = stream({wait_event(1, "Command> "), beep});
  // substr(1) drops the opening brace so that seq can be put in front. It then appears twice with
  // the same value, which parses to one member, and the object equals the original.
  const std::string reordered = "{\"seq\":1," + wait_event(1, "Command> ").dump().substr(1) + "\n" + beep.dump() + "\n";
  EXPECT_EQ(describe_event_differences(expected, expected), "");
  EXPECT_EQ(describe_event_differences(expected, reordered), "");
}

TEST(EventDiff, ShowsTheEventItsDifferingRowsAndBothValuesOfEachDifferingCell) {
  const std::string report = describe_event_differences(stream({{{"event", "beep"}}, wait_event(1, "Strength = 150")}),
                                                        stream({{{"event", "beep"}}, wait_event(1, "Strength = 145")}));
  // Attribute 07 is split into its halves: 80 foreground digits of 7, then 80 background digits of
  // 0.
  const std::string colours = "|" + std::string(80, '7') + "|" + std::string(80, '0') + "|";
  EXPECT_THAT(report, AllOf(HasSubstr("event 2: wait 1 (\"line\")\n"),
                            HasSubstr("row 5 expected |Strength = 150" + std::string(66, ' ') + colours),
                            HasSubstr("row 5 actual   |Strength = 145" + std::string(66, ' ') + colours),
                            HasSubstr("columns 13-14: expected \"50\" in 07 light grey on black, "
                                      "actual \"45\" in 07 light grey on black\n"),
                            Not(HasSubstr("row 4")), Not(HasSubstr("3135"))));
}

// The glyphs are the same throughout and the actual colour is 8c in all five cells. Only the
// expected colour changes, at column 4, and that alone must split the report into columns 1-3, 4
// and 5.
TEST(EventDiff, NamesBothColoursOfEachCellWhoseColourAloneDiffers) {
  nlohmann::json mixed = wait_event(1, "Go on", 0x0c);
  std::string row = mixed["attrs"][4];
  // Two digits a cell, so column 4 begins at offset 2 * 3 = 6; index 4 is screen row 5.
  row.replace(6, 2, "1e");  // column 4 in yellow on blue
  mixed["attrs"][4] = row;
  const std::string report = describe_event_differences(stream({mixed}), stream({wait_event(1, "Go on", 0x8c)}));
  EXPECT_THAT(report, AllOf(HasSubstr("row 5 expected |Go on"), HasSubstr("|ccccc77"),
                            HasSubstr("columns 1-3: expected \"Go \" in 0c light red on black, "
                                      "actual \"Go \" in 8c light red on black, blinking\n"),
                            HasSubstr("column 4: expected \"o\" in 1e yellow on blue, "
                                      "actual \"o\" in 8c light red on black, blinking\n"),
                            HasSubstr("column 5: expected \"n\" in 0c")));
}

TEST(EventDiff, TellsCodesThatLookAlikeApartByTheirCodes) {
  nlohmann::json nul = wait_event(1, "a b");
  std::string codes = nul["chars"][4];
  // Offset 2 is column 2. The text member is left alone, so both sides quote a blank and only the
  // codes 20 and 00 can tell them apart.
  codes.replace(2, 2, "00");  // the replay shows code 0 as a blank too
  nul["chars"][4] = codes;
  const std::string report = describe_event_differences(stream({wait_event(1, "a b")}), stream({nul}));
  EXPECT_THAT(report, HasSubstr("column 2: expected \" \" (codes 20) in 07 light grey on black, "
                                "actual \" \" (codes 00) in 07 light grey on black"));
}

// The two members take different paths: input is printed as an ordinary member, while cursor
// belongs to the snapshot and is printed with the screen report.
TEST(EventDiff, ShowsOtherMembersAndTheCursor) {
  nlohmann::json moved = wait_event(2, "x");
  moved["cursor"] = {7, 3};
  moved["input"] = "answer";
  const std::string report = describe_event_differences(stream({wait_event(2, "x")}), stream({moved}));
  EXPECT_THAT(report, AllOf(HasSubstr("input: expected \"line\", actual \"answer\""),
                            HasSubstr("cursor: expected [6,1], actual [7,3]")));
}

TEST(EventDiff, ShowsTheFirstDifferingEntryOfATune) {
  // Only the gap's ticks vary, so entry 2 is the single difference and entry 3 must not be
  // mentioned.
  const auto tune = [](int gap_ticks) {
    return nlohmann::json{{"event", "music"},
                          {"text", "L8GG"},
                          {"mode", "foreground"},
                          {"entries",
                           {{{"kind", "note"}, {"ticks", 145}, {"hz", 784}},
                            {{"kind", "gap"}, {"ticks", gap_ticks}},
                            {{"kind", "note"}, {"ticks", 145}, {"hz", 784}}}}};
  };
  const std::string report = describe_event_differences(stream({tune(19)}), stream({tune(20)}));
  EXPECT_THAT(report, AllOf(HasSubstr("event 1: music \"L8GG\""), HasSubstr("entries: expected 3, actual 3"),
                            HasSubstr("entry 2: expected {\"kind\":\"gap\",\"ticks\":19}, "
                                      "actual {\"kind\":\"gap\",\"ticks\":20}"),
                            Not(HasSubstr("entry 3"))));
}

// The same two streams are compared both ways round, so the extra event is once missing and once
// extra.
TEST(EventDiff, CountsMissingAndExtraEvents) {
  const nlohmann::json end = {{"event", "end"}, {"status", 0}};
  const std::string longer = stream({wait_event(1, "a"), end});
  const std::string shorter = stream({wait_event(1, "a")});
  EXPECT_THAT(describe_event_differences(longer, shorter),
              AllOf(HasSubstr("expected 2 events, actual 1"), HasSubstr("missing event 2: end")));
  EXPECT_THAT(describe_event_differences(shorter, longer),
              AllOf(HasSubstr("expected 1 events, actual 2"), HasSubstr("extra event 2: end")));
}

// The stray line is still paired with event 1 and its text is quoted, so a reader can see what was
// printed.
TEST(EventDiff, ReportsLinesThatAreNotJson) {
  const std::string report = describe_event_differences(stream({{{"event", "beep"}}}), "oops, a stray line\n");
  EXPECT_THAT(report, AllOf(HasSubstr("event 1: expected beep, actual not JSON"), HasSubstr("oops, a stray line")));
}

// All ten pairs differ in their text: three are described and the other 7 are only counted.
TEST(EventDiff, ShowsOnlyTheFirstFewDifferingEvents) {
  std::vector<nlohmann::json> expected, actual;
  for (int seq = 1; seq <= 10; ++seq) {
    expected.push_back(wait_event(seq, "line " + std::to_string(seq)));
    actual.push_back(wait_event(seq, "LINE " + std::to_string(seq)));
  }
  const std::string report = describe_event_differences(stream(expected), stream(actual));
  EXPECT_THAT(report,
              AllOf(HasSubstr("event 3:"), Not(HasSubstr("event 4:")), HasSubstr("and 7 more differing events")));
}

}  // namespace
}  // namespace drovak
