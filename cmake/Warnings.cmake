# The project's own code is built with strict warnings; they are errors where
# DROVAK_WERROR asks for it (the presets CI uses), not in a packager's build,
# where a newer compiler's new warning must not stop the build.
function(drovak_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(DROVAK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# A library of the project: sources given, headers found from the repository root.
function(drovak_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  drovak_warnings(${name})
endfunction()

# A GoogleTest binary of the project, discovered by CTest.
function(drovak_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gtest GTest::gmock GTest::gtest_main)
  drovak_warnings(${name})
  set_property(GLOBAL APPEND PROPERTY DROVAK_TESTS ${name})
  if(ARG_LABELS)
    gtest_discover_tests(${name} PROPERTIES LABELS "${ARG_LABELS}" DISCOVERY_TIMEOUT 60)
  else()
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60)
  endif()
endfunction()

# A program the build runs on the build machine (the picture and font
# builders). In the browser build it is compiled to WebAssembly too and run
# by Node.js with the real file system.
function(drovak_build_tool target)
  if(EMSCRIPTEN)
    target_link_options(${target} PRIVATE -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sENVIRONMENT=node)
  endif()
endfunction()
