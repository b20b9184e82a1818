#pragma once
// The screen as lines for a screen reader: at each present, the text the
// program wrote since the last one, line by line from the top, the line being
// typed (its prompt with it) kept apart so that the page updates it in place,
// a picture by its name instead of its glyphs, and a new turn each time an
// input ends. The page puts them in a live region (programs/web/reader.js).

#include <string>
#include <string_view>
#include <vector>

#include "platform/screen.h"

namespace drovak {

struct SpokenEvent {
  enum class Kind {
    Turn,     // an input ended: what follows is news of a new turn
    Line,     // a written line
    Typing,   // the line being typed, with its prompt: replaces the turn's last one
    Picture,  // a picture now stands on the screen: its name
  };
  Kind kind;
  std::string text;  // UTF-8
  friend bool operator==(const SpokenEvent&, const SpokenEvent&) = default;
};

class SpokenLines {
 public:
  // The program starts to read from the keyboard (the trace says so right
  // before the present that shows the prompt).
  void input_started();
  // A picture was copied onto the screen; `name` is what to say for it.
  void picture_shown(std::string_view name);
  // What the present brings to say, in reading order.
  std::vector<SpokenEvent> present(const ScreenView& view);
  // The whole screen to say again: the picture's name while one stands, else
  // the screen's lines from the top.
  std::string screen_text(const CellGrid& cells) const;

 private:
  void say_rows(const ScreenView& view, std::vector<SpokenEvent>& events);

  bool input_starting_ = false;
  bool in_input_ = false;
  bool typing_ = false;  // a line input (a key input has no line)
  // The rows of the line being typed: its prompt's row to the last it reached.
  int input_top_ = 0;
  int input_bottom_ = 0;
  std::string typed_;  // the line being typed as last said
  std::string pending_picture_;
  std::string standing_picture_;
  bool picture_presented_ = false;
  bool turn_due_ = true;
};

// A row's text as a screen reader gets it: the glyphs as Unicode, trailing
// blanks dropped; nothing at all for a blank row or a rule drawn only with
// line and block characters.
std::string spoken_row(const CellGrid& cells, int row);

}  // namespace drovak
