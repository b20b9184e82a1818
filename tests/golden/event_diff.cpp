/*
 * Splits both streams into parsed lines, pairs them strictly by position and writes a report on
 * the pairs that are not equal. Nothing is realigned, so one event inserted early makes the pairs
 * after it compare shifted. For a pair of objects, ordinary members are printed by value, while
 * the snapshot members are gathered into one screen report that narrows from rows down to runs of
 * cells. Lines that do not parse stay in the list as strings, so they still take an event number.
 * No state is kept between calls.
 */
#include "tests/golden/event_diff.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/utf8.h"
#include "tests/golden/expected_file.h"

namespace drovak {
namespace {

using Json = nlohmann::json;

// Used twice and separately: for the pairs described in full, and for the missing or extra events
// listed at the end.
constexpr int kMostEventsShown = 3;

struct Line {
  Json event;  // a string holding the raw line when it is not JSON
  bool valid = false;
};

// Empty lines are dropped and take no event number. A last line without a newline is still read:
// end becomes the size, start moves past it and the loop stops.
std::vector<Line> read_lines(std::string_view stream) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < stream.size()) {
    std::size_t end = stream.find('\n', start);
    if (end == std::string_view::npos) end = stream.size();
    const std::string_view text = stream.substr(start, end - start);
    start = end + 1;
    if (text.empty()) continue;
    // The false turns exceptions off, so a bad line comes back as a discarded value, which the
    // next line swaps for the raw text.
    Line line{Json::parse(text, nullptr, false), true};
    if (line.event.is_discarded()) line = Line{Json(std::string(text)), false};
    lines.push_back(std::move(line));
  }
  return lines;
}

// Gives a short label such as wait 1 ("line"); dump() keeps the quotes around strings. find() on
// JSON that is not an object yields end(), so such a line is labelled "?" instead of failing.
std::string kind_of(const Line& line) {
  if (!line.valid) return "not JSON";
  const auto found = line.event.find("event");
  std::string kind = found != line.event.end() && found->is_string() ? found->get<std::string>() : "?";
  if (kind == "wait") {
    // Appended piece by piece: "x" + string makes GCC 12 warn falsely at -O3.
    if (line.event.contains("seq")) kind.append(" ").append(line.event["seq"].dump());
    if (line.event.contains("input")) kind.append(" (").append(line.event["input"].dump()).append(")");
  } else if (kind == "music" && line.event.contains("text")) {
    kind.append(" ").append(line.event["text"].dump());
  }
  return kind;
}

bool is_snapshot_member(const std::string& name) {
  return std::find(std::begin(kSnapshotMembers), std::end(kSnapshotMembers), name) != std::end(kSnapshotMembers);
}

// Returns a placeholder rather than failing, so a snapshot with rows missing or of the wrong type
// can still be reported.
std::string row_text(const Json& rows, std::size_t row) {
  if (!rows.is_array() || row >= rows.size() || !rows[row].is_string()) return "(missing)";
  return rows[row].get<std::string>();
}

constexpr const char* kColourNames[16] = {
    "black",     "blue",       "green",       "cyan",       "red",       "magenta",       "brown",  "light grey",
    "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"};

// An attribute byte as its two digits and what they mean: "1e yellow on blue".
std::string colour_name(int attr) {
  // Must come first: -1 marks a cell without a value and cannot index the tables below.
  if (attr < 0) return "(none)";
  constexpr const char* kHex = "0123456789abcdef";
  std::string name = {kHex[attr >> 4], kHex[attr & 15]};
  // For 8c the low half c gives light red. The high half 8 loses its top bit and gives black, and
  // that bit is reported as blinking instead.
  name += std::string(" ") + kColourNames[attr & 15] + " on " + kColourNames[(attr >> 4) & 7];
  if ((attr & 0x80) != 0) name += ", blinking";
  return name;
}

// One cell of a snapshot: its glyph as the text shows it, its code and its
// attribute byte (-1 where the snapshot has no such cell).
struct Cell {
  std::string glyph;
  int code = -1;
  int attr = -1;
  bool operator==(const Cell&) const = default;
};

// Column 4 is read from characters 8 and 9, so the row needs at least 10 characters; a shorter one
// gives -1. Text that does not begin with a hexadecimal number makes stoul throw, which cells_of
// catches.
int byte_at(const Json& rows, std::size_t row, std::size_t column) {
  const std::string hex = row_text(rows, row);
  if (hex.size() < 2 * column + 2) return -1;
  return static_cast<int>(std::stoul(hex.substr(2 * column, 2), nullptr, 16));
}

