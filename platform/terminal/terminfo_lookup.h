#pragma once
// Whether the terminal description database has an entry of that name.

#include <string>

namespace drovak {

// Asked before curses is started with it: curses leaks memory when it is
// started with a name the database does not know.
bool terminfo_knows(const std::string& term);

}  // namespace drovak
