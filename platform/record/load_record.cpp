/*
 * Turns a record file into a LoadedRecord by reading it whole into memory and handing the text to
 * parse_record. An unreadable or malformed record comes back empty with `error` set, while one cut
 * inside its last line keeps the lines before it and carries a `notice`.
 */
#include "platform/record/load_record.h"

#include <cerrno>
#include <cstring>

#include "platform/printable.h"
#include "platform/read_whole.h"

namespace drovak {

LoadedRecord load_record(const std::string& file) {
  const std::string shown = printable_path(file);
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return {{}, shown, record_unreadable_text(shown, std::strerror(errno)), std::nullopt};
  LoadedRecord loaded = load_record(stream, shown);
  std::fclose(stream);
  return loaded;
}

// Leaves the stream open on every path: closing it is the caller's part, as in the overload above.
LoadedRecord load_record(std::FILE* stream, const std::string& shown) {
  std::string text;
  if (const auto failure = read_whole_stream(stream, text)) {
    return {{}, shown, record_unreadable_text(shown, *failure), std::nullopt};
  }
  ParsedRecord parsed = parse_record(text);
  if (parsed.error) return {{}, shown, record_error_text(shown, *parsed.error), std::nullopt};
  std::optional<std::string> notice;
  if (parsed.cut_line) notice = record_cut_notice(shown, *parsed.cut_line);
  return {std::move(parsed.record), shown, std::nullopt, std::move(notice)};
}

std::string record_error_text(std::string_view shown, const RecordError& error) {
  std::string where = std::string(shown) + ":" + std::to_string(error.line) + ":";
  if (error.column > 0) where += std::to_string(error.column) + ":";
  return where + " " + error.message;
}

std::string record_unreadable_text(std::string_view shown, std::string_view reason) {
  return "cannot read record '" + std::string(shown) + "': " + std::string(reason);
}

std::string record_cut_notice(std::string_view shown, int cut_line) {
  return std::string(shown) + ":" + std::to_string(cut_line) +
         ": the record is cut short inside its last line, which is left out; replayed up to line " +
         std::to_string(cut_line - 1);
}

}  // namespace drovak
