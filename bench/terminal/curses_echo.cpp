// A minimal curses program's echo: the key read with getch, drawn with addch
// and refresh. The benchmark's yardstick, beside the raw echo, for what a
// full-screen program on a terminal library costs a key.

#include <curses.h>

#include <clocale>

int main() {
  std::setlocale(LC_ALL, "");
  initscr();
  cbreak();
  noecho();
  for (int key = getch(); key != ERR && key != 4; key = getch()) {  // Ctrl+D ends it
    if (key == 127 || key == KEY_BACKSPACE) {
      int row = 0;
      int column = 0;
      getyx(stdscr, row, column);
      if (column > 0) {
        mvaddch(row, column - 1, ' ');
        move(row, column - 1);
      }
    } else {
      addch(static_cast<chtype>(key));
    }
    refresh();
  }
  endwin();
  return 0;
}
