/*
 * Applies one key at a time to a line of text, its cursor and its insert flag, without touching
 * the screen. Typed characters and tabs go through type_text, which holds the length limit; the
 * other keys change the line in place. A refused key leaves the line exactly as it was, since each
 * limit is checked before anything is changed. Moving the cursor by key also switches insert mode
 * off, while Backspace and Delete leave it on.
 */
#include "console/line_editor.h"

namespace drovak {

namespace {

constexpr std::size_t kTabWidth = 8;

bool is_word_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Types text at the cursor: over the characters there in overwrite mode,
// pushing them right in insert mode. Refused whole when the line would grow
// beyond its limit.
// Marked hot, as the rest of a typed key's way is (console.cpp).
[[gnu::hot]] KeyOutcome type_text(LineState& line, const std::string& typed) {
  // Overwriting grows the line only by what runs past its end: four characters typed at cursor 3
  // of a 5-character line add 3 + 4 - 5 = 2.
  const std::size_t grows =
      line.insert ? typed.size()
                  : (line.cursor + typed.size() > line.text.size() ? line.cursor + typed.size() - line.text.size() : 0);
  if (line.text.size() + grows > kMaxLineLength) return KeyOutcome::Refused;
  if (line.insert) {
    line.text.insert(line.cursor, typed);
  } else {
    // At the end of the text fewer characters than typed.size() are there to replace; replace()
    // then takes what there is and the rest extends the line.
    line.text.replace(line.cursor, typed.size(), typed);
  }
  line.cursor += typed.size();
  return KeyOutcome::Edited;
}

// Passes the rest of the word under the cursor, then the gap after it; with no further word it
// returns the text's length.
std::size_t next_word_start(const std::string& text, std::size_t from) {
  std::size_t i = from;
  while (i < text.size() && is_word_char(text[i])) ++i;
  while (i < text.size() && !is_word_char(text[i])) ++i;
  return i;
}

// Skips the gap before the cursor first, so from a word's start it reaches the word before, not
// the same one; it stops at 0.
std::size_t word_start_before(const std::string& text, std::size_t from) {
  std::size_t i = from;
  while (i > 0 && !is_word_char(text[i - 1])) --i;
  while (i > 0 && is_word_char(text[i - 1])) --i;
  return i;
}

}  // namespace

[[gnu::hot]] KeyOutcome apply_key(LineState& line, const Key& key) {
  switch (key.name) {
    case KeyName::Char: return type_text(line, std::string(1, static_cast<char>(key.code)));
    // Blanks up to the next multiple of 8: cursor 10 gets 6, cursor 8 gets a full 8. In overwrite
    // mode they wipe the characters they pass over.
    case KeyName::Tab: return type_text(line, std::string(kTabWidth - line.cursor % kTabWidth, ' '));
    case KeyName::Backspace:
      if (line.cursor > 0) {
        --line.cursor;
        line.text.erase(line.cursor, 1);
      }
      return KeyOutcome::Edited;
    case KeyName::Delete:
      if (line.cursor < line.text.size()) line.text.erase(line.cursor, 1);
      return KeyOutcome::Edited;
    case KeyName::Insert: line.insert = !line.insert; return KeyOutcome::Edited;
    case KeyName::Right:
      // At the end of the line Right types a blank, so that the cursor stays within the text; a
      // full line refuses it.
      if (line.cursor == line.text.size()) {
        if (line.text.size() >= kMaxLineLength) return KeyOutcome::Refused;
        line.text.push_back(' ');
      }
      ++line.cursor;
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::Left:
      if (line.cursor > 0) --line.cursor;
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::Home:
      line.cursor = 0;
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::End:
      line.cursor = line.text.size();
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::CtrlLeft:
      line.cursor = word_start_before(line.text, line.cursor);
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::CtrlRight:
      line.cursor = next_word_start(line.text, line.cursor);
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::CtrlEnd:
      line.text.erase(line.cursor);
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::Escape:
      line.text.clear();
      line.cursor = 0;
      line.insert = false;
      return KeyOutcome::Edited;
    case KeyName::Enter: line.insert = false; return KeyOutcome::Finished;
    case KeyName::Up:
    case KeyName::Down:
    case KeyName::Unmapped: return KeyOutcome::Refused;
  }
  return KeyOutcome::Refused;
}

}  // namespace drovak
