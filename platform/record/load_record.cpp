#include "platform/record/load_record.h"

#include "platform/printable.h"
#include "platform/read_whole.h"

namespace drovak {

LoadedRecord load_record(const std::string& file) {
  std::string text;
  const std::string shown = printable_path(file);
  if (const auto failure = read_whole_file(file, text)) {
    return {{}, shown, "cannot read record '" + shown + "': " + *failure, std::nullopt};
  }
  ParsedRecord parsed = parse_record(text);
  if (parsed.error) {
    std::string where = shown + ":" + std::to_string(parsed.error->line) + ":";
    if (parsed.error->column > 0) where += std::to_string(parsed.error->column) + ":";
    return {{}, shown, where + " " + parsed.error->message, std::nullopt};
  }
  std::optional<std::string> notice;
  if (parsed.cut_line) {
    notice = shown + ":" + std::to_string(*parsed.cut_line) +
             ": the record is cut short inside its last line, which is left out; replayed up to line " +
             std::to_string(*parsed.cut_line - 1);
  }
  return {std::move(parsed.record), shown, std::nullopt, std::move(notice)};
}

}  // namespace drovak
