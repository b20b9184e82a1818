#pragma once
// The screens of drovak-replay's events, and whether a tmux pane shows them:
// what the end-to-end tests compare the game in a real terminal with.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace drovak::test {

// One snapshot of an event: the rows as text, their attributes, the cursor.
struct Snapshot {
  std::vector<std::string> text;
  std::vector<std::string> attrs;
  int row = 1;
  int column = 1;
};

Snapshot snapshot_of(const nlohmann::json& event);

// The events of drovak-replay's output, one JSON object a line.
std::vector<nlohmann::json> events_of(const std::string& out);
// The snapshots of every "wait" event, in order.
std::vector<Snapshot> waits_of(const std::vector<nlohmann::json>& events);
// The snapshot of the last event of that kind; an empty one when there is none.
Snapshot last_of(const std::vector<nlohmann::json>& events, const std::string& kind);

// The terminal shows the snapshot in its top-left 80x25 cells and nothing
// beside them. A blinking cell may be caught in its hidden phase. When it does
// not, `why` says where first.
bool shows(const std::vector<std::string>& rows, const Snapshot& want, std::string* why = nullptr);

// The game's last screen after it ended by itself: the normal screen holds it
// from its top line down to the cursor's line, with the shell's next line,
// starting with `shell_line`, below it.
bool left_above_shell(const std::vector<std::string>& rows, const Snapshot& last, const std::string& shell_line);

// The snapshot's rows numbered, for a failure message.
std::string expected_rows(const Snapshot& s);

// The words that start a program with its clock held at `when` ("YYYY-MM-DD
// HH:MM:SS") by libfaketime itself, preloaded through env: faketime's own
// wrapper leaves a semaphore behind in /dev/shm when it is killed, and a later
// wrapper given the same process id fails on it.
// Its monotonic clock runs as the machine's, or its timers would never end.
std::vector<std::string> frozen_clock(const std::string& when);

// How many times faster than the machine's the clock runs in a test about the
// order of what the game does rather than its time: the tunes and pauses end
// sooner, each in its own proportion.
constexpr int kFastClockRate = 10;

// The words that start a program whose clock, the time of day and its timers
// alike, starts at `from` ("YYYY-MM-DD HH:MM:SS"; empty: the machine's time)
// and runs kFastClockRate times fast, libfaketime preloaded as for frozen_clock.
std::vector<std::string> fast_clock(const std::string& from);

// The same clock as shell words before a command: the preloaded library
// becomes the program's own, with no env between a shell and it.
std::string fast_clock_prefix(const std::string& from);

// The time of day the farewell told ("HH:MM:SS"), read from the rows a
// terminal shows; empty when none is there.
std::string farewell_time(const std::vector<std::string>& rows);

}  // namespace drovak::test
