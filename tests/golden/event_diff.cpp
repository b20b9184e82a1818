#include "tests/golden/event_diff.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include <nlohmann/json.hpp>

namespace drovak {
namespace {

using Json = nlohmann::json;

constexpr int kMostEventsShown = 3;
constexpr std::string_view kSnapshotMembers[] = {"cursor", "chars", "attrs", "text"};

struct Line {
  Json event;      // a string holding the raw line when it is not JSON
  bool valid = false;
};

std::vector<Line> read_lines(std::string_view stream) {
  std::vector<Line> lines;
  std::size_t start = 0;
  while (start < stream.size()) {
    std::size_t end = stream.find('\n', start);
    if (end == std::string_view::npos) end = stream.size();
    const std::string_view text = stream.substr(start, end - start);
    start = end + 1;
    if (text.empty()) continue;
    Line line{Json::parse(text, nullptr, false), true};
    if (line.event.is_discarded()) line = Line{Json(std::string(text)), false};
    lines.push_back(std::move(line));
  }
  return lines;
}

std::string kind_of(const Line& line) {
  if (!line.valid) return "not JSON";
  const auto found = line.event.find("event");
  std::string kind = found != line.event.end() && found->is_string() ? found->get<std::string>() : "?";
  if (kind == "wait") {
    if (line.event.contains("seq")) kind += " " + line.event["seq"].dump();
    if (line.event.contains("input")) kind += " (" + line.event["input"].dump() + ")";
  } else if (kind == "music" && line.event.contains("text")) {
    kind += " " + line.event["text"].dump();
  }
  return kind;
}

bool is_snapshot_member(const std::string& name) {
  return std::find(std::begin(kSnapshotMembers), std::end(kSnapshotMembers), name) !=
         std::end(kSnapshotMembers);
}

std::string row_text(const Json& rows, std::size_t row) {
  if (!rows.is_array() || row >= rows.size() || !rows[row].is_string()) return "(missing)";
  return rows[row].get<std::string>();
}

// Columns (1-based) at which two rows of hex digit pairs differ, as "3-10, 15".
std::string differing_columns(const std::string& a, const std::string& b) {
  std::ostringstream out;
  const std::size_t cells = std::max(a.size(), b.size()) / 2;
  int run_start = 0;
  const auto flush = [&](int end) {
    if (run_start == 0) return;
    if (out.tellp() > 0) out << ", ";
    out << run_start;
    if (end > run_start) out << '-' << end;
    run_start = 0;
  };
  for (std::size_t cell = 0; cell < cells; ++cell) {
    const bool same = a.substr(2 * cell, 2) == b.substr(2 * cell, 2);
    const int column = static_cast<int>(cell) + 1;
    if (!same && run_start == 0) run_start = column;
    if (same) flush(column - 1);
  }
  flush(static_cast<int>(cells));
  return out.str();
}

void describe_snapshot(std::ostream& out, const Json& expected, const Json& actual) {
  if (expected.value("cursor", Json()) != actual.value("cursor", Json())) {
    out << "    cursor: expected " << expected.value("cursor", Json()).dump() << ", actual "
        << actual.value("cursor", Json()).dump() << '\n';
  }
  const Json no_rows = Json::array();
  const Json& expected_text = expected.contains("text") ? expected["text"] : no_rows;
  const Json& actual_text = actual.contains("text") ? actual["text"] : no_rows;
  const std::size_t rows = std::max(expected_text.size(), actual_text.size());
  for (std::size_t row = 0; row < rows; ++row) {
    const std::string e = row_text(expected_text, row);
    const std::string a = row_text(actual_text, row);
    if (e != a) {
      out << "    row " << row + 1 << " expected |" << e << "|\n";
      out << "    row " << row + 1 << " actual   |" << a << "|\n";
    }
  }
  for (const char* layer : {"chars", "attrs"}) {
    const Json& e_rows = expected.contains(layer) ? expected[layer] : no_rows;
    const Json& a_rows = actual.contains(layer) ? actual[layer] : no_rows;
    const std::size_t count = std::max(e_rows.size(), a_rows.size());
    for (std::size_t row = 0; row < count; ++row) {
      const std::string e = row_text(e_rows, row);
      const std::string a = row_text(a_rows, row);
      if (e == a) continue;
      // Differing characters already show in the text rows above, unless two
      // codes look alike there (0 and the blank).
      if (std::string(layer) == "chars" && row_text(expected_text, row) != row_text(actual_text, row)) {
        continue;
      }
      out << "    row " << row + 1 << ' ' << (std::string(layer) == "attrs" ? "colours" : "codes")
          << " differ in columns " << differing_columns(e, a) << '\n';
    }
  }
}

// A tune's entries: the counts and the first entry that differs.
void describe_entries(std::ostream& out, const Json& expected, const Json& actual) {
  out << "    entries: expected " << expected.size() << ", actual " << actual.size() << '\n';
  const std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (expected[i] == actual[i]) continue;
    out << "    entry " << i + 1 << ": expected " << expected[i].dump() << ", actual "
        << actual[i].dump() << '\n';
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
  if (!expected.valid || !actual.valid || !expected.event.is_object() || !actual.event.is_object()) {
    out << "    expected: " << expected.event.dump().substr(0, 200) << '\n';
    out << "    actual:   " << actual.event.dump().substr(0, 200) << '\n';
    return;
  }
  bool snapshot_differs = false;
  std::vector<std::string> names;
  for (const auto& [name, value] : expected.event.items()) names.push_back(name);
  for (const auto& [name, value] : actual.event.items()) {
    if (!expected.event.contains(name)) names.push_back(name);
  }
  for (const std::string& name : names) {
    const Json e = expected.event.value(name, Json());
    const Json a = actual.event.value(name, Json());
    if (e == a) continue;
    if (is_snapshot_member(name)) {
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

std::string describe_event_differences(std::string_view expected_stream,
                                       std::string_view actual_stream) {
  const std::vector<Line> expected = read_lines(expected_stream);
  const std::vector<Line> actual = read_lines(actual_stream);

  std::ostringstream out;
  int shown = 0;
  int differing = 0;
  const std::size_t common = std::min(expected.size(), actual.size());
  for (std::size_t i = 0; i < common; ++i) {
    const bool same = expected[i].valid == actual[i].valid && expected[i].event == actual[i].event;
    if (same) continue;
    ++differing;
    if (shown++ < kMostEventsShown) describe_event(out, i, expected[i], actual[i]);
  }
  if (differing > kMostEventsShown) {
    out << "  ... and " << differing - kMostEventsShown << " more differing events\n";
  }
  if (expected.size() != actual.size()) {
    out << "  expected " << expected.size() << " events, actual " << actual.size() << '\n';
    const auto& longer = expected.size() > actual.size() ? expected : actual;
    const char* which = expected.size() > actual.size() ? "missing" : "extra";
    for (std::size_t i = common; i < longer.size() && i < common + kMostEventsShown; ++i) {
      out << "    " << which << " event " << i + 1 << ": " << kind_of(longer[i]) << '\n';
    }
  }
  return out.str();
}

}  // namespace drovak
