/*
 * Writes a numbered screen check, counting from 1 as RecordParser expects, then forwards the call.
 */
#include "platform/record/check_recording_trace.h"

#include "platform/record/screen_check.h"

namespace drovak {

void CheckRecordingTrace::input_started(InputKind kind, const ScreenView& view) {
  record_.check(++waits_, screen_check(view));
  trace_.input_started(kind, view);
}

}  // namespace drovak
