#pragma once
// Reading a whole text from outside (a keys file, a record) into memory, with
// a bound, so that an endless source (a device, a pipe that never ends) is
// refused instead of filling the memory.

#include <cstdio>
#include <optional>
#include <string>

namespace drovak {

// A whole game takes a few kilobytes; far more is no game.
inline constexpr std::size_t kMostReadBytes = std::size_t{64} << 20;

// Reads the whole stream into `text`; the reason when it cannot be read.
std::optional<std::string> read_whole_stream(std::FILE* stream, std::string& text);

// Reads the whole file into `text`; the reason when it cannot be read.
std::optional<std::string> read_whole_file(const std::string& file, std::string& text);

}  // namespace drovak
