/*
 * Turns music texts into JSON lines in the order given, all through one settings object.
 */
#include "programs/replay/music_command.h"

#include "console/music/music_notation.h"
#include "programs/replay/json_trace.h"

namespace drovak {

int run_music_command(const MusicCommand& command, std::ostream& out) {
  MusicSettings settings;  // as at program start
  for (const std::string& text : command.texts) {
    const auto entries = read_music(text, settings);
    if (!entries) {
      const Json error{{"event", "error"}, {"message", "Illegal function call"}, {"text", text}};
      out << json_line(error) << '\n';
      // A refused text alone still returns 0.
      break;
    }
    out << json_line(music_event(text, settings.mode, *entries)) << '\n';
  }
  // Flushed before the test, so that a late write failure returns 1.
  out.flush();
  return out ? 0 : 1;
}

}  // namespace drovak
