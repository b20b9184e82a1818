// drovak: the game on a terminal, or on plain text when its input or output is
// redirected. The terminal is given back as it was however the game ends.

#include <unistd.h>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "app/command_line.h"
#include "app/picture_watch.h"
#include "app/terminal_bell_speaker.h"
#include "platform/audio/speakers.h"
#include "platform/files/disk_files.h"
#include "platform/platform.h"
#include "platform/terminal/real_clock.h"
#include "platform/terminal/redirected.h"
#include "platform/terminal/terminal_keyboard.h"
#include "platform/terminal/terminal_session.h"
#include "platform/trace.h"
#include "screens/program.h"
#if DROVAK_HAVE_SOUND_CARD
#include "platform/audio/sound_speaker.h"
#endif

namespace drovak {
namespace {

bool over_ssh() { return std::getenv("SSH_CONNECTION") != nullptr || std::getenv("SSH_TTY") != nullptr; }

// The sound card where the player sits; the silent speaker keeps the tunes'
// timing where there is none, or where the machine's speaker is not the player's.
struct ChosenSpeaker {
  std::unique_ptr<Speaker> speaker;
  bool silent = true;
};

ChosenSpeaker choose_speaker() {
#if DROVAK_HAVE_SOUND_CARD
  if (!over_ssh()) {
    if (auto card = open_sound_speaker()) return {std::move(card), false};
  }
#else
  (void)over_ssh;
#endif
  return {make_silent_speaker(), true};
}

int play_on_terminal(Files& files, Trace& trace) {
  // The sound device first: what its libraries may say lands on the normal
  // screen, not over the game's.
  ChosenSpeaker chosen = choose_speaker();
  auto opened = TerminalSession::open();
  if (!opened.session) {
    std::fprintf(stderr, "%s\n", opened.error.c_str());
    return 1;
  }
  TerminalSession& session = *opened.session;
  std::unique_ptr<Speaker> speaker = std::move(chosen.speaker);
  if (chosen.silent) speaker = std::make_unique<TerminalBellSpeaker>(std::move(speaker), session);
  session.on_ending_signal([&speaker] { speaker->silence(); });
  TerminalKeyboard keyboard{session};
  RealClock clock;
  Platform platform{session, keyboard, clock, *speaker, files, trace};
  int status = run_program(platform);
  speaker->silence();
  // The game ended by itself: its last screen stays above the shell's prompt.
  session.finish(true);
  return status;
}

int play_redirected(Files& files, Trace& trace) {
  // A reader that goes away shows up as EPIPE from write, and the game ends.
  std::signal(SIGPIPE, SIG_IGN);
  RedirectedDisplay display{STDOUT_FILENO};
  RedirectedKeyboard keyboard{STDIN_FILENO, &display};
  RealClock clock;
  std::unique_ptr<Speaker> speaker = choose_speaker().speaker;
  Platform platform{display, keyboard, clock, *speaker, files, trace};
  int status = run_program(platform);
  speaker->silence();
  display.finish();
  // A reader that went away is a quiet end; output that could not be written is a failure.
  if (display.write_error() != 0) {
    std::fprintf(stderr, "Drovak: cannot write its output: %s\n", std::strerror(display.write_error()));
    return 1;
  }
  return status;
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
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const drovak::GameCommand command = drovak::parse_game_command_line(arguments);
  // Answered or refused before the terminal is taken over.
  if (const auto* bad = std::get_if<drovak::GameCommandLineError>(&command)) {
    std::fprintf(stderr, "drovak: %s\n", bad->message.c_str());
    return 2;
  }
  if (std::holds_alternative<drovak::ShowGameHelp>(command)) {
    return drovak::print(drovak::game_help(drovak::picture_directories()));
  }
  if (std::holds_alternative<drovak::ShowGameVersion>(command)) {
    return drovak::print("drovak " DROVAK_VERSION "\n");
  }

  drovak::DiskFiles disk;
  drovak::PictureWatch pictures{disk};
  const int status = isatty(STDIN_FILENO) && isatty(STDOUT_FILENO)
                         ? drovak::play_on_terminal(pictures, pictures)
                         : drovak::play_redirected(pictures, pictures);
  // After the screen's fatal report, and once the terminal is given back:
  // which picture file it was about and where it was looked for.
  if (status != 0) {
    if (const auto failure = pictures.failure()) std::fprintf(stderr, "%s\n", failure->c_str());
  }
  return status;
}
