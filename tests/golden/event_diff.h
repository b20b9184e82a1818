#pragma once
// Compares two replay event streams (JSON Lines) and describes the first
// differences for a person: the event's number and kind, the members that
// differ, and the differing screen rows as text, expected above actual.

#include <string>
#include <string_view>

namespace drovak {

// Empty when both streams hold the same events (member order does not count).
std::string describe_event_differences(std::string_view expected, std::string_view actual);

}  // namespace drovak
