#pragma once
// The picture loader: copies a ScreenImage file (console/picture/screen_image.h)
// straight onto the console's screen memory.

#include <string_view>

#include "console/console.h"

namespace drovak {

// Reads the named picture through the platform's files and copies its data
// onto the screen from the top-left cell on. The cursor and the colour in
// force stay as they were and nothing scrolls. Every failure ends the program
// with the fatal report: "File not found", "Path/File access error" (the file
// is there but cannot be read), "Bad file mode" (shorter than its header or
// than its header says; what it does hold is on the screen by then).
void load_screen_image(Console& console, std::string_view file_name);

}  // namespace drovak
