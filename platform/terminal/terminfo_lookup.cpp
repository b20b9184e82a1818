#include "platform/terminal/terminfo_lookup.h"

// term.h defines a macro for every capability name (lines, columns, ...), so
// it stays in this file of its own.
#include <curses.h>
#include <term.h>
#include <unistd.h>

namespace drovak {

bool terminfo_knows(const std::string& term) {
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) {
    set_curterm(saved);
    return false;
  }
  del_curterm(set_curterm(saved));
  return true;
}

bool terminfo_addresses_cursor(const std::string& term) {
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(term.c_str(), STDOUT_FILENO, &error) != OK) {
    set_curterm(saved);
    return false;
  }
  const char* cup = tigetstr("cup");
  bool addresses = cup != nullptr && cup != reinterpret_cast<const char*>(-1) && *cup != '\0';
  del_curterm(set_curterm(saved));
  return addresses;
}

}  // namespace drovak
