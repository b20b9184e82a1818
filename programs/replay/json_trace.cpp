/*
 * Writes a replay as a stream of JSON objects, one to a line. Each callback builds an object that
 * starts with its event name, adds its own members and, where it is given a screen, a snapshot of
 * it, then passes it to emit, the one place that writes to the stream. An "end" or "eof" event
 * closes the stream, and events that come later are dropped.
 */
#include "programs/replay/json_trace.h"

#include <string>
#include <string_view>

#include "platform/cp437.h"

namespace drovak {
namespace {

std::string_view input_name(InputKind kind) {
  switch (kind) {
    case InputKind::Line: return "line";
    case InputKind::Answer: return "answer";
    case InputKind::Key: return "key";
  }
  return "line";
}

std::string_view mode_name(MusicMode mode) { return mode == MusicMode::Background ? "background" : "foreground"; }

Json entry_json(const SoundEntry& entry) {
  switch (entry.kind) {
    case SoundEntry::Kind::Note: return Json{{"kind", "note"}, {"ticks", entry.ticks}, {"hz", entry.hz}};
    case SoundEntry::Kind::Rest: return Json{{"kind", "rest"}, {"ticks", entry.ticks}};
    case SoundEntry::Kind::Gap: return Json{{"kind", "gap"}, {"ticks", entry.ticks}};
  }
  // Reached only by a kind that no case names; it puts a null in the list.
  return Json{};
}

// Both pairs of braces are needed: the inner pair becomes a member of an object, while a single
// pair would make an array of two strings. Members keep the order in which they are added, so
// "event" comes first in every line and the order of the callers' assignments is the order of the
// output.
Json event_of(std::string_view name) { return Json{{"event", name}}; }

}  // namespace

// Each row of chars and attrs is 160 hex digits, two to a cell, at the same offset in both: a cell
// in column 3 with code 0xDB and attribute 0x1E puts "db" and "1e" at offsets 6 and 7. The text
// row holds the same codes as UTF-8, so its byte offsets do not match the columns.
void add_snapshot(Json& event, const ScreenView& view) {
  constexpr std::string_view kDigits = "0123456789abcdef";

  Json chars = Json::array();
  Json attrs = Json::array();
  Json text = Json::array();
  for (int row = 0; row < kScreenRows; ++row) {
    std::string row_chars(2 * kScreenColumns, '0');
    std::string row_attrs(2 * kScreenColumns, '0');
    std::string row_text;
    // No code page 437 glyph needs more than three bytes in UTF-8.
    row_text.reserve(3 * kScreenColumns);
    for (int column = 0; column < kScreenColumns; ++column) {
      const Cell& cell = view.cells[static_cast<std::size_t>(row * kScreenColumns + column)];
      const auto at = static_cast<std::size_t>(2 * column);
      row_chars[at] = kDigits[cell.code >> 4];
      row_chars[at + 1] = kDigits[cell.code & 0x0F];
      row_attrs[at] = kDigits[cell.attr >> 4];
      row_attrs[at + 1] = kDigits[cell.attr & 0x0F];
      row_text += cp437_to_utf8(cell.code);
    }
    chars.push_back(std::move(row_chars));
    attrs.push_back(std::move(row_attrs));
    text.push_back(std::move(row_text));
  }
  event["cursor"] = Json::array({view.cursor_row, view.cursor_column});
  event["chars"] = std::move(chars);
  event["attrs"] = std::move(attrs);
  event["text"] = std::move(text);
}

std::string json_line(const Json& event) {
  // An indent of -1 keeps the event on one line, and line ends inside strings are escaped, so one
  // line is always one event. The replace handler stands in for the default one, which throws on
  // bytes that are not UTF-8.
  const std::string dumped = event.dump(-1, ' ', false, Json::error_handler_t::replace);
  std::string line;
  line.reserve(dumped.size());
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    const auto byte = static_cast<unsigned char>(dumped[i]);
    const auto next = i + 1 < dumped.size() ? static_cast<unsigned char>(dumped[i + 1]) : 0;
    // Outside strings the dump is ASCII without DEL, so these are in strings.
    if (byte == 0x7F || (byte == 0xC2 && next >= 0x80 && next <= 0x9F)) {
      const unsigned character = byte == 0x7F ? 0x7F : next;
      constexpr char kHex[] = "0123456789abcdef";
      line += "\\u00";
      line += kHex[character >> 4];
      line += kHex[character & 0xF];
      // The second byte is already in the escape; copied as well, it would leave a stray byte that
      // is not UTF-8.
      if (byte == 0xC2) ++i;
    } else {
      line += dumped[i];
    }
  }
  return line;
}

Json music_event(std::string_view text, MusicMode mode, std::span<const SoundEntry> entries) {
  Json event = event_of("music");
  event["text"] = text;
  event["mode"] = mode_name(mode);
  Json list = Json::array();
  for (const SoundEntry& entry : entries) list.push_back(entry_json(entry));
  event["entries"] = std::move(list);
  return event;
}

void JsonTrace::emit(const Json& event) {
  if (finished_) return;
  out_ << json_line(event) << '\n';
}

void JsonTrace::input_started(InputKind kind, const ScreenView& view) {
  Json event = event_of("wait");
  event["input"] = input_name(kind);
  // Counted before it is stored, so the first wait has seq 1.
  event["seq"] = ++waits_;
  add_snapshot(event, view);
  emit(event);
}

void JsonTrace::bell() { emit(event_of("beep")); }

void JsonTrace::picture_loaded(std::string_view file, const ScreenView& view) {
  Json event = event_of("picture");
  event["file"] = file;
  add_snapshot(event, view);
  emit(event);
}

void JsonTrace::music_played(std::string_view text, MusicMode mode, std::span<const SoundEntry> entries) {
  emit(music_event(text, mode, entries));
}

void JsonTrace::pause_started(int steps, const ScreenView& view) {
  Json event = event_of("pause");
  event["steps"] = steps;
  add_snapshot(event, view);
  emit(event);
}

void JsonTrace::program_ended(int status, const ScreenView& view) {
  Json event = event_of("end");
  event["status"] = status;
  add_snapshot(event, view);
  emit(event);
  // Set only after emit, which would otherwise drop the end event itself.
  finished_ = true;
}

// Closes the stream as program_ended does, but the event has no status, only the last screen.
void JsonTrace::input_exhausted(const ScreenView& view) {
  Json event = event_of("eof");
  add_snapshot(event, view);
  emit(event);
  finished_ = true;
}

}  // namespace drovak
