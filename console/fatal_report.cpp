#include <array>
#include <chrono>
#include <cstdio>
#include <string>

#include "console/console.h"
#include "console/program_end.h"

namespace drovak {

namespace {
// Long enough to read the report before the key wait begins.
constexpr std::chrono::milliseconds kReportPause{300};
}  // namespace

void fatal_report(Console& console, std::string_view message, std::uint16_t segment, std::uint16_t offset) {
  std::array<char, 16> address{};
  std::snprintf(address.data(), address.size(), "%04X:%04X", unsigned{segment}, unsigned{offset});

  console.end_line();
  std::string report(message);
  report += " in line 0 of module DROVAK!  at address ";
  report += address.data();
  console.write_plain_chars(report);
  console.end_line();

  Platform& platform = console.platform();
  if (platform.keyboard.is_console() && platform.display.is_console()) {
    console.end_line();
    console.write_plain_chars("Hit any key to return to system");
    console.wait(kReportPause);
    console.await_any_key();
    console.end_line();
  }
  // A failure ends with status 1 so that callers can tell it from success.
  throw ProgramEnd{ProgramEnd::Reason::Fatal, 1};
}

}  // namespace drovak
