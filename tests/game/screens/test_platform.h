#pragma once
// The screens' tests on the fake platform: typed keys from a string, the
// clock at noon and the two pictures held in memory.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/fake_platform.h"

namespace drovak::testing {

// A picture file: the header, then every cell given as one code and attribute,
// n data bytes in all (a short file holds fewer: `held` of them).
std::vector<std::uint8_t> picture_file(std::uint8_t code, std::uint8_t attr, int n = 4000,
                                       std::optional<int> held = std::nullopt);

// The keys are typed, '\n' as Enter; the input then ends.
struct TestPlatform : FakePlatform {
  explicit TestPlatform(std::string_view keys = {});
};

// The picture cells the test pictures are drawn with.
inline constexpr std::uint8_t kTitleCode = 'T';
inline constexpr std::uint8_t kTitleAttr = 0x1E;
inline constexpr std::uint8_t kEndCode = 'E';
inline constexpr std::uint8_t kEndAttr = 0x4F;

// The prompt at the foot of an instructions page.
inline const std::string kPagePrompt = "Press [Return] to continue...";

}  // namespace drovak::testing
