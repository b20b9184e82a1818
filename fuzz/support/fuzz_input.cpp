/*
 * Turns raw fuzz bytes into key presses, ends a run on a failed check and serves picture files
 * from a map in memory. Keys are decoded in one forward pass, in input order.
 */
#include "fuzz/support/fuzz_input.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace drovak::fuzz {

std::vector<Key> keys_from_bytes(std::span<const std::uint8_t> bytes) {
  constexpr std::uint8_t kLastNamed = static_cast<std::uint8_t>(KeyName::Unmapped);
  std::vector<Key> keys;
  keys.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    // Tested before the named range, which also covers 10. The bytes 0, 10 still type character
    // 10, because the 0 branch consumes its follower; a 0 at the very end gives no key.
    if (b == '\n') {
      keys.push_back(Key::named(KeyName::Enter));
    } else if (b == 0) {
      if (++i < bytes.size()) keys.push_back(Key::character(bytes[i]));
    } else if (b <= kLastNamed) {
      keys.push_back(Key::named(static_cast<KeyName>(b)));
    } else if (b == kLastNamed + 1) {
      keys.push_back(Key::named(KeyName::CtrlEnd));
    } else {
      keys.push_back(Key::character(b));
    }
  }
  return keys;
}

void fail(std::string_view what) {
  std::fprintf(stderr, "fuzz check failed: %.*s\n", static_cast<int>(what.size()), what.data());
  std::abort();
}

FileRead MemoryFiles::read_picture(std::string_view name, std::size_t max_bytes) {
  const auto found = files.find(name);
  if (found == files.end()) return FileRead{FileRead::Status::NotFound, {}};
  const std::vector<std::uint8_t>& bytes = found->second;
  // A longer file is cut to max_bytes and still reported as Ok.
  const std::size_t size = std::min(max_bytes, bytes.size());
  return FileRead{FileRead::Status::Ok,
                  std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(size))};
}

}  // namespace drovak::fuzz
