// drovak-replay: replays the program from a seed and a keys file, or reads
// music texts, and writes what happened as JSON Lines.

#include <csignal>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files/beside_program.h"
#include "platform/record/load_record.h"
#include "platform/record/record_checks.h"
#include "programs/replay/command_line.h"
#include "programs/replay/keys_file.h"
#include "programs/replay/music_command.h"
#include "programs/replay/record_stream.h"
#include "programs/replay/replay.h"

namespace {

int usage_error(const std::string& message) {
  std::cerr << "drovak-replay: " << message << '\n';
  return 2;
}

// A stream that could not be written is a failure, not a finished replay.
int finished(int status) {
  if (status != 0) std::cerr << "drovak-replay: cannot write the events to standard output\n";
  return status;
}

// A line said on standard error before the replay's events.
void said_first(const std::string& notice) { std::cerr << "drovak-replay: " << notice << '\n'; }

// A record replayed: where it no longer replays, or how the events were written.
int replayed(const drovak::RecordReplay& replay, std::string_view record_shown,
             const std::optional<std::string>& recorded_by) {
  if (!replay.divergence) return finished(replay.status);
  std::cerr << "drovak-replay: "
            << drovak::divergence_message(*replay.divergence, record_shown, recorded_by,
                                          "drovak-replay " DROVAK_VERSION)
            << '\n';
  return replay.status;
}

int print(std::string_view text) {
  std::cout << text;
  std::cout.flush();
  return finished(std::cout ? 0 : 1);
}

}  // namespace

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // A reader that goes away (`drovak-replay | head`) is a write that fails,
  // reported like any other, not a death by SIGPIPE.
  std::signal(SIGPIPE, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const drovak::Command command = drovak::parse_command_line(arguments);

  if (const auto* bad = std::get_if<drovak::CommandLineError>(&command)) {
    return usage_error(bad->message);
  }
  if (std::holds_alternative<drovak::ShowHelp>(command)) {
    return print(drovak::help_text(drovak::manual_reference("drovak-replay")));
  }
  if (std::holds_alternative<drovak::ShowVersion>(command)) {
    return print("drovak-replay " DROVAK_VERSION "\n");
  }
  if (const auto* music = std::get_if<drovak::MusicCommand>(&command)) {
    return finished(drovak::run_music_command(*music, std::cout));
  }
  const auto& options = std::get<drovak::ReplayOptions>(command);
  if (options.data_dir) {
    if (const auto problem = drovak::data_dir_problem(*options.data_dir)) return usage_error(*problem);
  }
  // A record or a keys file that is a regular file is read as the game goes,
  // so that a file of any size costs the same memory; standard input, a pipe
  // or a device, which cannot be read twice, is read whole first. Each is
  // judged by what was opened, not by a look at its name before.
  if (options.record_file) {
    drovak::RecordStream::Opened opened = drovak::RecordStream::open(*options.record_file);
    if (opened.record) {
      drovak::RecordStream& record = *opened.record;
      if (record.notice()) said_first(*record.notice());
      return replayed(drovak::run_replay(options, record, std::cout), record.shown(), record.game_version());
    }
    if (!opened.whole) return usage_error(opened.error);
    drovak::LoadedRecord& loaded = *opened.whole;
    if (loaded.notice) said_first(*loaded.notice);
    const std::optional<std::string> recorded_by = loaded.record.game_version;
    return replayed(drovak::run_replay(options, std::move(loaded.record), std::cout), loaded.shown, recorded_by);
  }
  if (options.keys_file != "-") {
    drovak::OpenedKeys keys = drovak::open_keys_file(options.keys_file);
    if (!keys.keys) return usage_error(keys.error);
    return finished(drovak::run_replay(options, *keys.keys, std::cout));
  }
  drovak::LoadedKeys loaded = drovak::load_standard_input_keys();
  if (loaded.error) return usage_error(*loaded.error);
  return finished(drovak::run_replay(options, std::move(loaded.keys), std::cout));
}
