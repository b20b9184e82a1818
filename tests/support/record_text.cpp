/*
 * Reduces a record's text to what two runs can share, by parsing out its keys or by rewriting its
 * lines with regular expressions.
 */
#include "tests/support/record_text.h"

#include <regex>

#include "platform/headless/key_notation.h"
#include "platform/record/game_record.h"

namespace drovak::testing {

std::string recorded_keys(std::string_view record_text) {
  std::string keys;
  for (const Key key : parse_record(record_text).record.keys) keys += key_notation_text(key);
  return keys;
}

std::string without_times_and_checks(std::string_view record_text) {
  static const std::regex key_time("^key [0-9]+ ", std::regex::multiline);
  // A hash of any length but eight hex digits stays as written, so a comparison still shows it.
  static const std::regex check_hash("^check ([0-9]+) [0-9a-fA-F]{8}$", std::regex::multiline);
  const std::string text(record_text);
  return std::regex_replace(std::regex_replace(text, key_time, "key _ "), check_hash, "check $1 _");
}

}  // namespace drovak::testing
