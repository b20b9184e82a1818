// A program that takes the terminal over as the game does, shows a screen and
// then crashes (SIGSEGV or abort), for the test that the terminal comes back.

#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "platform/terminal/terminal_session.h"

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "");
  auto opened = drovak::TerminalSession::open();
  if (!opened.session) return 2;
  drovak::CellGrid cells{};
  const char* text = "About to crash";
  for (std::size_t i = 0; i < std::strlen(text); ++i) cells[i] = drovak::Cell{static_cast<std::uint8_t>(text[i]), 0x1E};
  opened.session->present(drovak::ScreenView{cells, 2, 1, drovak::CursorShape::Block});
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  if (argc > 1 && std::strcmp(argv[1], "abort") == 0) std::abort();
  std::raise(SIGSEGV);
  return 0;
}
