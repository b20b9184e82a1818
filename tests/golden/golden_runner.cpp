// Runs one golden replay case and compares its events with the expected ones.
// With DROVAK_GOLDEN_UPDATE=1 in the environment it rewrites the expected
// file from the current program instead (scripts/regen-golden does that).
//
//   golden_runner REPLAY_TOOL CASE_STEM BUILT_PICTURES_DIR

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tests/golden/event_diff.h"
#include "tests/golden/golden_case.h"
#include "tests/support/child_process.h"

namespace {

constexpr const char* kRegenerate = "scripts/regen-golden";

std::string read_file(const std::filesystem::path& path, bool& ok) {
  std::ifstream file(path, std::ios::binary);
  ok = static_cast<bool>(file);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: golden_runner REPLAY_TOOL CASE_STEM BUILT_PICTURES_DIR\n";
    return 2;
  }
  const std::string replay_tool = argv[1];
  const std::filesystem::path stem = argv[2];
  const std::string name = stem.filename().string();

  const drovak::GoldenCaseRead read = drovak::read_golden_case(stem, argv[3]);
  if (!read.golden) {
    std::cerr << name << ": " << read.error << '\n';
    return 1;
  }
  const drovak::GoldenCase& golden = *read.golden;

  drovak::test::ChildSetup setup;
  setup.arguments = {replay_tool};
  setup.arguments.insert(setup.arguments.end(), golden.replay_arguments.begin(), golden.replay_arguments.end());
  setup.time_limit = std::chrono::seconds(600);  // far beyond any case, even under a sanitizer
  const drovak::test::ChildResult run = drovak::test::run_child(setup);
  if (!run.started) {
    std::cerr << name << ": cannot start " << replay_tool << '\n';
    return 1;
  }
  if (run.exit_status != 0 || !run.err.empty()) {
    std::cerr << name << ": drovak-replay " << drovak::test::describe(run) << '\n';
    return 1;
  }

  const char* update = std::getenv("DROVAK_GOLDEN_UPDATE");
  if (update != nullptr && std::string(update) == "1") {
    std::ofstream out(golden.expected, std::ios::binary | std::ios::trunc);
    out << run.out;
    if (!out.flush()) {
      std::cerr << name << ": cannot write " << golden.expected << '\n';
      return 1;
    }
    std::cout << name << ": wrote " << golden.expected << '\n';
    return 0;
  }

  bool found = false;
  const std::string expected = read_file(golden.expected, found);
  if (!found) {
    std::cerr << name << ": no expected events yet (" << golden.expected.string()
              << "); run " << kRegenerate << " and review the new file\n";
    return 1;
  }
  const std::string differences = drovak::describe_event_differences(expected, run.out);
  if (differences.empty()) return 0;
  std::cerr << name << ": the replay differs from " << golden.expected.filename().string() << "\n"
            << differences << "If the new behaviour is right, run " << kRegenerate
            << " and review the diff of the expected files.\n";
  return 1;
}
