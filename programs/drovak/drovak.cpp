// drovak: the game on a terminal, or on plain text when its input or output is
// redirected. The terminal is given back as it was however the game ends.

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "programs/drovak/before_first_key.h"
#include "programs/drovak/command_line.h"
#include "programs/drovak/game_speaker.h"
#include "programs/drovak/picture_watch.h"
#include "programs/drovak/watch_game.h"
#include "platform/files/beside_program.h"
#include "platform/files/disk_files.h"
#include "platform/chosen_seed_clock.h"
#include "platform/platform.h"
#include "platform/record/check_recording_trace.h"
#include "platform/record/game_record.h"
#include "platform/record/game_recording.h"
#include "platform/record/load_record.h"
#include "platform/record/recording_clock.h"
#include "platform/record/recording_keyboard.h"
#include "platform/terminal/real_clock.h"
#include "platform/terminal/redirected.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_session.h"
#include "platform/trace.h"
#include "game/screens/program.h"

namespace drovak {
namespace {

// How this game is played: the seed the player chose, the record it is written to.
struct Choices {
  std::optional<std::uint8_t> seed;
  RecordWriter* record = nullptr;
};

// The keyboard, the clock and the trace the game reads and tells: the real
// ones, the clock's seed the chosen one, and all written down on the way when
// the game is recorded (the chosen seed as any other).
class ReadSeams {
 public:
  ReadSeams(Keyboard& keyboard, Clock& clock, Trace& trace, const Choices& choices)
      : keyboard_(keyboard), clock_(clock), trace_(trace) {
    if (choices.seed) clock_ = seeded_clock_.emplace(clock, *choices.seed);
    if (choices.record == nullptr) return;
    keyboard_ = recording_keyboard_.emplace(keyboard, *choices.record);
    clock_ = recording_clock_.emplace(clock_.get(), *choices.record);
    trace_ = check_recording_trace_.emplace(trace, *choices.record);
  }
  Keyboard& keyboard() { return keyboard_; }
  Clock& clock() { return clock_; }
  Trace& trace() { return trace_; }

