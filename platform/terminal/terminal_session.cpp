#include "platform/terminal/terminal_session.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/printable.h"
#include "platform/write_all.h"

namespace drovak {
namespace {

using namespace std::chrono_literals;

// The PC's blink: about 4.4 phases a second.
constexpr auto kBlinkPhase = 229ms;
// Every signal whose default action ends the process and that no fault
// raises: each ends the game once the terminal is given back. The real-time
// signals too (their default ends the process); SIGXFSZ is ignored for the
// whole program instead (programs/drovak/drovak.cpp), so that a write past a file-size
// limit fails and is reported.
constexpr int kEndingSignals[] = {SIGINT,  SIGTERM,   SIGHUP,  SIGQUIT, SIGPIPE, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXCPU, SIGSTKFLT};
// The signals of a fault in the program itself: the terminal is put right from the handler.
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGSYS, SIGTRAP};

// What the signal handlers and the sound card's thread share with the game's
// thread: flags, a self-pipe that ends its wait, and precomputed bytes for a
// crash. The flags are lock-free atomics: a handler may run on any thread (the
// game's, the sound card's), so volatile sig_atomic_t would race.
static_assert(std::atomic<int>::is_always_lock_free);
int g_wake_pipe[2] = {-1, -1};
std::atomic<int> g_woken = 0;  // wake() was called: a speaker made progress
std::atomic<int> g_ending_signal = 0;
std::atomic<int> g_resized = 0;
std::atomic<int> g_suspend = 0;
std::atomic<int> g_continued = 0;
int g_tty_fd = -1;
termios g_original_modes{};
std::atomic<int> g_have_modes = 0;
char g_crash_bytes[512];
std::atomic<int> g_crash_length = 0;

// The wait for a key with nothing else to wait for is a plain blocking read:
// a poll before it costs a second system call and wake-up on every key. A
// signal must still end that read, on whichever thread its handler runs and
// even when it comes just before the read begins (a flag set then would wait
// for the next key). So every handler, while the game's thread is in that read
// (g_reading), arms a timer that sends SIGURG to the game's thread a moment
// later; SIGURG's handler, installed without SA_RESTART, makes the read return
// EINTR, or arms the timer again when the read has not begun yet. The other
// handlers keep SA_RESTART: nothing else the program does is interrupted.
//
// ThreadSanitizer runs a handler only once the call the signal came in has
// returned, so no handler could end a blocking read there: a build under it
// waits for keys in poll, as the game does while something blinks.
#if defined(__SANITIZE_THREAD__)
constexpr bool kHandlersRunDuringReads = false;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr bool kHandlersRunDuringReads = false;
#else
constexpr bool kHandlersRunDuringReads = true;
#endif
#else
constexpr bool kHandlersRunDuringReads = true;
#endif
constexpr int kReadWakeSignal = SIGURG;
constexpr long kReadWakeDelayNs = 1'000'000;  // far shorter than a person notices
timer_t g_read_wake_timer{};
std::atomic<int> g_have_read_wake_timer = 0;
std::atomic<int> g_reading = 0;     // the game's thread is in, or about to enter, the blocking read
std::atomic<int> g_wake_armed = 0;  // the timer may be armed: disarmed after the read
bool g_read_wake_ours = false;      // SIGURG's handler is ours

void set_read_wake_timer(long nanoseconds) {
  itimerspec when{};
  when.it_value.tv_nsec = nanoseconds;
  timer_settime(g_read_wake_timer, 0, &when, nullptr);
}

// Async-signal-safe: atomics and timer_settime only.
void interrupt_blocking_read() {
  if (g_have_read_wake_timer == 0) return;
  int saved = errno;
  g_wake_armed = 1;
  if (g_reading != 0) {
    set_read_wake_timer(kReadWakeDelayNs);
    // The read ended meanwhile: no signal for whatever the thread does next.
    if (g_reading == 0) set_read_wake_timer(0);
  }
  errno = saved;
}

void on_read_wake(int) { interrupt_blocking_read(); }

void write_wake_byte() {
  int saved = errno;
  char byte = 0;
  [[maybe_unused]] ssize_t n = ::write(g_wake_pipe[1], &byte, 1);
  errno = saved;
}

// Async-signal-safe: write(2) and tcsetattr only.
void restore_from_handler() {
  if (g_tty_fd < 0) return;
  write_all(g_tty_fd, std::string_view(g_crash_bytes, static_cast<std::size_t>(g_crash_length.load())));
  if (g_have_modes != 0) tcsetattr(g_tty_fd, TCSANOW, &g_original_modes);
}

void on_ending_signal(int signal_number) {
  if (g_ending_signal != 0) {
    // A second one before the game got round to the first: end right here,
    // throwing away what was typed ahead, as the terminal's own interrupt does.
    restore_from_handler();
    if (g_tty_fd >= 0) tcflush(g_tty_fd, TCIFLUSH);
    std::signal(signal_number, SIG_DFL);
    std::raise(signal_number);
    return;
  }
  g_ending_signal = signal_number;
  write_wake_byte();
  interrupt_blocking_read();
}

void on_resize(int) {
  g_resized = 1;
  write_wake_byte();
  interrupt_blocking_read();
}

void on_suspend(int) {
  g_suspend = 1;
  write_wake_byte();
  interrupt_blocking_read();
}

void on_continue(int) {
  g_continued = 1;
  write_wake_byte();
  interrupt_blocking_read();
}

void on_crash(int signal_number) {
  restore_from_handler();
  // SA_RESETHAND made the action the default again; SA_NODEFER lets it through now.
  std::raise(signal_number);
}

void install(int signal_number, void (*handler)(int), int flags) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

// The ending signals whose handler is ours, to be made default again at the end.
bool g_ending_ours[NSIG] = {};

template <typename Each>
void for_each_ending_signal(Each each) {
  for (int s : kEndingSignals) each(s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) each(s);
}

bool default_action(int signal_number) {
  struct sigaction current {};
  return sigaction(signal_number, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
         current.sa_handler == SIG_DFL;
}

void install_handlers() {
  // A signal the player's shell told us to ignore (nohup, a background job)
  // stays ignored; one that the game ignores itself (SIGPIPE while recording)
  // or that a library already handles stays as it is.
  for_each_ending_signal([](int s) {
    g_ending_ours[s] = default_action(s);
    if (g_ending_ours[s]) install(s, on_ending_signal, SA_RESTART);
  });
  for (int s : kCrashSignals) install(s, on_crash, SA_RESETHAND | SA_NODEFER);
  install(SIGWINCH, on_resize, SA_RESTART);
  install(SIGTSTP, on_suspend, SA_RESTART);
  install(SIGCONT, on_continue, SA_RESTART);
  g_read_wake_ours = g_have_read_wake_timer != 0 && default_action(kReadWakeSignal);
  if (g_read_wake_ours) install(kReadWakeSignal, on_read_wake, 0);
}

// The timer that ends the game thread's blocking read, aimed at the calling
// thread only. Without it (or with SIGURG taken by someone else) every wait
// for a key polls.
void create_read_wake_timer() {
  if (g_have_read_wake_timer != 0 || !default_action(kReadWakeSignal)) return;
  sigevent event{};
  event.sigev_notify = SIGEV_THREAD_ID;
  event.sigev_signo = kReadWakeSignal;
  event._sigev_un._tid = static_cast<pid_t>(syscall(SYS_gettid));
  if (timer_create(CLOCK_MONOTONIC, &event, &g_read_wake_timer) == 0) g_have_read_wake_timer = 1;
}

void default_handlers() {
  for_each_ending_signal([](int s) {
    if (g_ending_ours[s]) std::signal(s, SIG_DFL);
    g_ending_ours[s] = false;
  });
  for (int s : kCrashSignals) std::signal(s, SIG_DFL);
  std::signal(SIGWINCH, SIG_DFL);
  std::signal(SIGTSTP, SIG_DFL);
  std::signal(SIGCONT, SIG_DFL);
  if (g_read_wake_ours) std::signal(kReadWakeSignal, SIG_DFL);
  g_read_wake_ours = false;
}

bool open_wake_pipe() {
  if (g_wake_pipe[0] >= 0) return true;
  create_read_wake_timer();
  if (pipe(g_wake_pipe) != 0) return false;
  for (int fd : g_wake_pipe) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  return true;
}

void drain_wake_pipe() {
  char bytes[64];
  while (::read(g_wake_pipe[0], bytes, sizeof bytes) > 0) {
  }
}

bool same_terminal(int a, int b) {
  struct stat one {};
  struct stat other {};
  return fstat(a, &one) == 0 && fstat(b, &other) == 0 && S_ISCHR(one.st_mode) && one.st_rdev == other.st_rdev;
}

bool window_size(int fd, int& rows, int& columns) {
  winsize size{};
  if (ioctl(fd, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return false;
  rows = size.ws_row;
  columns = size.ws_col;
  return true;
}

}  // namespace

TerminalSession::Opened TerminalSession::open() {
  const char* term_variable = std::getenv("TERM");
  std::string term = term_variable == nullptr ? "" : term_variable;
  if (term.empty()) {
    return {nullptr, "Drovak: TERM is not set; try TERM=xterm-256color."};
  }
  if (!open_wake_pipe()) return {nullptr, "Drovak cannot watch for signals: " + std::string(std::strerror(errno))};
  bool utf8 = false;
  if (const char* codeset = nl_langinfo(CODESET); codeset != nullptr) {
    std::string_view name = codeset;
    utf8 = name == "UTF-8" || name == "utf8";
  }
  // The description is read once, before anything of the terminal is taken.
  const TerminalIdentity identity = TerminalIdentity::from_environment();
  std::optional<TerminalCapabilities> caps = load_capabilities(term, utf8, identity);
  if (!caps) {
    // The description is read from a file, and terminfo says only "not
    // found" whatever the reason. With no file descriptor left (ulimit -n)
    // that is not an unknown terminal type: a descriptor asked for now says so.
    if (const int probe = dup(STDOUT_FILENO); probe >= 0) {
      close(probe);
    } else {
      return {nullptr, "Drovak cannot read the description of terminal type \"" + printable(term) +
                           "\": " + std::strerror(errno)};
    }
    return {nullptr, "Drovak: unknown terminal type \"" + printable(term) + "\"; try TERM=xterm-256color."};
  }
  // A terminal that cannot place its cursor (TERM=dumb in an editor's shell
  // buffer, a printing terminal) would show an unusable screen.
  if (caps->cup.empty()) {
    return {nullptr,
            "Drovak: terminal type \"" + printable(term) + "\" cannot place the cursor; try TERM=xterm-256color."};
  }

  g_tty_fd = STDOUT_FILENO;
  if (tcgetattr(g_tty_fd, &g_original_modes) == 0) g_have_modes = 1;
  install_handlers();
  std::unique_ptr<TerminfoScreen> screen =
      TerminfoScreen::open({term, stdout, stdin, utf8, identity}, std::move(*caps));
  std::unique_ptr<TerminalSession> session{new TerminalSession(std::move(screen), utf8)};
  return {std::move(session), {}};
}

TerminalSession::TerminalSession(std::unique_ptr<TerminfoScreen> screen, bool utf8)
    : screen_(std::move(screen)), utf8_(utf8), blink_epoch_(std::chrono::steady_clock::now()) {
  described_keys_ = screen_->described_keys();
  // A hangup of the output is seen by a read of the input only on the same terminal.
  blocking_reads_ = kHandlersRunDuringReads && g_read_wake_ours && same_terminal(input_fd_, output_fd_);
  request_size();
  update_crash_bytes();
  follow_size();
}

TerminalSession::~TerminalSession() { finish(false); }

void TerminalSession::on_ending_signal(std::function<void()> silence) { silence_ = std::move(silence); }

void TerminalSession::request_size() {
  int rows = 0;
  int columns = 0;
  if (!window_size(output_fd_, rows, columns)) return;
  if (rows >= kScreenRows && columns >= kScreenColumns) return;
  // xterm's window-size request; terminals that do not allow it ignore it.
  write_all(output_fd_, "\x1b[8;" + std::to_string(std::max(rows, kScreenRows)) + ";" +
                            std::to_string(std::max(columns, kScreenColumns)) + "t");
  if (restore_size_.empty()) {
    restore_size_ = "\x1b[8;" + std::to_string(rows) + ";" + std::to_string(columns) + "t";
  }
  // Give the terminal a moment to answer with SIGWINCH, so that the first
  // screen is not the too-small notice.
  pollfd wake_fd{g_wake_pipe[0], POLLIN, 0};
  auto until = std::chrono::steady_clock::now() + 200ms;
  while (g_resized == 0) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0 || poll(&wake_fd, 1, static_cast<int>(left.count())) <= 0) break;
    drain_wake_pipe();
  }
}

void TerminalSession::update_crash_bytes() {
  std::string bytes = screen_->reset_bytes() + restore_size_;
  std::size_t length = std::min(bytes.size(), sizeof g_crash_bytes);
  g_crash_length = 0;
  std::memcpy(g_crash_bytes, bytes.data(), length);
  g_crash_length = static_cast<int>(length);
}

void TerminalSession::follow_size() {
  g_resized = 0;
  int rows = screen_->rows();
  int columns = screen_->columns();
  window_size(output_fd_, rows, columns);
  screen_->resized(rows, columns);
}

// Marked hot, as the frame diff's part of an echo is: see frame_diff.cpp.
[[gnu::hot]] std::optional<TerminalSession::TimePoint> TerminalSession::blink() {
  if (!screen_->has_blinking() || !screen_->fits() || screen_->left()) {
    screen_->set_blink_phase(true);
    return std::nullopt;
  }
  auto phases = (std::chrono::steady_clock::now() - blink_epoch_) / kBlinkPhase;
  screen_->set_blink_phase(phases % 2 == 0);
  return blink_epoch_ + (phases + 1) * kBlinkPhase;
}

[[gnu::hot]] TerminalSession::Woke TerminalSession::wait_for(std::optional<TimePoint> deadline, bool for_input,
                                                             bool for_wake) {
  for (;;) {
    // What the terminal did (a resize, a continue) may be what a wait for the
    // screen waits for: it looks again.
    const bool followed = handle_signals();
    if (for_wake && (g_woken.exchange(0) != 0 || followed || hung_up_)) return Woke::Woken;
    if (for_input && hung_up_) return Woke::Input;
    std::optional<TimePoint> until = blink();
    const auto now = std::chrono::steady_clock::now();
    if (deadline) {
      if (now >= *deadline) return Woke::Deadline;
      if (!until || *deadline < *until) until = deadline;
    }
    int timeout_ms = -1;  // nothing blinks and no deadline: until a signal, a key or a wake
    if (until) {
      // Rounded up: a wait that ends before its time would only come round again.
      auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - now);
      timeout_ms = static_cast<int>(std::clamp<long long>(left.count(), 0, 60'000));
    }
    // The terminal is watched for a hangup in every wait, for keys only in a
    // wait for them: a terminal closed with SIGHUP ignored (nohup) ends any wait.
    pollfd fds[3] = {{g_wake_pipe[0], POLLIN, 0},
                     {input_fd_, static_cast<short>(for_input ? POLLIN : 0), 0},
                     {output_fd_ == input_fd_ ? -1 : output_fd_, 0, 0}};
    int ready = poll(fds, 3, timeout_ms);
    // The flags say what happened; the pipe's bytes only ended the poll.
    if (ready > 0 && fds[0].revents != 0) drain_wake_pipe();
    if (ready < 0 && errno != EINTR) {
      // Nothing to wait on: let the caller look again (a read reports what is wrong).
      handle_signals();
      return for_input ? Woke::Input : Woke::Woken;
    }
    if (ready > 0 && ((fds[1].revents | fds[2].revents) & (POLLHUP | POLLERR | POLLNVAL)) != 0) hung_up_ = true;
    if (for_input && ready > 0 && fds[1].revents != 0) {
      handle_signals();  // a Ctrl+C typed with the keys ends the game first
      return Woke::Input;
    }
    if (hung_up_) {
      // Nobody is there: the read finds the end of the keys, every other wait is over.
      handle_signals();
      return for_input ? Woke::Input : Woke::Woken;
    }
  }
}

void TerminalSession::wait(std::optional<TimePoint> deadline) { wait_for(deadline, false, true); }

void TerminalSession::wake() {
  g_woken = 1;
  write_wake_byte();
}

bool TerminalSession::wait_for_input(std::optional<TimePoint> deadline) {
  return wait_for(deadline, true, false) == Woke::Input;
}

bool TerminalSession::wait_for_input_or_wake(std::optional<TimePoint> deadline) {
  return wait_for(deadline, true, true) == Woke::Input;
}

[[gnu::hot]] bool TerminalSession::signal_pending() const {
  return g_ending_signal != 0 || g_suspend != 0 || g_resized != 0 || g_continued != 0;
}

[[gnu::hot]] ssize_t TerminalSession::read_input(std::uint8_t* bytes, std::size_t size) {
  for (;;) {
    handle_signals();
    // With nothing blinking, nothing but a key or a signal can end this wait.
    if (blocking_reads_ && !hung_up_ && !blink()) {
      g_reading = 1;
      ssize_t n = -1;
      int error = EINTR;
      // A signal that came before g_reading was set found no read to end.
      if (!signal_pending()) {
        n = ::read(input_fd_, bytes, size);
        error = errno;
      }
      g_reading = 0;
      if (g_wake_armed.exchange(0) != 0) set_read_wake_timer(0);
      if (n > 0) {
        handle_signals();  // a Ctrl+C typed with the keys ends the game first
        return n;
      }
      if (n < 0 && error == EINTR) continue;
      // Left non-blocking by whoever ran before: the poll waits instead.
      if (n < 0 && (error == EAGAIN || error == EWOULDBLOCK)) {
        blocking_reads_ = false;
        continue;
      }
      // The end of the keys or a read error: the terminal hung up.
      hung_up_ = true;
      return 0;
    }
    wait_for(std::nullopt, true, false);
    ssize_t n = ::read(input_fd_, bytes, size);
    if (n > 0) return n;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    return 0;
  }
}

[[gnu::hot]] bool TerminalSession::handle_signals() {
  bool followed = false;
  if (g_ending_signal != 0) end_by_signal(g_ending_signal);
  if (g_suspend != 0) {
    suspend();
    followed = true;
  }
  // A storm of resizes is one redraw at the size the terminal has now.
  if (g_resized != 0) {
    g_continued = 0;
    follow_size();
    followed = true;
  }
  if (g_continued != 0) {
    // Stopped and continued from outside (SIGSTOP): whatever is on the terminal is stale.
    g_continued = 0;
    screen_->redraw();
    followed = true;
  }
  return followed;
}

void TerminalSession::give_back() {
  screen_->leave();
  write_all(output_fd_, restore_size_);
  if (g_have_modes != 0) tcsetattr(g_tty_fd, TCSADRAIN, &g_original_modes);
}

void TerminalSession::suspend() {
  g_suspend = 0;
  give_back();
  std::signal(SIGTSTP, SIG_DFL);
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGTSTP);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(SIGTSTP);
  // Here again after SIGCONT: take the terminal back as it is now.
  install(SIGTSTP, on_suspend, SA_RESTART);
  if (tcgetattr(g_tty_fd, &g_original_modes) == 0) g_have_modes = 1;
  request_size();
  screen_->resume();
  g_continued = 0;
  follow_size();
}

void TerminalSession::end_by_signal(int signal_number) {
  if (silence_) silence_();
  if (!finished_) {
    finished_ = true;
    give_back();
  }
  // Keys typed ahead and not read would reach the shell as its next command
  // lines: thrown away, as the terminal's own interrupt throws them away.
  tcflush(input_fd_, TCIFLUSH);
  default_handlers();
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal_number);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
  std::raise(signal_number);
  std::_Exit(128 + signal_number);
}

void TerminalSession::finish(bool leave_last_screen) {
  if (finished_) return;
  // An ending signal that came in the meantime still ends the program by it.
  if (g_ending_signal != 0) end_by_signal(g_ending_signal);
  finished_ = true;
  // Without a screen of its own the game's last screen stays where it is.
  std::string last = leave_last_screen && screen_->has_alternate_screen() ? screen_->last_screen_text() : std::string{};
  give_back();
  write_all(output_fd_, last);
  // Keys typed while the game no longer read them (during the closing) were
  // meant for the game, not for the shell: thrown away, as after Ctrl+C.
  tcflush(input_fd_, TCIFLUSH);
  g_crash_length = 0;
  default_handlers();
}

[[gnu::hot]] void TerminalSession::present(const ScreenView& view) {
  if (finished_) return;
  screen_->present(view);
  // Too small: the game waits here until the terminal is large enough again.
  while (!screen_->fits() && !finished_ && !hung_up_) wait_for(std::nullopt, false, true);
}

void TerminalSession::redraw() {
  if (!finished_) screen_->redraw();
}

void TerminalSession::bell() {
  if (!finished_) screen_->bell();
}

}  // namespace drovak
