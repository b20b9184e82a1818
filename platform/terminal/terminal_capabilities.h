#pragma once
// What a terminal can do, read once from its terminfo description (ncurses'
// tinfo library): the cursor movements, colour and attribute strings, the
// scroll region and line erase, the cursor's visibility and shape, and how each
// PC character is drawn in the locale's character set.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/palette.h"
#include "platform/terminal/terminal_identity.h"

namespace drovak {

// How one PC character goes to the terminal.
struct TerminalGlyph {
  std::string text;        // UTF-8, or one byte of ASCII or of the alternate set
  bool alternate = false;  // drawn in the alternate (line-drawing) character set
};

// The glyph of each code page 437 code, and whether any is drawn from the
// alternate character set: the renderer asks that on every frame, so it is
// worked out once, when the table is made.
class GlyphTable {
 public:
  GlyphTable() = default;
  explicit GlyphTable(const std::array<TerminalGlyph, 256>& glyphs);
  const TerminalGlyph& operator[](std::size_t code) const { return glyphs_[code]; }
  bool any_alternate() const { return any_alternate_; }

 private:
  std::array<TerminalGlyph, 256> glyphs_{};
  bool any_alternate_ = false;
};

struct TerminalCapabilities {
  // Cursor movement (terminfo names): absolute, along a row, down and up.
  std::string cup, hpa, vpa, cr, cuf, cuf1, cub, cub1, cud, cud1, cuu, cuu1;
  // Attributes and colours; colours is false on a terminal without setaf/setab.
  // setaf and setab take the values of `depth` (palette.h), which may be more
  // than the description says (what the terminal says of itself).
  std::string sgr0, bold, blink, setaf, setab;
  bool colours = false;
  ColourDepth depth = ColourDepth::Eight;
  // The alternate character set.
  std::string smacs, rmacs, enacs;
  // Scrolling lines 1-24 and erasing.
  std::string csr, ind, indn, el, clear;
  bool bce = false;   // erasing and scrolling fill with the pen's background
  bool am = false;    // writing the last column wraps...
  bool xenl = false;  // ...only when the next character comes
  std::string rmam, smam;
  // The cursor: hidden, normal, very visible; its shape (DECSCUSR) and reset.
  std::string civis, cnorm, cvvis, ss, se;
  // The alternate screen, the keypad's transmit mode (the key strings the
  // description lists), the bell.
  std::string smcup, rmcup, smkx, rmkx, bel;
  // How each code page 437 code is drawn: UTF-8 glyphs, or in another locale
  // the alternate character set's line drawing, or ASCII stand-ins.
  GlyphTable glyphs;
  // The editing keys' sequences as the description names them.
  std::vector<KeySequence> keys;
};

// Nothing when the database has no entry of that name. The colours and the
// cursor's shape as the description and the identity say together; every
// string without its padding.
std::optional<TerminalCapabilities> load_capabilities(const std::string& term, bool utf8,
                                                      const TerminalIdentity& identity = {});

// A capability with its parameters filled in (tiparm), without padding; empty when it is empty.
std::string with_parameters(const std::string& capability, long first, long second = 0);

// The string without its padding ($<5>, $<2*/>): delays meant for a real
// terminal's baud rate, which an emulator would show as text.
std::string without_padding(std::string capability);

// The glyph table for a locale and a terminal's alternate character set map
// (terminfo acsc: pairs of a VT100 letter and the byte that draws it).
GlyphTable glyph_table(bool utf8, const std::string& acsc);

}  // namespace drovak
