/*
 * Folds a screen's cells and cursor into one 32-bit number, byte by byte, and writes it as text.
 */
#include "platform/record/screen_check.h"

#include <cstdio>

namespace drovak {
namespace {

constexpr std::uint32_t kFnvOffsetBasis = 2166136261u;
constexpr std::uint32_t kFnvPrime = 16777619u;

// The product wraps modulo 2^32, as unsigned arithmetic does; the hash relies on it.
constexpr std::uint32_t mixed(std::uint32_t hash, std::uint8_t byte) { return (hash ^ byte) * kFnvPrime; }

}  // namespace

std::uint32_t screen_check(const ScreenView& view) {
  std::uint32_t hash = kFnvOffsetBasis;
  for (const Cell& cell : view.cells) {
    hash = mixed(hash, cell.code);
    hash = mixed(hash, cell.attr);
  }
  hash = mixed(hash, static_cast<std::uint8_t>(view.cursor_row));
  return mixed(hash, static_cast<std::uint8_t>(view.cursor_column));
}

std::string screen_check_text(std::uint32_t hash) {
  // Eight digits and the terminating null.
  char text[9];
  std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hash));
  return text;
}

}  // namespace drovak
