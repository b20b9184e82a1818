#pragma once
// One golden replay case: NAME.keys (the keys typed), NAME.args (the seed,
// the time of day, the pictures) and NAME.expected (the events, see expected_file.h).

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace drovak {

struct GoldenCase {
  std::filesystem::path keys;
  std::filesystem::path expected;
  std::vector<std::string> replay_arguments;  // for drovak-replay
};

struct GoldenCaseRead {
  std::optional<GoldenCase> golden;
  std::string error;
};

// `stem` is the case's path without an extension; `built_pictures` is the
// directory where the build writes the game's two pictures.
GoldenCaseRead read_golden_case(const std::filesystem::path& stem, const std::filesystem::path& built_pictures);

}  // namespace drovak
