# PROGRAM --version prints "Clinical Veltaris VERSION" and succeeds with no display to connect to,
# also when other arguments come with it.
foreach(case IN ITEMS "--version" "linee_guida.pdf --version --unknown")
  separate_arguments(arguments UNIX_COMMAND "${case}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env --unset=DISPLAY --unset=WAYLAND_DISPLAY --unset=QT_QPA_PLATFORM
            ${PROGRAM} ${arguments}
    RESULT_VARIABLE status
    OUTPUT_VARIABLE printed
    ERROR_VARIABLE errors
    TIMEOUT 60)
  if(NOT status STREQUAL "0" OR NOT printed STREQUAL "Clinical Veltaris ${VERSION}\n")
    message(FATAL_ERROR "veltaris ${case}: exit ${status}, printed \"${printed}\", errors \"${errors}\"")
  endif()
endforeach()
