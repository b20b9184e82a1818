/*
 * Builds picture files in memory and gives the fake platform two, one code and attribute repeated
 * throughout each.
 */
#include "tests/game/screens/test_platform.h"

namespace drovak::testing {

std::vector<std::uint8_t> picture_file(std::uint8_t code, std::uint8_t attr, int n, std::optional<int> held) {
  // The length goes low byte first: 4000 is 0x0FA0, stored as 0xA0, 0x0F.
  std::vector<std::uint8_t> file{
      0xFD, 0x00, 0xB8, 0x00, 0x00, static_cast<std::uint8_t>(n & 0xFF), static_cast<std::uint8_t>(n >> 8)};
  // The header still claims n bytes when held is smaller, which makes a truncated file.
  const int data = held.value_or(n);
  for (int i = 0; i < data; ++i) file.push_back(i % 2 == 0 ? code : attr);
  return file;
}

TestPlatform::TestPlatform(std::string_view keys) : FakePlatform({.keys = keys}) {
  files.add("DROVAK!.SCR", picture_file(kTitleCode, kTitleAttr));
  files.add("endvak.scr", picture_file(kEndCode, kEndAttr));
}

}  // namespace drovak::testing
