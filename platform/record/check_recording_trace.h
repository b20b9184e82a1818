#pragma once
// What the game shows, checked into the record at each input wait: the
// screen's check is written as the game reaches the wait, before any key of
// that input is read. Everything goes on to the trace it wraps.

#include "platform/record/game_record.h"
#include "platform/trace.h"

namespace drovak {

class CheckRecordingTrace final : public ForwardingTrace {
 public:
  CheckRecordingTrace(Trace& trace, RecordWriter& record) : ForwardingTrace(trace), record_(record) {}

  void input_started(InputKind kind, const ScreenView& view) override;

 private:
  RecordWriter& record_;
  int waits_ = 0;
};

}  // namespace drovak
