#pragma once
// The expected events of a golden case as a text a reviewer reads in a diff:
// each event as one line of JSON without its snapshot, and a snapshot as its
// cursor and its 25 screen rows, one line a row, the glyphs with their
// foreground and background colours beside them:
//
//   {"event":"wait","input":"line","seq":3}
//   cursor 3 10
//    1|Command> walk                  ...|eeeeeeeeefffff...|0000000000000...|
//   ...
//   25|                               ...|7777777777777...|0000000000000...|
//
// A glyph column holds the 80 cells' code page 437 glyphs (code 0 as U+2400
// SYMBOL FOR NULL, since the replay shows it as a blank); a colour column holds
// one hexadecimal digit a cell: the low half of the attribute byte (the
// foreground) and its high half (the background, plus 8 when it blinks).
// Reading the text back gives the events exactly: every member of every event.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace drovak {

// The members of a "wait" event that make its snapshot, the screen.
inline constexpr std::string_view kSnapshotMembers[] = {"cursor", "chars", "attrs", "text"};

// Events as drovak-replay prints them, one JSON object a line. Nothing and an
// error naming the line when a line is not a JSON object.
struct EventsRead {
  std::optional<std::vector<nlohmann::json>> events;
  std::string error;
};
EventsRead read_event_lines(std::string_view json_lines);

// The events as an expected file. Nothing and an error when the text would not
// read back as the same events (a snapshot whose text does not show its codes).
struct ExpectedWritten {
  std::optional<std::string> text;
  std::string error;
};
ExpectedWritten write_expected(const std::vector<nlohmann::json>& events);

// An expected file's events; an error naming the line when it is malformed.
EventsRead read_expected(std::string_view text);

// One screen row of a snapshot as the expected file shows it, from the first
// `|` on (without the row number), or nothing when the snapshot does not hold
// that row in the usual shape.
std::optional<std::string> screen_row(const nlohmann::json& event, std::size_t row);

}  // namespace drovak
