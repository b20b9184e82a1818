#pragma once
// One program in a tmux pane of its own private tmux server: keys typed with
// send-keys, the screen read with capture-pane.

#include <chrono>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace drovak::test {

class TmuxPane {
 public:
  // Starts argv in a pane of width x height, with these VAR=value settings.
  TmuxPane(const std::string& tmux, int width, int height, const std::vector<std::string>& env,
           const std::vector<std::string>& argv);
  ~TmuxPane();
  TmuxPane(const TmuxPane&) = delete;
  TmuxPane& operator=(const TmuxPane&) = delete;

  bool started() const { return started_; }
  void type(const std::string& text);  // literal characters
  void press(const std::string& key);  // a tmux key name: Enter, Left, C-c, ...
  void resize(int width, int height);
  std::vector<std::string> screen();  // the rows, trailing blanks removed
  std::pair<int, int> cursor();       // row and column, from 1
  int pane_pid();
  // The bytes typed into the pane that its program has not read yet (tmux
  // hands typed keys on to the pane's terminal a moment after send-keys).
  std::size_t unread_input();
  // Polls the screen until `done` holds, at most `limit` (a guard against a hang).
  bool wait_for(const std::function<bool(const std::vector<std::string>&)>& done, std::chrono::seconds limit);
  bool wait_for_text(const std::string& text, std::chrono::seconds limit);

 private:
  std::string tmux(std::vector<std::string> args);

  std::string tmux_;
  std::string socket_;
  std::string config_;
  bool started_ = false;
};

std::string join_rows(const std::vector<std::string>& rows);

}  // namespace drovak::test
