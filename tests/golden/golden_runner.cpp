// Runs one golden replay case and compares its events with the expected ones.
// When DROVAK_GOLDEN_UPDATE names the case (names apart by blanks) it rewrites
// the expected file from the current program instead, after printing how the
// new events differ from the old; scripts/regen-golden does that.
//
//   golden_runner REPLAY_TOOL CASE_STEM BUILT_PICTURES_DIR

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "tests/golden/event_diff.h"
#include "tests/golden/expected_file.h"
#include "tests/golden/golden_case.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr const char* kRegenerate = "scripts/regen-golden";

// Opening the file first keeps a missing file (nothing) apart from an empty one (an empty text),
// which the callers treat differently.
std::optional<std::string> read_file(const std::filesystem::path& path) {
  if (!std::ifstream(path)) return std::nullopt;
  return drovak::testing::read_text(path);
}

// Compares whole words, so DROVAK_GOLDEN_UPDATE="walk fight" asks for walk and fight but not for a
// case named walk2. An unset variable reads as an empty list and asks for nothing.
bool update_asked_for(const std::string& name) {
  const char* names = std::getenv("DROVAK_GOLDEN_UPDATE");
  std::istringstream words(names == nullptr ? "" : names);
  for (std::string word; words >> word;) {
    if (word == name) return true;
  }
  return false;
}

// dump() without an indent keeps each event on one line, the form the replay's own output has, so
// both sides of the comparison have the same shape.
std::string as_json_lines(const std::vector<nlohmann::json>& events) {
  std::string out;
  for (const nlohmann::json& event : events) out += event.dump() + "\n";
  return out;
}

// The expected events as JSON Lines; nothing (and a message) when there are none.
std::optional<std::string> expected_events(const std::string& name, const drovak::GoldenCase& golden) {
  const auto text = read_file(golden.expected);
  if (!text) {
    std::cerr << name << ": no expected events yet (" << golden.expected.string() << "); run " << kRegenerate << ' '
              << name << " and review the new file\n";
    return std::nullopt;
  }
  const drovak::EventsRead read = drovak::read_expected(*text);
  if (!read.events) {
    std::cerr << name << ": " << golden.expected.filename().string() << ": " << read.error << '\n';
    return std::nullopt;
  }
  return as_json_lines(*read.events);
}

// Returns the exit status: 0 when the file is written or already right, 1 otherwise. The new text
// is made in full before the old file is touched, so events that cannot be stored leave the old
// file as it was.
int update(const std::string& name, const drovak::GoldenCase& golden, const std::string& events) {
  const drovak::EventsRead read = drovak::read_event_lines(events);
  const drovak::ExpectedWritten written =
      read.events ? drovak::write_expected(*read.events) : drovak::ExpectedWritten{std::nullopt, read.error};
  if (!written.text) {
    std::cerr << name << ": drovak-replay's events cannot be stored: " << written.error << '\n';
    return 1;
  }
  const auto old_text = read_file(golden.expected);
  // Compares two optionals: written.text holds a value here, so a missing old file never counts as
  // unchanged.
  if (old_text == written.text) {
    std::cout << name << ": unchanged\n";
    return 0;
  }
  if (old_text) {
    // A malformed old file doesn't stop the update; its error takes the place of the differences.
    // This has to come before the file is opened below, which empties it.
    const drovak::EventsRead old_events = drovak::read_expected(*old_text);
    const std::string differences = old_events.events
                                        ? drovak::describe_event_differences(as_json_lines(*old_events.events), events)
                                        : "  the old file is malformed: " + old_events.error + "\n";
    // The texts differ at this point, so no difference between the events means that only the way
    // they are written down has changed.
    std::cout << name << ": the new events differ from the old " << golden.expected.filename().string() << "\n"
              << (differences.empty() ? "  only in the file's layout\n" : differences);
  } else {
    std::cout << name << ": a new case\n";
  }
  std::ofstream out(golden.expected, std::ios::binary | std::ios::trunc);
  out << *written.text;
  // The stream buffers its output, so a full disk may only show at the flush; without this check
  // the run could report a file it had not written.
  if (!out.flush()) {
    std::cerr << name << ": cannot write " << golden.expected << '\n';
    return 1;
  }
  std::cout << name << ": wrote " << golden.expected.string() << '\n';
  return 0;
}

}  // namespace

// Exits with 0 when the events match or the update succeeded, 1 when the case fails or cannot be
// run, and 2 for a wrong command line.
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
  // Refers into read, which must therefore live as long as golden is used.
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
  // Output on standard error fails the case even when the exit status is 0, so a warning from the
  // replay doesn't pass unseen.
  if (run.exit_status != 0 || !run.err.empty()) {
    std::cerr << name << ": drovak-replay " << drovak::test::describe(run) << '\n';
    return 1;
  }

  // Comes after the checks on the run, so a replay that failed never replaces the expected events.
  if (update_asked_for(name)) return update(name, golden, run.out);

  const auto expected = expected_events(name, golden);
  if (!expected) return 1;
  const std::string differences = drovak::describe_event_differences(*expected, run.out);
  if (differences.empty()) return 0;
  std::cerr << name << ": the replay differs from " << golden.expected.filename().string() << "\n"
            << differences << "If the new behaviour is right, run " << kRegenerate << ' ' << name
            << " and review the diff of the expected file.\n";
  return 1;
}
