# The browser build: Debian's Emscripten. Its tools are Node.js programs that
# look for Debian's node modules through NODE_PATH, which the machine's own
# Node.js does not search by itself: every compile and link gets it.
set(DROVAK_NODE_PATH "/usr/share/nodejs" CACHE PATH "Where Debian's node modules are, for Emscripten's tools")
set(ENV{NODE_PATH} "${DROVAK_NODE_PATH}")
set(CMAKE_CXX_COMPILER_LAUNCHER env "NODE_PATH=${DROVAK_NODE_PATH}")
set(CMAKE_CXX_LINKER_LAUNCHER env "NODE_PATH=${DROVAK_NODE_PATH}")

# The build's own tools run under Node.js; Node 18 and later have a fetch()
# that Emscripten 3.1.6's loader mistakes for a browser's.
find_program(DROVAK_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${DROVAK_NODE};--no-experimental-fetch" CACHE STRING "Runs the build's tools")

include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
