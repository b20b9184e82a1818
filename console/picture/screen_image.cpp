/*
 * Converts between the bytes of a picture file and the cells of the text screen. Loading reads the
 * header first, then copies the data behind it; saving writes the same fields in the same order,
 * so the two directions must change together.
 */
#include "console/picture/screen_image.h"

#include <algorithm>

namespace drovak {
namespace {

// Needs at + 1 inside bytes; the caller checks the size. Bytes A0 0F give 0x0FA0, which is 4000.
std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void put_word(std::vector<std::uint8_t>& bytes, std::uint16_t word) {
  bytes.push_back(static_cast<std::uint8_t>(word & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(word >> 8));
}

}  // namespace

std::optional<ScreenImageHeader> read_screen_image_header(std::span<const std::uint8_t> file) {
  if (file.size() < kScreenImageHeaderBytes) return std::nullopt;
  return ScreenImageHeader{file[0], word_at(file, 1), word_at(file, 3), word_at(file, 5)};
}

void copy_screen_data(std::span<const std::uint8_t> data, CellGrid& cells) {
  // Short data is fine too: cells beyond it keep their contents, and an odd length changes only
  // the last cell's character.
  const std::size_t visible = std::min(data.size(), kScreenDataBytes);
  for (std::size_t i = 0; i < visible; ++i) {
    Cell& cell = cells[i / 2];
    (i % 2 == 0 ? cell.code : cell.attr) = data[i];
  }
}

std::vector<std::uint8_t> screen_image_file(const CellGrid& cells) {
  const ScreenImageHeader header{0xFD, 0xB800, 0, static_cast<std::uint16_t>(kScreenDataBytes)};
  std::vector<std::uint8_t> file;
  file.reserve(kScreenImageHeaderBytes + kScreenDataBytes);
  file.push_back(header.marker);
  put_word(file, header.segment);
  put_word(file, header.offset);
  put_word(file, header.data_length);
  for (const Cell& cell : cells) {
    file.push_back(cell.code);
    file.push_back(cell.attr);
  }
  return file;
}

}  // namespace drovak