// Gives 80 cells whatever the event holds, so two rows can be compared index by index. The event
// must be a JSON object, because value() throws on other types.
std::vector<Cell> cells_of(const Json& event, std::size_t row) {
  std::vector<Cell> cells(80);
  const Json none = Json::array();
  const std::string text = row_text(event.value("text", none), row);
  std::string_view rest = text;
  for (std::size_t column = 0; column < cells.size(); ++column) {
    // A glyph may take several bytes, so the text is consumed glyph by glyph while codes and
    // attributes are found by column. When the text runs short the glyph stays empty.
    if (const auto decoded = utf8::decode_front(rest)) {
      cells[column].glyph = std::string(rest.substr(0, decoded->length));
      rest.remove_prefix(decoded->length);
    }
    try {
      cells[column].code = byte_at(event.value("chars", none), row, column);
      cells[column].attr = byte_at(event.value("attrs", none), row, column);
    } catch (const std::exception&) {  // not hexadecimal: shown as no value
    }
  }
  return cells;
}

// Takes the cells from `from` up to but not including `to`, as codes() does.
std::string quoted(const std::vector<Cell>& cells, std::size_t from, std::size_t to) {
  std::string out = "\"";
  for (std::size_t c = from; c < to; ++c) out += cells[c].glyph;
  return out + "\"";
}

std::string codes(const std::vector<Cell>& cells, std::size_t from, std::size_t to) {
  constexpr const char* kHex = "0123456789abcdef";
  std::string out = " (codes";
  for (std::size_t c = from; c < to; ++c) {
    const int code = cells[c].code;
    out += code < 0 ? std::string(" none") : std::string{' ', kHex[code >> 4], kHex[code & 15]};
  }
  return out + ")";
}

// Every differing cell of a row with both of its values, in runs of columns
// that share their expected and their actual colour.
void describe_cells(std::ostream& out, const std::vector<Cell>& expected, const std::vector<Cell>& actual) {
  std::size_t column = 0;
  while (column < expected.size()) {
    if (expected[column] == actual[column]) {
      ++column;
      continue;
    }
    std::size_t end = column + 1;
    // A run goes on while the cells differ and both colours stay the same; glyphs may change
    // within it. If the expected colours are 0c 0c 0c 1e against 8c throughout, the run stops
    // after column 3 and column 4 starts a new one.
    while (end < expected.size() && !(expected[end] == actual[end]) && expected[end].attr == expected[column].attr &&
           actual[end].attr == actual[column].attr) {
      ++end;
    }
    const std::string e = quoted(expected, column, end);
    const std::string a = quoted(actual, column, end);
    // Two codes that look alike (0 and the blank) are told apart by their codes.
    bool codes_differ = false;
    for (std::size_t c = column; c < end; ++c) codes_differ = codes_differ || expected[c].code != actual[c].code;
    // When the quoted texts already differ the codes would add nothing, so they are left out.
    const bool show_codes = e == a && codes_differ;
    out << "      column";
    if (end - column > 1) {
      // column counts from 0 and end is exclusive, so column 12 and end 14 print as 13-14.
      out << "s " << column + 1 << '-' << end;
    } else {
      out << ' ' << column + 1;
    }
    out << ": expected " << e << (show_codes ? codes(expected, column, end) : "") << " in "
        << colour_name(expected[column].attr) << ", actual " << a << (show_codes ? codes(actual, column, end) : "")
        << " in " << colour_name(actual[column].attr) << '\n';
    column = end;
  }
}

void describe_snapshot(std::ostream& out, const Json& expected, const Json& actual) {
  if (expected.value("cursor", Json()) != actual.value("cursor", Json())) {
    out << "    cursor: expected " << expected.value("cursor", Json()).dump() << ", actual "
        << actual.value("cursor", Json()).dump() << '\n';
  }
  for (std::size_t row = 0; row < 25; ++row) {
    const std::vector<Cell> e = cells_of(expected, row);
    const std::vector<Cell> a = cells_of(actual, row);
    // The same cells from rows of another length still differ as members.
    const bool same_members = [&] {
      for (const char* layer : {"chars", "attrs", "text"}) {
        if (row_text(expected.value(layer, Json()), row) != row_text(actual.value(layer, Json()), row)) return false;
      }
      return true;
    }();
    if (same_members) continue;
    // The rows as the expected file shows them: glyphs, foreground, background.
    const auto shown = [&](const Json& event) {
      // screen_row needs the whole snapshot in its proper shape. One malformed row anywhere
      // therefore makes every row of that event fall back to its text between bars.
      const auto line = screen_row(event, row);
      return line ? *line : std::string("|").append(row_text(event.value("text", Json()), row)).append("|");
    };
    out << "    row " << row + 1 << " expected " << shown(expected) << '\n';
    out << "    row " << row + 1 << " actual   " << shown(actual) << '\n';
    describe_cells(out, e, a);
  }
}

