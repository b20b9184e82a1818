// The line editor's key handling under any key sequence: the line never grows
// past its limit, the editing position stays on the line, a refused key
// changes nothing and only Enter finishes a line.

#include <cstddef>
#include <cstdint>
#include <span>

#include "console/line_editor.h"
#include "fuzz/support/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace drovak;
  LineState line;
  for (const Key& key : fuzz::keys_from_bytes(std::span(data, size))) {
    const LineState before = line;
    const KeyOutcome outcome = apply_key(line, key);
    fuzz::check(line.text.size() <= kMaxLineLength, "the line grew past its limit");
    fuzz::check(line.cursor <= line.text.size(), "the editing position left the line");
    if (outcome == KeyOutcome::Refused) fuzz::check(line == before, "a refused key changed the line");
    fuzz::check((outcome == KeyOutcome::Finished) == (key.name == KeyName::Enter),
                "a line finished on a key other than Enter");
    if (key.name == KeyName::Char && outcome == KeyOutcome::Edited) {
      fuzz::check(line.cursor == before.cursor + 1 && static_cast<std::uint8_t>(line.text[before.cursor]) == key.code,
                  "a typed character is not where it was typed");
    }
    if (outcome == KeyOutcome::Finished) line = LineState{};
  }
  return 0;
}
