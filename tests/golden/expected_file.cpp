/*
 * Converts replay events between JSON Lines and a readable text in which a screen becomes a cursor
 * line and 25 rows. write_expected takes the snapshot members out of the event's JSON and prints
 * them as glyphs and colour digits; read_expected rebuilds them from those rows. The two must
 * change together, because write_expected reads its own output back and returns an error if an
 * event comes back different. screen_row formats one row for the writer and for the diff report
 * alike. Malformed text is answered with an empty optional and an error message.
 */
#include "tests/golden/expected_file.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "platform/cp437.h"
#include "platform/utf8.h"

namespace drovak {
namespace {

using Json = nlohmann::json;

constexpr std::size_t kRows = 25;
constexpr std::size_t kColumns = 80;
constexpr char32_t kNullGlyph = U'\u2400';  // code 0, which the replay's text shows as a blank
// read_expected skips these lines because they start with #, so a line added here must start with
// it too.
constexpr std::string_view kHeader =
    "# The events of a golden replay, written by scripts/regen-golden (see tests/golden/README.md).\n"
    "# A screen row: number|glyphs|foreground|background|, one hexadecimal digit a cell for each\n"
    "# colour (the attribute byte's low and high halves; a background of 8 or more blinks).\n";

// Only lower-case digits pass. hex_value relies on this, as it checks nothing itself.
bool is_hex_row(const Json& row, std::size_t digits) {
  if (!row.is_string()) return false;
  const std::string& s = row.get_ref<const std::string&>();
  if (s.size() != digits) return false;
  for (const char c : s) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// A digits value of 0 asks only for strings of any length, as the text layer needs: its glyphs may
// take several bytes.
bool is_rows(const Json& event, const char* name, std::size_t digits) {
  const auto found = event.find(name);
  if (found == event.end() || !found->is_array() || found->size() != kRows) return false;
  for (const Json& row : *found) {
    if (digits == 0 ? !row.is_string() : !is_hex_row(row, digits)) return false;
  }
  return true;
}

// All four snapshot members, in the shape the replay prints them.
bool has_screen(const Json& event) {
  const auto cursor = event.find("cursor");
  return cursor != event.end() && cursor->is_array() && cursor->size() == 2 && (*cursor)[0].is_number_integer() &&
         (*cursor)[1].is_number_integer() && is_rows(event, "chars", 2 * kColumns) &&
         is_rows(event, "attrs", 2 * kColumns) && is_rows(event, "text", 0);
}

// 'c' gives 99 - 97 + 10 = 12. Upper-case letters would give wrong values.
int hex_value(char c) { return c <= '9' ? c - '0' : c - 'a' + 10; }

// Code 0 gets a glyph of its own, because as a blank it would read back as code 32.
std::string glyph_of(std::uint8_t code) {
  if (code == 0) {
    std::string out;
    utf8::append(out, kNullGlyph);
    return out;
  }
  return std::string(cp437_to_utf8(code));
}

// The code each glyph of the glyph column stands for.
const std::map<char32_t, std::uint8_t>& codes_of_glyphs() {
  static const std::map<char32_t, std::uint8_t> codes = [] {
    std::map<char32_t, std::uint8_t> table{{kNullGlyph, 0}};
    // Starts at 1, since code 0 is already entered under its own glyph. emplace keeps an existing
    // entry, so the lower code would win if two shared a character.
    for (int code = 1; code < 256; ++code) table.emplace(cp437_to_unicode(static_cast<std::uint8_t>(code)), code);
    return table;
  }();
  return codes;
}

std::string event_line(const Json& event) {
  // The kind first, then the other members in a fixed order, so that a diff
  // of the file lines up.
  nlohmann::ordered_json line;
  if (event.contains("event")) line["event"] = event["event"];
  // The snapshot members leave the JSON line only when all of them can be printed as rows. An
  // incomplete or misshapen snapshot stays in the JSON, so nothing is lost.
  const bool screen = has_screen(event);
  for (const auto& [name, value] : event.items()) {
    const bool snapshot =
        std::find(std::begin(kSnapshotMembers), std::end(kSnapshotMembers), name) != std::end(kSnapshotMembers);
    if (name != "event" && !(screen && snapshot)) line[name] = value;
  }
  return line.dump();
}

// Leaves `at` one past the newline, or one past the end of the text when there is none. Callers
// must therefore test at < size before each call, as substr throws beyond the end.
std::string_view next_line(std::string_view text, std::size_t& at) {
  std::size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  const std::string_view line = text.substr(at, end - at);
  at = end + 1;
  return line;
}

// One row line of the file, `NN|glyphs|foreground|background|`, read into
// the row's codes, attributes and text; an error when it is not one.
std::string read_row(std::string_view line, std::size_t row, std::string& chars, std::string& attrs,
                     std::string& text) {
  const std::size_t bar = line.find('|');
  const std::string number = std::to_string(row + 1);
  // The number may be padded to two places or not: both " 5|" and "5|" pass for row 5. The min
  // keeps the unsigned subtraction from wrapping when the bar comes too early, as in "1|" for row
  // 12.
  if (bar == std::string_view::npos || bar > 2 ||
      line.substr(0, bar) != std::string(bar - std::min(bar, number.size()), ' ') + number) {
    return "expected screen row " + number;
  }
  std::string_view rest = line.substr(bar + 1);
  constexpr const char* kHex = "0123456789abcdef";
  for (std::size_t column = 0; column < kColumns; ++column) {
    const auto decoded = utf8::decode_front(rest);
    const auto code = decoded ? codes_of_glyphs().find(decoded->character) : codes_of_glyphs().end();
    // Also catches text that could not be decoded, so decoded is known to hold a value further
    // down.
    if (code == codes_of_glyphs().end()) {
      return "row " + number + " column " + std::to_string(column + 1) + ": not a glyph of the screen";
    }
    chars += kHex[code->second >> 4];
    chars += kHex[code->second & 15];
    // The replay's text shows code 0 as a blank, so the blank goes back here and not the special
    // glyph.
    text += code->second == 0 ? std::string(" ") : std::string(cp437_to_utf8(code->second));
    rest.remove_prefix(decoded->length);
  }
  // Consumes one bar and 80 digits and leaves the next bar in place, so the same check serves both
  // colours.
  const auto colours = [&](std::string_view& from) {
    if (from.size() < kColumns + 1 || from[0] != '|') return false;
    const Json digits = std::string(from.substr(1, kColumns));
    from.remove_prefix(kColumns + 1);
    return is_hex_row(digits, kColumns);
  };
  // Remembers where the digits start before colours() moves rest on. The view still begins with
  // the bar, hence the 1 + column below.
  std::string_view foreground = rest;
  if (!colours(rest)) return "row " + number + ": expected | and 80 foreground digits after the glyphs";
  std::string_view background = rest;
  if (!colours(rest)) return "row " + number + ": expected | and 80 background digits";
  // Nothing may follow the closing bar, not even a carriage return.
  if (rest != "|") return "row " + number + ": expected a closing | after the background";
  for (std::size_t column = 0; column < kColumns; ++column) {
    // The background is the high half and goes first: background 8 and foreground c make 8c.
    attrs += background[1 + column];
    attrs += foreground[1 + column];
  }
  return "";
}

}  // namespace

EventsRead read_event_lines(std::string_view json_lines) {
  std::vector<Json> events;
  std::size_t at = 0;
  // Empty lines are counted although they are skipped, so the error names the line's true place in
  // the input.
  for (int number = 1; at < json_lines.size(); ++number) {
    const std::string_view line = next_line(json_lines, at);
    if (line.empty()) continue;
    Json event = Json::parse(line, nullptr, false);
    if (!event.is_object()) return {std::nullopt, "line " + std::to_string(number) + " is not a JSON object"};
    events.push_back(std::move(event));
  }
  return {std::move(events), ""};
}

std::optional<std::string> screen_row(const Json& event, std::size_t row) {
  if (!has_screen(event) || row >= kRows) return std::nullopt;
  const std::string& chars = event["chars"][row].get_ref<const std::string&>();
  const std::string& attrs = event["attrs"][row].get_ref<const std::string&>();
  std::string glyphs, foreground, background;
  for (std::size_t column = 0; column < kColumns; ++column) {
    // The digits 4 and 1 give 4 * 16 + 1 = 65. The attribute's first digit is the background,
    // although the background column is printed last.
    glyphs += glyph_of(static_cast<std::uint8_t>(hex_value(chars[2 * column]) * 16 + hex_value(chars[2 * column + 1])));
    background += attrs[2 * column];
    foreground += attrs[2 * column + 1];
  }
  return "|" + glyphs + "|" + foreground + "|" + background + "|";
}

ExpectedWritten write_expected(const std::vector<Json>& events) {
  std::string out(kHeader);
  for (const Json& event : events) {
    out += event_line(event) + "\n";
    if (!has_screen(event)) continue;
    out += "cursor " + event["cursor"][0].dump() + " " + event["cursor"][1].dump() + "\n";
    for (std::size_t row = 0; row < kRows; ++row) {
      const std::string number = std::to_string(row + 1);
      // Pads the row number to two places so the bars line up. screen_row has a value here, as
      // has_screen was checked and row stays below 25.
      out += std::string(2 - number.size(), ' ') + number + *screen_row(event, row) + "\n";
    }
  }
  const EventsRead back = read_expected(out);
  if (!back.events) return {std::nullopt, "the expected file would not read back: " + back.error};
  for (std::size_t i = 0; i < events.size(); ++i) {
    // The text member is not written, only rebuilt from the codes. An event whose text shows B
    // where the code is 41, an A, would come back changed and is refused.
    if ((*back.events)[i] != events[i]) {
      return {std::nullopt,
              "event " + std::to_string(i + 1) + " would not read back the same (its text does not show its codes)"};
    }
  }
  return {std::move(out), ""};
}

EventsRead read_expected(std::string_view text) {
  std::vector<Json> events;
  std::size_t at = 0;
  int number = 0;
  // Reads number by reference, so the message names the line last read.
  const auto fail = [&](const std::string& what) {
    return EventsRead{std::nullopt, "line " + std::to_string(number) + ": " + what};
  };
  bool screen_allowed = false;  // right after an event's line
  while (at < text.size()) {
    const std::string_view line = next_line(text, at);
    ++number;
    // Such lines may stand between an event and its cursor line, but not among the 25 rows, where
    // each line goes to read_row.
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '{') {
      Json event = Json::parse(line, nullptr, false);
      if (!event.is_object()) return fail("not a JSON object");
      events.push_back(std::move(event));
      screen_allowed = true;
      continue;
    }
    int row_of_cursor = 0;
    int column_of_cursor = 0;
    char end = 0;
    // The trailing %c catches anything after the second number and makes the count 3, which is
    // refused. The copy to std::string supplies the terminating zero that sscanf needs.
    if (!screen_allowed ||
        std::sscanf(std::string(line).c_str(), "cursor %d %d%c", &row_of_cursor, &column_of_cursor, &end) != 2) {
      return fail("expected an event (a JSON object) or, after one, its cursor");
    }
    // Allows one screen for each event. The flag is set only after an event is stored, so
    // events.back() exists here.
    screen_allowed = false;
    Json& event = events.back();
    // An event that already holds a snapshot member in its JSON would have it overwritten by the
    // rows.
    for (const std::string_view member : kSnapshotMembers) {
      if (event.contains(member)) return fail("a screen after an event that holds " + std::string(member));
    }
    Json chars = Json::array(), attrs = Json::array(), rows = Json::array();
    for (std::size_t row = 0; row < kRows; ++row) {
      if (at >= text.size()) return fail("the screen ends before its 25 rows");
      const std::string_view row_line = next_line(text, at);
      ++number;
      std::string codes, colours, shown;
      const std::string error = read_row(row_line, row, codes, colours, shown);
      if (!error.empty()) return fail(error);
      chars.push_back(codes);
      attrs.push_back(colours);
      rows.push_back(shown);
    }
    event["cursor"] = {row_of_cursor, column_of_cursor};
    event["chars"] = std::move(chars);
    event["attrs"] = std::move(attrs);
    event["text"] = std::move(rows);
  }
  return {std::move(events), ""};
}

}  // namespace drovak
