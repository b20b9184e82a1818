/*
 * Reads a stream in blocks of up to 16 KiB, appending to the caller's text, and gives back a
 * reason on failure or nothing on success.
 */
#include "platform/read_whole.h"

#include <cerrno>
#include <cstring>

namespace drovak {

std::optional<std::string> read_whole_stream(std::FILE* stream, std::string& text) {
  char buffer[1 << 14];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, stream)) > 0) {
    text.append(buffer, got);
    if (text.size() > kMostReadBytes) return std::string("more than 64 MiB");
  }
  // fread returns 0 both at the end and on an error; ferror tells them apart.
  if (std::ferror(stream)) return std::string(std::strerror(errno));
  return std::nullopt;
}

std::optional<std::string> read_whole_file(const std::string& file, std::string& text) {
  std::FILE* stream = std::fopen(file.c_str(), "rb");
  if (stream == nullptr) return std::string(std::strerror(errno));
  // fopen accepts a directory; the read is what fails.
  auto failure = read_whole_stream(stream, text);
  // The reason was copied from errno before fclose could change it.
  std::fclose(stream);
  return failure;
}

}  // namespace drovak
