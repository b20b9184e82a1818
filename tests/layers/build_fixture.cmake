# Configures and builds the fixture project with or without its upward include
# and checks the outcome: the clean case builds, the upward case fails with the
# fault named.
file(REMOVE_RECURSE "${WORK}")
if(CASE STREQUAL "upward")
  set(upward ON)
else()
  set(upward OFF)
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -S "${FIXTURE}" -B "${WORK}" -DLAYERS=${LAYERS} -DUPWARD=${upward}
                RESULT_VARIABLE configured OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(NOT configured EQUAL 0)
  message(FATAL_ERROR "the fixture does not configure:\n${out}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${WORK}"
                RESULT_VARIABLE built OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(CASE STREQUAL "clean")
  if(NOT built EQUAL 0)
    message(FATAL_ERROR "the clean fixture does not build:\n${out}")
  endif()
else()
  if(built EQUAL 0)
    message(FATAL_ERROR "an upward include built:\n${out}")
  endif()
  if(NOT out MATCHES "lower/upward.cpp: includes upper/upper.h, from upper/")
    message(FATAL_ERROR "the failure does not name the upward include:\n${out}")
  endif()
endif()
