#pragma once
// What the game shows, checked into the record at each input wait: the
// screen's check is written as the game reaches the wait, before any key of
// that input is read. Everything goes on to the trace it wraps.

#include "platform/record/game_record.h"
#include "platform/trace.h"

namespace drovak {

class CheckRecordingTrace final : public Trace {
 public:
  CheckRecordingTrace(Trace& trace, RecordWriter& record) : trace_(trace), record_(record) {}

  void input_started(InputKind kind, const ScreenView& view) override;
  void bell() override { trace_.bell(); }
  void picture_loaded(std::string_view file, const ScreenView& view) override { trace_.picture_loaded(file, view); }
  void music_played(std::string_view text, MusicMode mode, std::span<const SoundEntry> entries) override {
    trace_.music_played(text, mode, entries);
  }
  void pause_started(int steps, const ScreenView& view) override { trace_.pause_started(steps, view); }
  void program_ended(int status, const ScreenView& view) override { trace_.program_ended(status, view); }
  void input_exhausted(const ScreenView& view) override { trace_.input_exhausted(view); }

 private:
  Trace& trace_;
  RecordWriter& record_;
  int waits_ = 0;
};

}  // namespace drovak
