#pragma once
// The ScreenImage file: a copy of the text screen's memory behind a 7-byte
// header. All words are 16-bit, least significant byte first:
//   byte 0     type marker (0xFD from the save operation; never looked at)
//   bytes 1-2  source segment (0xB800 for the colour text screen; ignored)
//   bytes 3-4  source offset (ignored)
//   bytes 5-6  n, the number of data bytes that follow
//   bytes 7..  n data bytes: character, attribute, character, ... row by row
// A full screen is 4000 data bytes; data past them lies off the visible page.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/screen.h"

namespace drovak {

inline constexpr std::size_t kScreenImageHeaderBytes = 7;
inline constexpr std::size_t kScreenImageLargestFile = kScreenImageHeaderBytes + 65535;
inline constexpr std::size_t kScreenDataBytes = 2 * kScreenRows * kScreenColumns;  // 4000

struct ScreenImageHeader {
  std::uint8_t marker = 0xFD;
  std::uint16_t segment = 0xB800;
  std::uint16_t offset = 0;
  std::uint16_t data_length = 0;
};

// The header at the start of `file`, or nothing when fewer than 7 bytes are there.
std::optional<ScreenImageHeader> read_screen_image_header(std::span<const std::uint8_t> file);

// Copies screen data onto the cells from the top-left character byte on: byte i
// goes to cell i / 2, as its character when i is even and its attribute when
// odd. Bytes past the 4000th are dropped.
void copy_screen_data(std::span<const std::uint8_t> data, CellGrid& cells);

// A whole-screen file as the save operation writes it: marker 0xFD, segment
// 0xB800, offset 0, n = 4000, then every cell.
std::vector<std::uint8_t> screen_image_file(const CellGrid& cells);

}  // namespace drovak
