#include "platform/web/chunk_schedule.h"

#include <gtest/gtest.h>

namespace drovak {
namespace {

// Where the next chunk of sound goes, for the page fed in time, late by a
// little, late past the end of what it queued, and on another clock.
TEST(ChunkSchedule, TheNextChunkFollowsOnWhileAnyOfTheSoundIsStillToBeHeard) {
  struct Case {
    const char* what;
    double queued_end;
    double now;
    double start;
  };
  const Case cases[] = {
      {"fed in time, 100 ms ahead", 10.1, 10.0, 10.1},
      {"late, 40 ms of sound left", 10.04, 10.0, 10.04},
      {"late, less left than a fresh start's lead", 10.02, 10.0, 10.02},
      {"very late, 1 ms left", 10.001, 10.0, 10.001},
      {"the sound has just run out", 10.0, 10.0, 10.03},
      {"after a silence", 4.0, 10.0, 10.03},
      {"nothing queued yet", 0.0, 0.5, 0.53},
      {"queued on another clock, far ahead", 20.0, 10.0, 10.03},
      {"as far ahead as ever allowed", 11.0, 10.0, 11.0},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(next_chunk_start(c.queued_end, c.now), c.start) << c.what;
  }
}

}  // namespace
}  // namespace drovak