 private:
  std::optional<ChosenSeedClock> seeded_clock_;
  std::optional<RecordingKeyboard> recording_keyboard_;
  std::optional<RecordingClock> recording_clock_;
  std::optional<CheckRecordingTrace> check_recording_trace_;
  std::reference_wrapper<Keyboard> keyboard_;
  std::reference_wrapper<Clock> clock_;
  std::reference_wrapper<Trace> trace_;
};

// The game's exit status; nothing when the terminal was refused (the reason is
// on standard error) and the game never started.
std::optional<int> play_on_terminal(Files& files, Trace& trace, const Choices& choices) {
  auto opened = TerminalSession::open();
  if (!opened.session) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return std::nullopt;
  }
  // The session is the game thread's one wait: for keys, pauses and the music.
  TerminalSession& session = *opened.session;
  GameSpeaker speaker{{.waiter = session, .terminal = &session}};
  session.on_ending_signal([&speaker] { speaker.silence(); });
  TerminalKeyboard terminal_keyboard{session};
  BeforeFirstKey keyboard{terminal_keyboard, [&speaker] { speaker.look_for_sound_card(); }};
  RealClock clock{session};
  ReadSeams read{keyboard, clock, trace, choices};
  Platform platform{session, read.keyboard(), read.clock(), speaker.speaker(), files, read.trace()};
  int status = run_program(platform);
  speaker.silence();
  // The game ended by itself: its last screen stays above the shell's prompt.
  session.finish(true);
  return status;
}

int play_redirected(Files& files, Trace& trace, const Choices& choices) {
  // A reader that goes away shows up as EPIPE from write, and the game ends.
  std::signal(SIGPIPE, SIG_IGN);
  RedirectedDisplay display{STDOUT_FILENO};
  RedirectedKeyboard lines{STDIN_FILENO, &display};
  // No terminal to follow while the game waits; only whether its output is still read.
  RedirectedWaiter waiter{display};
  GameSpeaker speaker{{.waiter = waiter}};
  BeforeFirstKey keyboard{lines, [&speaker] { speaker.look_for_sound_card(); }};
  RealClock clock{waiter};
  ReadSeams read{keyboard, clock, trace, choices};
  Platform platform{display, read.keyboard(), read.clock(), speaker.speaker(), files, read.trace()};
  int status = run_program(platform);
  speaker.silence();
  display.finish();
  // A reader that went away is a quiet end; output that could not be written is a failure.
  if (display.write_error() != 0) {
    std::fprintf(stderr, "Drovak: cannot write its output: %s\n", std::strerror(display.write_error()));
    return 1;
  }
  if (lines.ran_on()) {
    std::fprintf(stderr,
                 "Drovak: its input is not lines of text: a line runs on past %zu MiB without a line end; "
                 "it ends there\n",
                 RedirectedKeyboard::kLongestUnendedLine >> 20);
    return 1;
  }
  return status;
}

// drovak --watch FILE: the record refused like a bad argument, before the
// terminal is touched; a record that no longer replays, or stops early, said
// after it is given back.
int watch(const std::string& file) {
  const LoadedRecord loaded = load_record(file);
  if (loaded.error) {
    std::fprintf(stderr, "drovak: %s\n", loaded.error->c_str());
    return 2;
  }
  DiskFiles disk;
  PictureWatch pictures{disk};
  const Watched watched = watch_on_terminal(loaded, pictures, pictures);
  if (!watched.status) return 1;
  if (watched.said) std::fprintf(stderr, "drovak: %s\n", watched.said->c_str());
  if (*watched.status == 1) {
    if (const auto failure = pictures.failure()) std::fprintf(stderr, "%s\n", failure->c_str());
  }
  return *watched.status;
}

// --help and --version: a failed write is a failure, as for any output.
int print(const std::string& text) {
  std::signal(SIGPIPE, SIG_IGN);
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (!written) std::fprintf(stderr, "drovak: cannot write to standard output\n");
  return written ? 0 : 1;
}

}  // namespace
}  // namespace drovak

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  // A write past a file-size limit (ulimit -f) fails with EFBIG and is
  // reported where it happens, as on a full disk (redirected output, a record
  // that then stops short, its first line included), instead of SIGXFSZ
  // ending the game with the terminal as the game had set it.
  std::signal(SIGXFSZ, SIG_IGN);
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const drovak::GameCommand command = drovak::parse_game_command_line(arguments);
  // Answered or refused before the terminal is taken over.
  if (const auto* bad = std::get_if<drovak::CommandLineError>(&command)) {
    std::fprintf(stderr, "drovak: %s\n", bad->message.c_str());
    return 2;
  }
  if (std::holds_alternative<drovak::ShowHelp>(command)) {
    return drovak::print(drovak::game_help(drovak::picture_directories(), drovak::manual_reference("drovak")));
  }
  if (std::holds_alternative<drovak::ShowVersion>(command)) {
    return drovak::print("drovak " DROVAK_VERSION "\n");
  }

  const auto& options = std::get<drovak::PlayOptions>(command);
  if (options.watch_file) return drovak::watch(*options.watch_file);
  // The record file is refused, like a bad argument, before the terminal is touched.
  std::unique_ptr<drovak::GameRecording> recording;
  if (options.record_file) {
    auto started = drovak::GameRecording::start(*options.record_file, options.overwrite_record, DROVAK_VERSION);
    if (!started.recording) {
      std::fprintf(stderr, "drovak: %s\n", started.error.c_str());
      return 2;
    }
    recording = std::move(started.recording);
    // A record that goes to a pipe whose reader went away is a write that
    // fails and is reported at the end, not a death that leaves the terminal
    // as the game set it.
    std::signal(SIGPIPE, SIG_IGN);
  }
  const drovak::Choices choices{options.seed, recording ? &recording->writer() : nullptr};

  drovak::DiskFiles disk;
  drovak::PictureWatch pictures{disk};
  const std::optional<int> played = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)
                                        ? drovak::play_on_terminal(pictures, pictures, choices)
                                        : drovak::play_redirected(pictures, pictures, choices);
  if (!played) {
    // Nothing was played: a new record file is not left behind to be refused next time.
    if (recording) recording->abandon();
    return 1;
  }
  int status = *played;
  // After the screen's fatal report, and once the terminal is given back:
  // which picture file it was about and where it was looked for.
  if (status != 0) {
    if (const auto failure = pictures.failure()) std::fprintf(stderr, "%s\n", failure->c_str());
  }
  if (recording) {
    if (const auto stopped_short = recording->finish()) {
      std::fprintf(stderr, "drovak: %s\n", stopped_short->c_str());
      if (status == 0) status = 1;
    }
  }
  return status;
}
