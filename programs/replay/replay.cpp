#include "programs/replay/replay.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/audio/speakers.h"
#include "platform/files/disk_files.h"
#include "platform/headless/headless_display.h"
#include "platform/headless/scripted_keyboard.h"
#include "platform/headless/virtual_clock.h"
#include "platform/platform.h"
#include "game/screens/program.h"
#include "programs/replay/json_trace.h"

namespace drovak {

std::optional<std::string> data_dir_problem(const std::string& directory) {
  struct stat status {};
  const char* reason = nullptr;
  if (::stat(directory.c_str(), &status) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISDIR(status.st_mode)) {
    reason = std::strerror(ENOTDIR);
  } else {
    return std::nullopt;
  }
  return "cannot look up the pictures in --data '" + printable_path(directory) + "': " + reason;
}

namespace {

// Runs the program, its screens compared with a record's checks when there are any.
int run(const ReplayOptions& options, Keyboard& keys, VirtualClock& clock, RecordChecks& checks, std::ostream& out) {
  CheckedKeyboard keyboard(keys, checks);
  HeadlessDisplay display;
  JsonTrace json(out);
  CheckingTrace trace(json, checks);
  // The music's entries are taken at once and sound nothing.
  const std::unique_ptr<Speaker> speaker = make_headless_speaker();
  // The pictures of --data DIR alone, or the game's usual lookup.
  DiskFiles files = options.data_dir ? DiskFiles(*options.data_dir) : DiskFiles();
  Platform platform{display, keyboard, clock, *speaker, files, trace};

  // The program reports its own end, except at the end of the keys, where the
  // console has already written the "eof" event; its exit status is in "end".
  run_program(platform);
  checks.game_ended();
  out.flush();
  return out ? 0 : kEventsNotWritten;
}

}  // namespace

int run_replay(const ReplayOptions& options, Keyboard& keys, std::ostream& out) {
  VirtualClock clock(options.seed, options.time);
  RecordChecks none(std::vector<ScreenCheck>{});
  return run(options, keys, clock, none, out);
}

int run_replay(const ReplayOptions& options, std::vector<Key> keys, std::ostream& out) {
  ScriptedKeyboard scripted(std::move(keys));
  return run_replay(options, scripted, out);
}

namespace {

// A recorded game: its seed, its times of day, its keys and its checks.
RecordReplay run_record(const ReplayOptions& options, std::optional<std::uint8_t> seed, OneByOne<TimeOfDay> times,
                        Keyboard& keys, OneByOne<ScreenCheck> record_checks, std::ostream& out) {
  // A record without a seed is of a game that ended before it read one.
  VirtualClock clock(seed.value_or(0), std::move(times));
  RecordChecks checks(options.check_screens ? std::move(record_checks) : one_by_one(std::vector<ScreenCheck>{}));
  const int status = run(options, keys, clock, checks, out);
  if (status == 0 && checks.diverged()) return {kRecordDiverged, checks.divergence()};
  return {status, std::nullopt};
}

}  // namespace

RecordReplay run_replay(const ReplayOptions& options, GameRecord record, std::ostream& out) {
  ScriptedKeyboard keys(std::move(record.keys));
  return run_record(options, record.seed, one_by_one(std::move(record.times)), keys,
                    one_by_one(std::move(record.checks)), out);
}

RecordReplay run_replay(const ReplayOptions& options, RecordStream& record, std::ostream& out) {
  return run_record(options, record.seed(), record.times(), record.keys(), record.checks(), out);
}

}  // namespace drovak
