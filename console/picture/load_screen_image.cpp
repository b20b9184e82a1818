#include "console/picture/load_screen_image.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>

#include "console/picture/screen_image.h"
#include "platform/files.h"

namespace drovak {
namespace {

// The place each failure reports: one code segment for the loader, one
// offset per failing step, so a report tells which step went wrong.
constexpr std::uint16_t kLoaderSegment = 0x1F3A;
constexpr std::uint16_t kOpenMissing = 0x0A2C;
constexpr std::uint16_t kOpenRefused = 0x0A31;
constexpr std::uint16_t kHeaderShort = 0x0A5E;
constexpr std::uint16_t kDataShort = 0x0A9B;

}  // namespace

void load_screen_image(Console& console, std::string_view file_name) {
  const FileRead read = console.platform().files.read_picture(file_name, kScreenImageLargestFile);
  switch (read.status) {
    case FileRead::Status::Ok: break;
    case FileRead::Status::NotFound: fatal_report(console, "File not found", kLoaderSegment, kOpenMissing);
    case FileRead::Status::Unreadable: fatal_report(console, "Path/File access error", kLoaderSegment, kOpenRefused);
  }

  const std::span<const std::uint8_t> file(read.bytes);
  const std::optional<ScreenImageHeader> header = read_screen_image_header(file);
  if (!header) fatal_report(console, "Bad file mode", kLoaderSegment, kHeaderShort);

  // Bytes after the n data bytes are never used.
  const std::span<const std::uint8_t> held = file.subspan(kScreenImageHeaderBytes);
  const std::span<const std::uint8_t> data = held.first(std::min<std::size_t>(held.size(), header->data_length));
  copy_screen_data(data, console.writable_cells());
  if (data.size() < header->data_length) {
    fatal_report(console, "Bad file mode", kLoaderSegment, kDataShort);
  }
  console.picture_loaded(file_name);
}

}  // namespace drovak
