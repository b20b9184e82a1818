// The reference for the game's start: a minimal curses program that takes
// over the terminal, shows one line and waits for a key.

#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  mvaddstr(0, 0, "Please press [Return] to begin...");
  refresh();
  getch();
  endwin();
  return 0;
}
