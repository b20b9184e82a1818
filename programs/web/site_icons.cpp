// Draws the installed page's icons from the title picture at build time: a
// square of its cells (the figure at the picture's middle) in the screen font
// and the PC's colours, as the canvas shows them, scaled to each size by
// averaging, written as PNG. A build tool: compiled with the browser build and
// run by Node.js, whose zlib compresses the image.
//
//   drovak-site-icons PICTURE.SCR OUT.png SIZE [OUT.png SIZE]...

#include <emscripten/emscripten.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "console/picture/screen_image.h"
#include "platform/web/screen_pixels.h"

namespace {

using drovak::kGlyphHeight;
using drovak::kGlyphWidth;

// The icon's square on the title picture: 32 columns by 16 rows of 8x16 cells.
constexpr int kFirstColumn = 25;
constexpr int kFirstRow = 10;
constexpr int kSide = 32 * kGlyphWidth;
static_assert(kSide == 16 * kGlyphHeight);

// zlib's deflate through Node.js: the compressed bytes replace the input.
EM_JS(int, deflate_in_place, (std::uint8_t * bytes, int size, int room), {
  const zlib = require('zlib');
  const packed = zlib.deflateSync(Buffer.from(HEAPU8.subarray(bytes, bytes + size)), {level : 9});
  if (packed.length > room) return -1;
  HEAPU8.set(packed, bytes);
  return packed.length;
});

std::uint32_t crc32(const std::string& bytes) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320U ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xFFFFFFFFU;
  for (const char b : bytes) c = table[(c ^ static_cast<std::uint8_t>(b)) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFU;
}

void put32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

void chunk(std::string& png, const char* type, const std::string& data) {
  put32(png, static_cast<std::uint32_t>(data.size()));
  const std::string body = type + data;
  png += body;
  put32(png, crc32(body));
}

// An RGB image of size x size as PNG: each row filtered with "none".
std::string png_of(const std::vector<std::uint8_t>& rgb, int size) {
  std::vector<std::uint8_t> raw;
  raw.reserve(static_cast<std::size_t>(size) * (3 * size + 1) + 1024);
  for (int y = 0; y < size; ++y) {
    raw.push_back(0);
    const auto row = rgb.begin() + static_cast<std::ptrdiff_t>(y) * 3 * size;
    raw.insert(raw.end(), row, row + 3 * size);
  }
  const int unpacked = static_cast<int>(raw.size());
  raw.resize(raw.size() + 1024);  // room for deflate's worst case on a small image
  const int packed = deflate_in_place(raw.data(), unpacked, static_cast<int>(raw.size()));
  if (packed < 0) return {};
  std::string header;
  put32(header, static_cast<std::uint32_t>(size));
  put32(header, static_cast<std::uint32_t>(size));
  header += std::string{8, 2, 0, 0, 0};  // 8 bits a channel, RGB, deflate, no filter method, no interlace
  std::string png = "\x89PNG\r\n\x1A\n";
  chunk(png, "IHDR", header);
  chunk(png, "IDAT", std::string(raw.begin(), raw.begin() + packed));
  chunk(png, "IEND", {});
  return png;
}

// The square scaled to size x size: each icon pixel the average of the
// picture's pixels it covers (whole pixels where the size is the square's
// or a multiple of it).
std::vector<std::uint8_t> scaled(const drovak::ScreenPixels& pixels, int size) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(size) * size * 3);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int x0 = x * kSide / size, x1 = std::max(x0 + 1, (x + 1) * kSide / size);
      const int y0 = y * kSide / size, y1 = std::max(y0 + 1, (y + 1) * kSide / size);
      std::array<int, 3> sum{};
      for (int sy = y0; sy < y1; ++sy) {
        for (int sx = x0; sx < x1; ++sx) {
          const std::uint32_t colour =
              pixels.at((kFirstColumn - 1) * kGlyphWidth + sx, (kFirstRow - 1) * kGlyphHeight + sy);
          sum[0] += static_cast<int>((colour >> 16) & 0xFF);
          sum[1] += static_cast<int>((colour >> 8) & 0xFF);
          sum[2] += static_cast<int>(colour & 0xFF);
        }
      }
      const int count = (x1 - x0) * (y1 - y0);
      for (int c = 0; c < 3; ++c) {
        rgb[(static_cast<std::size_t>(y) * size + x) * 3 + c] = static_cast<std::uint8_t>((sum[c] + count / 2) / count);
      }
    }
  }
  return rgb;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fputs("usage: drovak-site-icons PICTURE.SCR OUT.png SIZE [OUT.png SIZE]...\n", stderr);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<std::uint8_t> file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto header = drovak::read_screen_image_header(file);
  if (!header || file.size() < drovak::kScreenImageHeaderBytes + drovak::kScreenDataBytes) {
    std::fprintf(stderr, "drovak-site-icons: %s is not a whole screen picture\n", argv[1]);
    return 1;
  }
  drovak::CellGrid cells{};
  drovak::copy_screen_data(std::span(file).subspan(drovak::kScreenImageHeaderBytes), cells);
  drovak::ScreenPixels pixels(drovak::kScreenFont);
  for (int row = 1; row <= drovak::kScreenRows; ++row) {
    for (int column = 1; column <= drovak::kScreenColumns; ++column) {
      pixels.paint(row, column, cells[static_cast<std::size_t>((row - 1) * drovak::kScreenColumns + column - 1)], true,
                   drovak::CursorShape::Hidden);
    }
  }
  for (int i = 2; i < argc; i += 2) {
    const int size = std::atoi(argv[i + 1]);
    if (size < 16 || size > 1024) {
      std::fprintf(stderr, "drovak-site-icons: a size of %s\n", argv[i + 1]);
      return 2;
    }
    const std::string png = png_of(scaled(pixels, size), size);
    std::ofstream out(argv[i], std::ios::binary);
    out << png;
    if (png.empty() || !out.flush()) {
      std::fprintf(stderr, "drovak-site-icons: cannot write %s\n", argv[i]);
      return 1;
    }
  }
  return 0;
}
