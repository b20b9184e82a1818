#include "platform/terminal/terminal_capabilities.h"

// term.h defines a macro for every capability name (lines, columns, ...): this
// file only reads the description.
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/cp437.h"
#include "platform/terminal/terminal_glyphs.h"

namespace drovak {
namespace {

std::string string_capability(const char* name) {
  char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return without_padding(value);
}

// tigetflag gives -1 for a name that is no flag, so only a positive answer counts.
bool flag(const char* name) { return tigetflag(name) > 0; }

// What a VT100 line-drawing letter stands as where the alternate set lacks it
// (the stand-ins curses uses).
// The letters that share a stand-in on one line: kept as written.
// clang-format off
char ascii_for_alternate(char letter) {
  switch (letter) {
    case 'l': case 'm': case 'k': case 'j': case 't': case 'u': case 'v': case 'w': case 'n': case '`': return '+';
    case 'q': case 'p': case 'r': return '-';
    case 'o': case 's': return '_';
    case 'x': return '|';
    case 'a': return ':';
    case 'f': return '\'';
    case 'g': case 'h': case 'i': case '0': return '#';
    case '~': return 'o';
    case ',': case 'y': return '<';
    case '+': case 'z': return '>';
    case '.': return 'v';
    case '-': return '^';
    case '{': return '*';
    case '|': return '!';
    case '}': return 'f';
    default: return '?';
  }
  // clang-format on
}

}  // namespace

std::string without_padding(std::string capability) {
  // As tputs reads it: "$<", digits with at most one decimal, '*' or '/'
  // flags, ">". Anything else after "$<" is text.
  std::size_t at = capability.find("$<");
  while (at != std::string::npos) {
    std::size_t i = at + 2;
    bool digits = false;
    bool decimal = false;
    while (i < capability.size()) {
      char c = capability[i];
      if (c >= '0' && c <= '9') {
        digits = true;
      } else if (c == '.' && !decimal) {
        decimal = true;
      } else {
        break;
      }
      ++i;
    }
    while (i < capability.size() && (capability[i] == '*' || capability[i] == '/')) ++i;
    if (digits && i < capability.size() && capability[i] == '>') {
      capability.erase(at, i + 1 - at);
      at = capability.find("$<", at);
    } else {
      at = capability.find("$<", at + 2);
    }
  }
  return capability;
}

namespace {

// The plain form that nearly every move and colour of a terminal takes: text,
// %i, %p1%d, %p2%d and %%, formatted here as tiparm would. False for anything
// else (and for padding, which tiparm's result loses afterwards), which then
// goes through tiparm. An echoed key weighs several moves: hashing each
// string to find its last result was a quarter of that key's work.
bool plain_parameters(const std::string& capability, long first, long second, std::string& out) {
  // Built in a buffer of its own and made a string once.
  constexpr std::size_t kLongest = 64;
  const std::size_t size = capability.size();
  if (size > kLongest) return false;
  // A %p1%d of five characters writes eleven at most: never more than twice the text.
  char text[kLongest * 3];
  std::size_t length = 0;
  const auto number = [&](long parameter) {
    // %d of an int, as tiparm's printf writes it.
    const long value = static_cast<int>(parameter);
    auto magnitude = static_cast<unsigned long>(value < 0 ? -value : value);
    char digits[12];
    std::size_t count = 0;
    do {
      digits[count++] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) text[length++] = '-';
    while (count > 0) text[length++] = digits[--count];
  };
  const char* c = capability.data();
  const auto follows = [&](std::size_t i, const char* what, std::size_t n) {
    return i + n <= size && std::memcmp(c + i, what, n) == 0;
  };
  for (std::size_t i = 0; i < size; ++i) {
    if (c[i] == '$') return false;
    if (c[i] != '%') {
      text[length++] = c[i];
    } else if (follows(i + 1, "%", 1)) {
      text[length++] = '%';
      i += 1;
    } else if (follows(i + 1, "i", 1)) {
      ++first;
      ++second;
      i += 1;
    } else if (follows(i + 1, "p1%d", 4)) {
      number(first);
      i += 4;
    } else if (follows(i + 1, "p2%d", 4)) {
      number(second);
      i += 4;
    } else {
      return false;
    }
  }
  out.assign(text, length);
  return true;
}

}  // namespace

std::string with_parameters(const std::string& capability, long first, long second) {
  if (capability.empty()) return {};
  std::string plain;
  if (plain_parameters(capability, first, second, plain)) return plain;
  // tiparm formats through printf, which was most of what an echoed key cost
  // (the renderer weighs several moves for each cell it writes). The last
  // results stand in for it; a string with static variables (%P of a capital)
  // may give another result each time, so it always goes to tiparm.
  struct Remembered {
    std::string capability;
    long first = 0;
    long second = 0;
    std::string text;
  };
  constexpr std::size_t kRemembered = 64;
  thread_local std::array<Remembered, kRemembered> remembered;
  bool pure = true;
  for (std::size_t i = 0; i + 2 < capability.size() && pure; ++i) {
    pure = !(capability[i] == '%' && capability[i + 1] == 'P' && capability[i + 2] >= 'A' && capability[i + 2] <= 'Z');
  }
  std::size_t slot = (std::hash<std::string>{}(capability) ^ static_cast<std::size_t>(first) * 0x9E3779B1u ^
                      static_cast<std::size_t>(second) * 0x85EBCA77u) %
                     kRemembered;
  Remembered& entry = remembered[slot];
  if (pure && entry.first == first && entry.second == second && entry.capability == capability) return entry.text;
  char* text = tiparm(capability.c_str(), first, second);
  std::string result = text == nullptr ? std::string{} : without_padding(text);
  if (pure) entry = Remembered{capability, first, second, result};
  return result;
}

GlyphTable::GlyphTable(const std::array<TerminalGlyph, 256>& glyphs)
    : glyphs_(glyphs),
      any_alternate_(std::any_of(glyphs.begin(), glyphs.end(), [](const TerminalGlyph& g) { return g.alternate; })) {}

GlyphTable glyph_table(bool utf8, const std::string& acsc) {
  std::array<TerminalGlyph, 256> glyphs;
  for (int code = 0; code < 256; ++code) {
    auto c = static_cast<std::uint8_t>(code);
    TerminalGlyph& glyph = glyphs[static_cast<std::size_t>(code)];
    if (utf8) {
      glyph.text = std::string(cp437_to_utf8(c));
      continue;
    }
    char letter = cp437_to_acs(c);
    if (letter == 0) {
      glyph.text = std::string(1, cp437_to_ascii(c));
      continue;
    }
    glyph.text = std::string(1, ascii_for_alternate(letter));
    // acsc holds pairs: a letter, then the byte to send for it. With "lqqx" and the letter q,
    // stepping by two passes over the q at index 1, which is l's byte, and the pair at index 2
    // gives x. An odd last byte is ignored.
    for (std::size_t i = 0; i + 1 < acsc.size(); i += 2) {
      if (acsc[i] == letter) {
        glyph = TerminalGlyph{std::string(1, acsc[i + 1]), true};
        break;
      }
    }
  }
  return GlyphTable(glyphs);
}

std::optional<TerminalCapabilities> load_capabilities(const std::string& term, bool utf8,
                                                      const TerminalIdentity& identity) {
  int error = 0;
  TERMINAL* saved = cur_term;
  // Only the description is wanted, not the terminal's modes or size: no
  // terminal's descriptor, so that terminfo asks the terminal nothing.
  if (setupterm(term.c_str(), -1, &error) != OK) {
    set_curterm(saved);
    return std::nullopt;
  }
  TerminalCapabilities caps;
  caps.cup = string_capability("cup");
  caps.hpa = string_capability("hpa");
  caps.vpa = string_capability("vpa");
  caps.cr = string_capability("cr");
  caps.cuf = string_capability("cuf");
  caps.cuf1 = string_capability("cuf1");
  caps.cub = string_capability("cub");
  caps.cub1 = string_capability("cub1");
  caps.cud = string_capability("cud");
  caps.cud1 = string_capability("cud1");
  caps.cuu = string_capability("cuu");
  caps.cuu1 = string_capability("cuu1");
  caps.sgr0 = string_capability("sgr0");
  caps.bold = string_capability("bold");
  caps.blink = string_capability("blink");
  caps.setaf = string_capability("setaf");
  caps.setab = string_capability("setab");
  DescribedColours described;
  described.count = std::max(tigetnum("colors"), 0);
  described.direct = flag("RGB") || !string_capability("setrgbf").empty();
  described.settable = !caps.setaf.empty() && !caps.setab.empty();
  caps.colours = described.count >= 8 && described.settable;
  caps.depth = choose_colour_depth(described, identity);
  ColourStrings colour = colour_strings(caps.depth, described, caps.setaf, caps.setab);
  caps.setaf = colour.setaf;
  caps.setab = colour.setab;
  caps.smacs = string_capability("smacs");
  caps.rmacs = string_capability("rmacs");
  caps.enacs = string_capability("enacs");
  caps.csr = string_capability("csr");
  caps.ind = string_capability("ind");
  caps.indn = string_capability("indn");
  caps.el = string_capability("el");
  caps.clear = string_capability("clear");
  caps.bce = flag("bce");
  caps.am = flag("am");
  caps.xenl = flag("xenl");
  caps.rmam = string_capability("rmam");
  caps.smam = string_capability("smam");
  caps.civis = string_capability("civis");
  caps.cnorm = string_capability("cnorm");
  caps.cvvis = string_capability("cvvis");
  caps.ss = string_capability("Ss");
  caps.se = string_capability("Se");
  if (caps.ss.empty()) {
    CursorShapeStrings shape = fallback_cursor_shape(identity);
    caps.ss = shape.ss;
    caps.se = shape.se;
  }
  caps.smcup = string_capability("smcup");
  caps.rmcup = string_capability("rmcup");
  caps.smkx = string_capability("smkx");
  caps.rmkx = string_capability("rmkx");
  caps.bel = string_capability("bel");
  // Without an alternate set to switch to, its letters are ASCII stand-ins.
  std::string acsc = caps.smacs.empty() ? std::string{} : string_capability("acsc");
  caps.glyphs = glyph_table(utf8, acsc);

  struct Named {
    const char* capability;
    KeyName key;
  };
  static constexpr Named kNamed[] = {
      {"kcub1", KeyName::Left},      {"kcuf1", KeyName::Right},   {"kcuu1", KeyName::Up},
      {"kcud1", KeyName::Down},      {"khome", KeyName::Home},    {"kend", KeyName::End},
      {"kich1", KeyName::Insert},    {"kdch1", KeyName::Delete},  {"kLFT5", KeyName::CtrlLeft},
      {"kRIT5", KeyName::CtrlRight}, {"kEND5", KeyName::CtrlEnd}, {"kHOM5", KeyName::Home},
      {"kent", KeyName::Enter},      {"kDC5", KeyName::Delete},   {"kIC5", KeyName::Insert},
  };
  for (const Named& named : kNamed) {
    std::string bytes = string_capability(named.capability);
    if (!bytes.empty()) caps.keys.push_back({bytes, Key::named(named.key)});
  }
  del_curterm(set_curterm(saved));
  return caps;
}

}  // namespace drovak