// A tune's entries: the counts and the first entry that differs.
void describe_entries(std::ostream& out, const Json& expected, const Json& actual) {
  out << "    entries: expected " << expected.size() << ", actual " << actual.size() << '\n';
  // If one tune is the beginning of the other, no entry differs within the common length and only
  // the counts show the difference.
  const std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (expected[i] == actual[i]) continue;
    out << "    entry " << i + 1 << ": expected " << expected[i].dump() << ", actual " << actual[i].dump() << '\n';
    return;
  }
}

void describe_event(std::ostream& out, std::size_t index, const Line& expected, const Line& actual) {
  const std::string expected_kind = kind_of(expected);
  const std::string actual_kind = kind_of(actual);
  out << "  event " << index + 1 << ": ";
  if (expected_kind == actual_kind) {
    out << expected_kind << '\n';
  } else {
    out << "expected " << expected_kind << ", actual " << actual_kind << '\n';
  }
  // The code below calls value(), which throws unless the event is an object. Other pairs are
  // shown whole, cut to 200 characters, and end here.
  if (!expected.valid || !actual.valid || !expected.event.is_object() || !actual.event.is_object()) {
    out << "    expected: " << expected.event.dump().substr(0, 200) << '\n';
    out << "    actual:   " << actual.event.dump().substr(0, 200) << '\n';
    return;
  }
  bool snapshot_differs = false;
  // The expected event's members come first, then those that only the actual one has, so a shared
  // member is compared once.
  std::vector<std::string> names;
  for (const auto& [name, value] : expected.event.items()) names.push_back(name);
  for (const auto& [name, value] : actual.event.items()) {
    if (!expected.event.contains(name)) names.push_back(name);
  }
  for (const std::string& name : names) {
    // Null stands in for an absent member and is printed as (none).
    const Json e = expected.event.value(name, Json());
    const Json a = actual.event.value(name, Json());
    if (e == a) continue;
    if (is_snapshot_member(name)) {
      // Only noted here, because these members together describe one screen, which is printed once
      // after the others.
      snapshot_differs = true;
      continue;
    }
    if (name == "entries" && e.is_array() && a.is_array()) {
      describe_entries(out, e, a);
      continue;
    }
    out << "    " << name << ": expected " << (e.is_null() ? "(none)" : e.dump()) << ", actual "
        << (a.is_null() ? "(none)" : a.dump()) << '\n';
  }
  if (snapshot_differs) describe_snapshot(out, expected.event, actual.event);
}

}  // namespace

std::string describe_event_differences(std::string_view expected_stream, std::string_view actual_stream) {
  const std::vector<Line> expected = read_lines(expected_stream);
  const std::vector<Line> actual = read_lines(actual_stream);

  std::ostringstream out;
  int shown = 0;
  int differing = 0;
  const std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    // The flag is compared too: a raw line abc and a JSON line "abc" both hold the string abc and
    // would otherwise count as equal.
    const bool same = expected[i].valid == actual[i].valid && expected[i].event == actual[i].event;
    if (same) continue;
    ++differing;
    if (shown++ < kMostEventsShown) describe_event(out, i, expected[i], actual[i]);
  }
  // With 10 differing pairs, three are described and this line reports 7 more.
  if (differing > kMostEventsShown) {
    out << "  ... and " << differing - kMostEventsShown << " more differing events\n";
  }
  if (expected.size() != actual.size()) {
    out << "  expected " << expected.size() << " events, actual " << actual.size() << '\n';
    const auto& longer = expected.size() > actual.size() ? expected : actual;
    const char* which = expected.size() > actual.size() ? "missing" : "extra";
    // Starts after the last pair: with 2 expected and 1 actual, common is 1 and event 2 is listed
    // as missing.
    for (std::size_t i = common; i < longer.size() && i < common + kMostEventsShown; ++i) {
      out << "    " << which << " event " << i + 1 << ": " << kind_of(longer[i]) << '\n';
    }
  }
  return out.str();
}

}  // namespace drovak
