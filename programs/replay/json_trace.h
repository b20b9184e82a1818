#pragma once
// The replay's event stream: each thing the program does, one JSON object a
// line, in the shape other tools parse (cursor, chars, attrs, text snapshots).

#include <ostream>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/screen.h"
#include "platform/sound.h"
#include "platform/trace.h"

namespace drovak {

using Json = nlohmann::ordered_json;

// The four snapshot members of an event, added to it.
void add_snapshot(Json& event, const ScreenView& view);

// One event as a line of the stream, without its line end. Bytes that are
// not UTF-8 are shown as U+FFFD rather than ending the replay; DEL and the C1
// controls, which JSON lets through as they are, are written as \u escapes,
// so that no text from a record or an argument reaches a terminal as a control.
std::string json_line(const Json& event);

Json music_event(std::string_view text, MusicMode mode, std::span<const SoundEntry> entries);

class JsonTrace final : public Trace {
 public:
  explicit JsonTrace(std::ostream& out) : out_(out) {}

  void input_started(InputKind kind, const ScreenView& view) override;
  void bell() override;
  void picture_loaded(std::string_view file, const ScreenView& view) override;
  void music_played(std::string_view text, MusicMode mode, std::span<const SoundEntry> entries) override;
  void pause_started(int steps, const ScreenView& view) override;
  void program_ended(int status, const ScreenView& view) override;
  void input_exhausted(const ScreenView& view) override;

  // True once "end" or "eof" has been written: the stream is complete and
  // nothing more is written to it.
  bool finished() const { return finished_; }

 private:
  void emit(const Json& event);

  std::ostream& out_;
  int waits_ = 0;
  bool finished_ = false;
};

}  // namespace drovak
