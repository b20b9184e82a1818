#include "platform/terminal/terminal_identity.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

namespace drovak {
namespace {

bool starts_with(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string{} : std::string{value};
}

bool is_set(const char* name) { return !variable(name).empty(); }

// A version number from the environment: 0 where it is none, the largest
// int where it is larger (atoi's overflow is undefined).
int version_number(const char* name) {
  const long value = std::strtol(variable(name).c_str(), nullptr, 10);
  return static_cast<int>(std::clamp<long>(value, 0, INT_MAX));
}

// A description name of that family: "st" and "st-256color", not "stv52".
bool named(std::string_view term, std::string_view family) {
  return term == family || starts_with(term, std::string(family) + "-") || starts_with(term, std::string(family) + ".");
}

}  // namespace

TerminalIdentity TerminalIdentity::from_environment() {
  TerminalIdentity identity;
  identity.term = variable("TERM");
  identity.colorterm = variable("COLORTERM");
  identity.xterm = is_set("XTERM_VERSION");
  identity.vte = version_number("VTE_VERSION");
  identity.konsole = is_set("KONSOLE_VERSION");
  identity.kitty = is_set("KITTY_WINDOW_ID");
  identity.mlterm = is_set("MLTERM");
  identity.tmux = is_set("TMUX");
  identity.screen = is_set("STY");
  return identity;
}

TerminalFamily family_of(const TerminalIdentity& identity) {
  const std::string_view term = identity.term;
  // A multiplexer first: every other variable was inherited from wherever it
  // was started, and it is the multiplexer that reads the game's output. Both
  // at once is a screen in a tmux or the other way round: screen, which takes
  // less, is assumed.
  if (named(term, "tmux")) return TerminalFamily::Tmux;
  if (named(term, "screen") && identity.screen) return TerminalFamily::Screen;
  if (named(term, "screen") && identity.tmux) return TerminalFamily::Tmux;
  if (identity.screen) return TerminalFamily::Screen;
  if (identity.tmux) return TerminalFamily::Tmux;
  // The terminals that name themselves in TERM, whatever they inherited.
  if (named(term, "rxvt") || named(term, "rxvt-unicode")) return TerminalFamily::Urxvt;
  if (named(term, "st")) return TerminalFamily::St;
  if (named(term, "mlterm")) return TerminalFamily::Mlterm;
  if (named(term, "xterm-kitty") || named(term, "kitty")) return TerminalFamily::Kitty;
  // Those that say so in a variable of their own.
  if (identity.kitty) return TerminalFamily::Kitty;
  if (identity.konsole) return TerminalFamily::Konsole;
  if (identity.vte > 0) return TerminalFamily::Vte;
  if (identity.mlterm) return TerminalFamily::Mlterm;
  if (identity.xterm && named(term, "xterm")) return TerminalFamily::Xterm;
  return TerminalFamily::Other;
}

ColourDepth choose_colour_depth(const DescribedColours& described, const TerminalIdentity& identity) {
  if (!described.settable || described.count < 8) return ColourDepth::Eight;
  const int count = described.count;
  auto from_palette = [count] {
    if (count >= 256) return ColourDepth::Cube;
    return count >= 16 ? ColourDepth::Sixteen : ColourDepth::Eight;
  };
  switch (family_of(identity)) {
    // tmux reads 24-bit colour and shows it as well as the terminal it runs
    // in can: exactly, as the nearest of 256, or in fewer.
    case TerminalFamily::Tmux: return ColourDepth::Direct;
    // GNU screen (4.x) drops 24-bit colours. Its TERM says what the terminal
    // it runs in has (screen.xterm-256color): 256 colours go through, where
    // on fewer it brings them down worse than the terminal's own colours
    // (brown to red).
    case TerminalFamily::Screen: return from_palette();
    // rxvt-unicode (9.25 on) maps 24-bit colours into a colour cube of its
    // own, 7x7x5 (6x6x4 with 88 colours), adapting a slot to the colour given:
    // the PC's sixteen fall in sixteen slots, and show exactly.
    case TerminalFamily::Urxvt:
    case TerminalFamily::Xterm:
    case TerminalFamily::Konsole:
    case TerminalFamily::Kitty:
    case TerminalFamily::Mlterm:
    case TerminalFamily::St: return ColourDepth::Direct;
    case TerminalFamily::Vte:
      if (identity.vte >= 3600) return ColourDepth::Direct;  // VTE 0.36 on
      break;
    case TerminalFamily::Other: break;
  }
  if (described.direct || count >= 0x1000000) return ColourDepth::Direct;
  if (identity.colorterm == "truecolor" || identity.colorterm == "24bit") return ColourDepth::Direct;
  return from_palette();
}

ColourStrings colour_strings(ColourDepth depth, const DescribedColours& described, const std::string& setaf,
                             const std::string& setab) {
  switch (depth) {
    case ColourDepth::Direct:
      return {"\x1b[38;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm",
              "\x1b[48;2;%p1%{65536}%/%d;%p1%{256}%/%{255}%&%d;%p1%{255}%&%dm"};
    case ColourDepth::Cube:
      if (described.count >= 256 && described.count < 0x1000000) return {setaf, setab};
      return {"\x1b[38;5;%p1%dm", "\x1b[48;5;%p1%dm"};
    case ColourDepth::Eight:
    case ColourDepth::Sixteen: break;
  }
  return {setaf, setab};
}

CursorShapeStrings fallback_cursor_shape(const TerminalIdentity& identity) {
  switch (family_of(identity)) {
    // DECSCUSR, 0 giving back the shape the terminal is set to; tmux and GNU
    // screen pass it on to the terminal they run in.
    case TerminalFamily::Kitty:
    case TerminalFamily::Urxvt:
    case TerminalFamily::Screen:
    case TerminalFamily::Tmux:
    case TerminalFamily::Xterm:
    case TerminalFamily::St: return {"\x1b[%p1%d q", "\x1b[0 q"};
    case TerminalFamily::Vte:
      if (identity.vte >= 4000) return {"\x1b[%p1%d q", "\x1b[0 q"};  // VTE 0.40 on
      return {};
    // mlterm takes it, but draws no cursor at all in the underline and bar
    // shapes: its block stays, in both modes.
    case TerminalFamily::Mlterm:
    case TerminalFamily::Konsole:
    case TerminalFamily::Other: break;
  }
  return {};
}

}  // namespace drovak
