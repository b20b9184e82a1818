#pragma once
// Shared plumbing of the fuzz targets: fuzz bytes read as key presses, a
// failed check that stops the run with its reason, and the quiet back ends a
// console needs beside the headless ones.

#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"
#include "platform/headless/virtual_clock.h"
#include "platform/keyboard.h"
#include "platform/platform.h"
#include "platform/speaker.h"
#include "platform/trace.h"

namespace drovak::fuzz {

// Reads bytes as keys so that plain text seeds stay readable: '\n' is Enter,
// 1..16 (but 10) are the named keys in KeyName order, 17 is CtrlEnd, 0 takes
// the next byte as a character code (so every code can be typed), and any
// other byte is that character.
std::vector<Key> keys_from_bytes(std::span<const std::uint8_t> bytes);

// Prints the reason and aborts, which libFuzzer reports as a crash.
[[noreturn]] void fail(std::string_view what);
inline void check(bool holds, std::string_view what) {
  if (!holds) fail(what);
}

class SilentSpeaker final : public Speaker {
 public:
  void bell() override {}
  void silence() override {}
};

// Picture files held in memory, by exact name.
class MemoryFiles final : public Files {
 public:
  std::map<std::string, std::vector<std::uint8_t>, std::less<>> files;
  FileRead read_picture(std::string_view name, std::size_t max_bytes) override;
};

// A platform around a target's own display and keyboard, the other seams
// left quiet: a clock standing at noon, a silent speaker, no picture files
// and the silent trace.
struct QuietPlatform {
  QuietPlatform(Display& display, Keyboard& keyboard) : platform{display, keyboard, clock, speaker, files, trace} {}

  VirtualClock clock{0, TimeOfDay{12, 0, 0, 0}};
  SilentSpeaker speaker;
  MemoryFiles files;
  Trace trace;
  Platform platform;
};

}  // namespace drovak::fuzz
