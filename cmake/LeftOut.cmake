# The optional parts a configure leaves out for want of what they need, said
# together at the end of the configure (drovak_report_left_out), so that a
# build without them is a choice one can see rather than a failure.
function(drovak_left_out what needs)
  set_property(GLOBAL APPEND PROPERTY DROVAK_LEFT_OUT "${what}: needs ${needs}")
endfunction()

function(drovak_report_left_out)
  get_property(left_out GLOBAL PROPERTY DROVAK_LEFT_OUT)
  if(NOT left_out)
    message(STATUS "Every optional part is built")
    return()
  endif()
  message(STATUS "Left out (scripts/install-deps.sh installs what they need):")
  foreach(item IN LISTS left_out)
    message(STATUS "  ${item}")
  endforeach()
endfunction()
