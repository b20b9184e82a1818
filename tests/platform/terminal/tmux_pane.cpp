/*
 * Runs a program inside a detached tmux session and drives it through tmux command lines. The
 * constructor writes a config file, starts the session and notes whether a pane came up; typing,
 * resizing and reading are then one tmux run each, tied to the same server by the socket path. The
 * wait functions poll screen(), and the destructor kills the server before it removes the socket
 * and the config.
 */
#include "tests/platform/terminal/tmux_pane.h"

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <thread>

#include "tests/support/child_process.h"

namespace drovak::test {
namespace {

// With the process id, this count gives each pane its own file names, so panes alive at the same
// time do not share a server.
std::atomic<int> g_panes{0};

std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    // For a line of blanks find_last_not_of gives npos, and npos + 1 wraps to 0, so all of it goes
    // and an empty row stays in place.
    line.erase(line.find_last_not_of(' ') + 1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

}  // namespace

std::string join_rows(const std::vector<std::string>& rows) {
  std::string out;
  for (std::size_t i = 0; i < rows.size(); ++i) out += std::to_string(i + 1) + "|" + rows[i] + "\n";
  return out;
}

TmuxPane::TmuxPane(const std::string& tmux_path, int width, int height, const std::vector<std::string>& env,
                   const std::vector<std::string>& argv)
    : tmux_(tmux_path) {
  std::string stem = "/tmp/drovak-test-tmux-" + std::to_string(getpid()) + "-" + std::to_string(g_panes++);
  socket_ = stem + ".sock";
  config_ = stem + ".conf";
  {
    // The inner scope closes the stream, so the settings are on disk before tmux reads them.
    std::ofstream config(config_);
    // No status line (the pane is the whole window), the terminal tmux emulates,
    // and the pane kept after its program ends so that its last screen can be read.
    config << "set -g status off\nset -g default-terminal tmux-256color\nset -g remain-on-exit on\n"
           << "set -g escape-time 0\nset -g history-limit 0\n";
  }
  std::vector<std::string> args = {
      "-f", config_, "new-session", "-d", "-x", std::to_string(width), "-y", std::to_string(height)};
  for (const std::string& e : env) {
    args.push_back("-e");
    args.push_back(e);
  }
  // Ends tmux's own options: a program argument that begins with a dash is passed on as it is.
  args.push_back("--");
  args.insert(args.end(), argv.begin(), argv.end());
  tmux(args);
  started_ = !tmux({"list-panes", "-F", "#{pane_pid}"}).empty();
}

TmuxPane::~TmuxPane() {
  tmux({"kill-server"});
  std::remove(socket_.c_str());
  std::remove(config_.c_str());
}

std::string TmuxPane::tmux(std::vector<std::string> args) {
  std::vector<std::string> argv = {tmux_, "-S", socket_};
  argv.insert(argv.end(), args.begin(), args.end());
  return run(argv).out;
}

void TmuxPane::type(const std::string& text) { tmux({"send-keys", "-l", "--", text}); }

void TmuxPane::press(const std::string& key) { tmux({"send-keys", key}); }

void TmuxPane::resize(int width, int height) {
  tmux({"resize-window", "-x", std::to_string(width), "-y", std::to_string(height)});
}

std::vector<std::string> TmuxPane::screen() { return split_lines(tmux({"capture-pane", "-p"})); }

std::pair<int, int> TmuxPane::cursor() {
  std::string out = tmux({"display-message", "-p", "#{cursor_y} #{cursor_x}"});
  int y = 0;
  int x = 0;
  // tmux counts from 0. Without output both stay 0 and the answer is row 1, column 1.
  std::sscanf(out.c_str(), "%d %d", &y, &x);
  return {y + 1, x + 1};
}

int TmuxPane::pane_pid() { return std::atoi(tmux({"display-message", "-p", "#{pane_pid}"}).c_str()); }

std::size_t TmuxPane::unread_input() {
  std::string tty = tmux({"display-message", "-p", "#{pane_tty}"});
  tty.erase(tty.find_last_not_of('\n') + 1);
  const int fd = ::open(tty.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return 0;
  int queued = 0;
  if (::ioctl(fd, FIONREAD, &queued) != 0) queued = 0;
  ::close(fd);
  return static_cast<std::size_t>(queued);
}

bool TmuxPane::wait_for(const std::function<bool(const std::vector<std::string>&)>& done, std::chrono::seconds limit) {
  auto until = std::chrono::steady_clock::now() + limit;
  for (;;) {
    // The screen is checked before the clock, so even a limit of zero looks once.
    if (done(screen())) return true;
    if (std::chrono::steady_clock::now() >= until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

bool TmuxPane::wait_for_text(const std::string& text, std::chrono::seconds limit) {
  // The rows are searched with their numbers: "3|Ready" matches only a row ending in 3 that starts
  // with Ready.
  return wait_for([&](const std::vector<std::string>& rows) { return join_rows(rows).find(text) != std::string::npos; },
                  limit);
}

}  // namespace drovak::test
