#pragma once
// What the terminal description database says of a terminal type.

#include <string>

namespace drovak {

// Asked before curses is started with it: curses leaks memory when it is
// started with a name the database does not know.
bool terminfo_knows(const std::string& term);

// Whether the terminal of that description can place the cursor anywhere on
// its screen (cursor addressing): a full-screen game needs it, and a dumb
// terminal, an editor's shell buffer or a printing terminal has none.
bool terminfo_addresses_cursor(const std::string& term);

}  // namespace drovak
