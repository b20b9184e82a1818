#pragma once
// Where the Web Audio speaker queues its next chunk on the audio clock: a pure
// decision, so that its cases can be tested without a browser.

namespace drovak {

// After a silence the first chunk starts this far ahead of the audio clock.
inline constexpr double kChunkStartSeconds = 0.03;
// Never more than this is queued ahead: beyond it the audio clock is another
// one than the chunks were queued on (the page went over to its own clock
// where the browser refused to sound, or back).
inline constexpr double kChunkMostAheadSeconds = 1.0;

// The start of the next chunk, given where the chunks queued so far end and
// the audio clock's time now (both in seconds). While some of what was queued
// is still to be heard, however little, the next chunk follows it on:
// starting afresh then would leave a gap in the sound. Only after a silence,
// when the page fell so far behind that what it queued has run out, or on
// another clock, does it start afresh just ahead.
constexpr double next_chunk_start(double queued_end, double now) {
  if (queued_end <= now || queued_end > now + kChunkMostAheadSeconds) return now + kChunkStartSeconds;
  return queued_end;
}

}  // namespace drovak
