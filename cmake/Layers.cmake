# The layers as the build sees them: a library may include the headers of its
# own directory and of the libraries it links (directly or through them), and
# no other library's. drovak_check_layers(), called once every library is
# defined, writes down for each library of the project the directories it must
# not include from; the build then scans every library's sources and headers
# (cmake/check_layers.cmake) before compiling, so an upward include fails the
# build with the line that made it.

set(DROVAK_LAYERS_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/check_layers.cmake")

# The project's targets of the types matching `types` defined in `dir` and below it.
function(drovak_collect_targets dir types out)
  set(found)
  get_property(targets DIRECTORY "${dir}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type MATCHES "${types}")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY "${dir}" PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    drovak_collect_targets("${subdir}" "${types}" below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# The project's libraries `target` links, directly or through others.
function(drovak_linked_closure target libraries out)
  set(closure)
  set(pending ${target})
  while(pending)
    list(POP_FRONT pending current)
    get_target_property(type ${current} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(links ${current} INTERFACE_LINK_LIBRARIES)
    else()
      get_target_property(links ${current} LINK_LIBRARIES)
    endif()
    foreach(link IN LISTS links)
      if(link IN_LIST libraries AND NOT link IN_LIST closure)
        list(APPEND closure ${link})
        list(APPEND pending ${link})
      endif()
    endforeach()
  endwhile()
  set(${out} ${closure} PARENT_SCOPE)
endfunction()

function(drovak_library_dir target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH relative "${PROJECT_SOURCE_DIR}" "${dir}")
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()

# The directories `library` may include from: its own and those of the
# libraries it links.
function(drovak_allowed_dirs library libraries out)
  drovak_library_dir(${library} own_dir)
  drovak_linked_closure(${library} "${libraries}" closure)
  set(allowed "${own_dir}")
  foreach(linked IN LISTS closure)
    drovak_library_dir(${linked} dir)
    list(APPEND allowed "${dir}")
  endforeach()
  set(${out} ${allowed} PARENT_SCOPE)
endfunction()

function(drovak_check_layers)
  drovak_collect_targets("${PROJECT_SOURCE_DIR}" "^(STATIC|SHARED|OBJECT|INTERFACE)_LIBRARY$" libraries)
  drovak_collect_targets("${PROJECT_SOURCE_DIR}" "^EXECUTABLE$" executables)
  set(owned_dirs)
  foreach(library IN LISTS libraries)
    drovak_library_dir(${library} dir)
    list(APPEND owned_dirs "${dir}")
    drovak_allowed_dirs(${library} "${libraries}" allowed_${library})
    list(APPEND dir_allowed_${dir} ${allowed_${library}})
  endforeach()
  list(REMOVE_DUPLICATES owned_dirs)
  # A program's headers may sit beside a library's: they may include what the
  # program links.
  foreach(executable IN LISTS executables)
    drovak_library_dir(${executable} dir)
    if(dir IN_LIST owned_dirs)
      drovak_allowed_dirs(${executable} "${libraries}" allowed)
      list(APPEND dir_allowed_${dir} ${allowed})
    endif()
  endforeach()

  # One check per library's sources, against what it links, and one per
  # directory's headers, against what any library or program of that
  # directory links (a directory may hold several, their headers side by side).
  set(config "# Written by cmake/Layers.cmake: which files must not include from which directories.\n")
  string(APPEND config "set(ROOT \"${PROJECT_SOURCE_DIR}\")\n")
  set(checks)
  set(all_files)
  foreach(library IN LISTS libraries)
    drovak_library_dir(${library} own_dir)
    get_target_property(sources ${library} SOURCES)
    set(files)
    foreach(source IN LISTS sources)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${PROJECT_SOURCE_DIR}/${own_dir}")
      # Not the files the build writes (the font's source): the check runs
      # before them, and a build tree may sit inside the source tree.
      cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" generated)
      if(source MATCHES "^${PROJECT_SOURCE_DIR}/" AND NOT generated AND EXISTS "${source}")
        list(APPEND files "${source}")
      endif()
    endforeach()
    set(forbidden ${owned_dirs})
    list(REMOVE_ITEM forbidden ${allowed_${library}})
    list(APPEND checks ${library})
    list(APPEND all_files ${files})
    string(APPEND config "set(${library}_FILES \"${files}\")\nset(${library}_FORBIDDEN \"${forbidden}\")\n")
  endforeach()
  foreach(dir IN LISTS owned_dirs)
    file(GLOB headers CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${dir}/*.h")
    set(forbidden ${owned_dirs})
    list(REMOVE_ITEM forbidden ${dir_allowed_${dir}})
    string(MAKE_C_IDENTIFIER "headers_of_${dir}" check)
    list(APPEND checks ${check})
    list(APPEND all_files ${headers})
    string(APPEND config "set(${check}_FILES \"${headers}\")\nset(${check}_FORBIDDEN \"${forbidden}\")\n")
  endforeach()
  string(APPEND config "set(CHECKS ${checks})\n")

  set(config_file "${PROJECT_BINARY_DIR}/layers/layers.cmake")
  set(stamp "${PROJECT_BINARY_DIR}/layers/checked.stamp")
  file(CONFIGURE OUTPUT "${config_file}" CONTENT "${config}" @ONLY)
  add_custom_command(OUTPUT "${stamp}"
    COMMAND ${CMAKE_COMMAND} -DCONFIG=${config_file} -P "${DROVAK_LAYERS_SCRIPT}"
    COMMAND ${CMAKE_COMMAND} -E touch "${stamp}"
    DEPENDS "${config_file}" "${DROVAK_LAYERS_SCRIPT}" ${all_files}
    COMMENT "Checking that no library includes from a layer above it"
    VERBATIM)
  add_custom_target(drovak_layers ALL DEPENDS "${stamp}")
  foreach(library IN LISTS libraries)
    get_target_property(type ${library} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      add_dependencies(${library} drovak_layers)
    endif()
  endforeach()
endfunction()
