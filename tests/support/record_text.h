#pragma once
// A record's text as tests compare it: its keys alone, and its lines with
// what differs from one run to the next (the keys' times, the screens'
// checks, which the replay compares itself) blanked out.

#include <string>
#include <string_view>

namespace drovak::testing {

// Every key the record holds, in the key notation, one after the other
// (Enter as {Enter}): "go walk{Esc}{Enter}". Empty for a malformed record.
std::string recorded_keys(std::string_view record_text);

// The record with each key's time written as "_" and each check's hash as
// "_": "key _ w", "check 3 _".
std::string without_times_and_checks(std::string_view record_text);

}  // namespace drovak::testing
