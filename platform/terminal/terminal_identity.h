#pragma once
// What a terminal says of itself beyond its terminfo description: the
// variables terminals set for the programs they run (COLORTERM, XTERM_VERSION,
// VTE_VERSION, ...) and those of a multiplexer in between (tmux, GNU screen).
// From them and the description, once at start: which colours to send, and
// whether the cursor's shape can be set where the description does not say.

#include <string>

#include "platform/terminal/palette.h"

namespace drovak {

struct TerminalIdentity {
  std::string term;       // TERM
  std::string colorterm;  // COLORTERM
  bool xterm = false;     // XTERM_VERSION: xterm itself, even under TERM=xterm
  int vte = 0;            // VTE_VERSION (GNOME Terminal and the other VTE terminals), 0 when unset
  bool konsole = false;   // KONSOLE_VERSION
  bool kitty = false;     // KITTY_WINDOW_ID
  bool mlterm = false;    // MLTERM
  bool tmux = false;      // TMUX
  bool screen = false;    // STY (GNU screen)

  // Read from this process's environment.
  static TerminalIdentity from_environment();
};

// Which program the game's output reaches first.
enum class TerminalFamily : std::uint8_t { Other, Tmux, Screen, Xterm, Vte, Konsole, Kitty, Mlterm, Urxvt, St };
TerminalFamily family_of(const TerminalIdentity& identity);

// What the description says of colours.
struct DescribedColours {
  int count = 0;          // colors, 0 when absent
  bool direct = false;    // RGB or setrgbf: it takes 24-bit colour
  bool settable = false;  // setaf and setab: it has colours at all
};

// The colours to send: exact ones wherever the terminal takes them, else the
// fixed colours 16-255 of a 256-colour terminal, else its own palette. Never
// more than a description without colours allows.
ColourDepth choose_colour_depth(const DescribedColours& described, const TerminalIdentity& identity);

// The colour strings (terminfo form, one parameter) for a depth the
// description itself may not have: 24-bit colours always in full (black too:
// a -direct entry sends colours below 8 as the themable palette's), the fixed
// colours as 38;5 and 48;5.
struct ColourStrings {
  std::string setaf, setab;
};
ColourStrings colour_strings(ColourDepth depth, const DescribedColours& described, const std::string& setaf,
                             const std::string& setab);

// DECSCUSR where the description lacks Ss but the terminal is known to take it:
// the strings that set the shape and give back the terminal's own, or empty.
struct CursorShapeStrings {
  std::string ss, se;
};
CursorShapeStrings fallback_cursor_shape(const TerminalIdentity& identity);

}  // namespace drovak
