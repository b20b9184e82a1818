/*
 * Turns a case's path without extension into the key file, the expected file and the argument list
 * for one replay. Defaults are set first and the lines of the args file then replace them, so a
 * repeated key takes its last value. The first malformed line ends the reading with an error that
 * names the file and line.
 */
#include "tests/golden/golden_case.h"

#include <fstream>
#include <sstream>

namespace drovak {

GoldenCaseRead read_golden_case(const std::filesystem::path& stem, const std::filesystem::path& built_pictures) {
  GoldenCase golden;
  golden.keys = stem.string() + ".keys";
  golden.expected = stem.string() + ".expected";
  std::string seed = "0";
  std::string time = "12:00:00.00";
  std::filesystem::path data = built_pictures;

  const std::filesystem::path args = stem.string() + ".args";
  std::ifstream file(args);
  if (!file) return {std::nullopt, "cannot read " + args.string()};
  int number = 0;
  for (std::string line; std::getline(file, line);) {
    ++number;
    // Without a # find gives npos, and substr then keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::string key, value, extra;
    if (!(words >> key)) continue;
    const std::string where = args.string() + ":" + std::to_string(number) + ": ";
    if (!(words >> value) || (words >> extra)) return {std::nullopt, where + "expected: KEY VALUE"};
    if (key == "seed") {
      seed = value;
    } else if (key == "time") {
      time = value;
    } else if (key == "data") {
      // "built": the build's pictures; "none": no pictures at all; anything
      // else: a directory beside the case.
      if (value == "built") {
        data = built_pictures;
      } else if (value == "none") {
        data = stem.parent_path() / "no-pictures-here";
      } else {
        // A relative value is taken from the case's directory, not the working directory; an
        // absolute one replaces it, as path's / does.
        data = stem.parent_path() / value;
      }
    } else {
      return {std::nullopt, where + "unknown key '" + key + "' (seed, time or data)"};
    }
  }
  golden.replay_arguments = {"--seed", seed, "--time", time, "--data", data.string(), "--keys", golden.keys.string()};
  return {std::move(golden), ""};
}

}  // namespace drovak
