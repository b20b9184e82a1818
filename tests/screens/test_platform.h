#pragma once
// The screens' tests on the shared fakes: typed keys from a string, a clock
// fixed at noon, the two pictures held in memory, a trace that keeps every
// event with a copy of the screen it saw, and a speaker that notes when it
// was silenced.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/headless/headless_display.h"
#include "tests/support/fake_platform.h"

namespace drovak::testing {

// Plays nothing (every queued entry counts as played at once) and notes when
// it was silenced, as the number of trace events by then.
class RecordingSpeaker final : public Speaker {
 public:
  explicit RecordingSpeaker(const RecordingTrace& trace) : trace_(trace) {}
  void bell() override {}
  void silence() override { silenced_after.push_back(trace_.events.size()); }

  std::vector<std::size_t> silenced_after;

 private:
  const RecordingTrace& trace_;
};

// A picture file: the header, then every cell given as one code and attribute,
// n data bytes in all (a short file holds fewer: `held` of them).
std::vector<std::uint8_t> picture_file(std::uint8_t code, std::uint8_t attr, int n = 4000,
                                       std::optional<int> held = std::nullopt);

// The keys are typed, '\n' as Enter; the input then ends.
struct TestPlatform {
  explicit TestPlatform(std::string_view keys);

  FakeKeyboard keyboard;
  FakeClock clock;
  RecordingTrace trace;
  MemoryFiles files;
  HeadlessDisplay display;
  RecordingSpeaker speaker{trace};
  Platform platform;
};

// The picture cells the test pictures are drawn with.
inline constexpr std::uint8_t kTitleCode = 'T';
inline constexpr std::uint8_t kTitleAttr = 0x1E;
inline constexpr std::uint8_t kEndCode = 'E';
inline constexpr std::uint8_t kEndAttr = 0x4F;

}  // namespace drovak::testing
