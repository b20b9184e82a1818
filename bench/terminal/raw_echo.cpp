// The fastest a program can echo a key: raw mode, read, write it back. The
// benchmark's yardstick for the game's key-to-echo latency.

#include <termios.h>
#include <unistd.h>

int main() {
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  termios saved = modes;
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  char byte = 0;
  while (read(STDIN_FILENO, &byte, 1) == 1 && byte != 4) {  // Ctrl+D ends it
    if (write(STDOUT_FILENO, &byte, 1) != 1) break;
  }
  tcsetattr(STDIN_FILENO, TCSANOW, &saved);
  return 0;
}
