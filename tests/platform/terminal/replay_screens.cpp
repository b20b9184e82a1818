/*
 * Turns the replay's output into snapshots and compares them with the rows a terminal shows. The
 * output is parsed into events, the wanted ones are picked by kind, and each becomes a snapshot;
 * the comparisons then work on decoded characters for a full screen and on trimmed rows for what
 * is left after the game. The rest builds the environment words that start a program under a
 * changed clock, and reads back the time the game told. Nothing is kept between calls.
 */
#include "tests/platform/terminal/replay_screens.h"

#include <algorithm>
#include <sstream>
#include <string_view>

#include "platform/screen.h"

namespace drovak::test {
namespace {

// Gives one element per character, so that an index is a screen column. For E2 95 90 the length is
// 3 and the mask 0x7F >> 3 keeps 2 of the first byte; six bits from each of the others make 0x95
// and then 0x2550, the double line.
std::u32string decode(const std::string& utf8) {
  std::u32string out;
  for (std::size_t i = 0; i < utf8.size();) {
    unsigned char b = static_cast<unsigned char>(utf8[i]);
    int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t ch = length == 1 ? b : b & (0x7F >> length);
    // The second condition stops at the end of the text when its last character is cut short.
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < utf8.size(); ++k) {
      ch = (ch << 6) | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    out += ch;
    i += static_cast<std::size_t>(length);
  }
  return out;
}

}  // namespace

// The event must have text, attrs and cursor, since looking up a missing key in a const object is
// not checked. The cursor is row first, then column.
Snapshot snapshot_of(const nlohmann::json& event) {
  Snapshot s;
  for (const auto& row : event["text"]) s.text.push_back(row.get<std::string>());
  for (const auto& row : event["attrs"]) s.attrs.push_back(row.get<std::string>());
  s.row = event["cursor"][0].get<int>();
  s.column = event["cursor"][1].get<int>();
  return s;
}

std::vector<nlohmann::json> events_of(const std::string& out) {
  std::vector<nlohmann::json> events;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    // Empty lines are skipped because parsing one would throw, as any line that is not JSON does.
    if (!line.empty()) events.push_back(nlohmann::json::parse(line));
  }
  return events;
}

std::vector<Snapshot> waits_of(const std::vector<nlohmann::json>& events) {
  std::vector<Snapshot> out;
  for (const auto& e : events) {
    if (e["event"] == "wait") out.push_back(snapshot_of(e));
  }
  return out;
}

Snapshot last_of(const std::vector<nlohmann::json>& events, const std::string& kind) {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if ((*it)["event"] == kind) return snapshot_of(*it);
  }
  return {};
}

bool shows(const std::vector<std::string>& rows, const Snapshot& want, std::string* why) {
  // Runs to the longer of the two, so rows missing from the terminal count as blank and rows
  // beyond the snapshot are looked at too.
  for (std::size_t r = 0; r < std::max(rows.size(), want.text.size()); ++r) {
    std::u32string shown = r < rows.size() ? decode(rows[r]) : U"";
    if (r >= want.text.size()) {
      if (!shown.empty()) {
        if (why) *why = "row " + std::to_string(r + 1) + " below the screen holds something";
        return false;
      }
      continue;
    }
    std::u32string expected = decode(want.text[r]);
    // At least 80 columns are compared even when the terminal's row was trimmed, and a longer row
    // is followed to its end to find stray characters.
    for (std::size_t c = 0; c < std::max<std::size_t>(shown.size(), 80); ++c) {
      char32_t got = c < shown.size() ? shown[c] : U' ';
      if (c >= 80) {
        if (got != U' ') {
          if (why) *why = "row " + std::to_string(r + 1) + " holds something right of column 80";
          return false;
        }
        continue;
      }
      char32_t wanted = c < expected.size() ? expected[c] : U' ';
      // Two hex digits per cell: column index 3 reads digits 6 and 7. A row of attributes
      // therefore needs 160 digits, or the conversion throws.
      int attr = std::stoi(want.attrs[r].substr(2 * c, 2), nullptr, 16);
      if (got == wanted || (blinks(static_cast<std::uint8_t>(attr)) && got == U' ')) continue;
      if (why) *why = "row " + std::to_string(r + 1) + " column " + std::to_string(c + 1) + " differs";
      return false;
    }
  }
  return true;
}

bool left_above_shell(const std::vector<std::string>& rows, const Snapshot& last, const std::string& shell_line) {
  std::vector<std::string> farewell;
  // The cursor's row counts from 1, so a cursor on row 3 takes indexes 0 to 2, its own line
  // included.
  for (int r = 0; r < last.row && r < static_cast<int>(last.text.size()); ++r) {
    std::string want = last.text[static_cast<std::size_t>(r)];
    // For a blank row the search gives npos, and npos + 1 is 0, so the whole row is erased.
    want.erase(want.find_last_not_of(' ') + 1);
    farewell.push_back(want);
  }
  // The cursor's own line, when empty, is where the shell's line goes.
  if (farewell.size() > 1 && farewell.back().empty()) farewell.pop_back();
  // The size check comes first: it makes sure that the comparison and the shell's row stay within
  // rows. The rfind at position 0 tests only for a beginning.
  return farewell.size() < rows.size() && std::equal(farewell.begin(), farewell.end(), rows.begin()) &&
         rows[farewell.size()].rfind(shell_line, 0) == 0;
}

std::string expected_rows(const Snapshot& s) {
  std::string out;
  for (std::size_t i = 0; i < s.text.size(); ++i) out += std::to_string(i + 1) + "|" + s.text[i] + "\n";
  return out;
}

std::vector<std::string> frozen_clock(const std::string& when) {
  return {"env", "FAKETIME_DONT_FAKE_MONOTONIC=1", "FAKETIME=" + when, std::string("LD_PRELOAD=") + LIBFAKETIME};
}

namespace {
std::string fast_clock_setting(const std::string& from) {
  // An empty start gives "+0 x10"; otherwise "2001-02-03 04:05:06" gives "@2001-02-03 04:05:06
  // x10".
  return (from.empty() ? std::string("+0") : "@" + from) + " x" + std::to_string(kFastClockRate);
}
}  // namespace

std::vector<std::string> fast_clock(const std::string& from) {
  return {"env", "FAKETIME=" + fast_clock_setting(from), std::string("LD_PRELOAD=") + LIBFAKETIME};
}

std::string fast_clock_prefix(const std::string& from) {
  // A shell reads this, so the quotes hold the setting's spaces together, and the last space parts
  // it from the command.
  return "FAKETIME='" + fast_clock_setting(from) + "' LD_PRELOAD='" + LIBFAKETIME + "' ";
}

std::string farewell_time(const std::vector<std::string>& rows) {
  static constexpr std::string_view kTold = "The time is now ";
  for (const std::string& row : rows) {
    const std::size_t at = row.find(kTold);
    // The phrase has 16 characters, so found at index 4 it needs a row of at least 28. A row cut
    // off sooner is passed over and the search goes on.
    if (at != std::string::npos && row.size() >= at + kTold.size() + 8) return row.substr(at + kTold.size(), 8);
  }
  return "";
}

}  // namespace drovak::test
