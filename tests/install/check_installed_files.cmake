# Installs BUILD_DIR under PREFIX as the package does under /usr, then checks the desktop entry, the
# icon in each size and the metainfo, and runs the freedesktop validators on them.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status STREQUAL "0")
  message(FATAL_ERROR "installing ${BUILD_DIR} failed: ${status}")
endif()

set(share ${PREFIX}/share)
set(desktop_entry ${share}/applications/clinical-veltaris.desktop)
file(GLOB metainfo ${share}/metainfo/*.metainfo.xml)
foreach(file IN ITEMS ${PREFIX}/bin/veltaris ${desktop_entry}
                      ${share}/icons/hicolor/scalable/apps/clinical-veltaris.svg
                      ${share}/doc/clinical-veltaris/copyright ${share}/doc/clinical-veltaris/changelog.gz
                      ${share}/man/man1/veltaris.1.gz)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
list(LENGTH metainfo metainfo_count)
if(NOT metainfo_count EQUAL 1)
  message(FATAL_ERROR "expected one metainfo file in ${share}/metainfo, found: ${metainfo}")
endif()

# Each PNG is square at its theme size: width and height are the first two fields of the IHDR chunk.
foreach(size IN ITEMS 48 128 256)
  set(png ${share}/icons/hicolor/${size}x${size}/apps/clinical-veltaris.png)
  if(NOT EXISTS ${png})
    message(FATAL_ERROR "not installed: ${png}")
  endif()
  file(READ ${png} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR width "0x${width_hex}")
  math(EXPR height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size OR NOT height EQUAL size)
    message(FATAL_ERROR "${png} is not a ${size}x${size} PNG (header ${header})")
  endif()
endforeach()

file(READ ${metainfo} metainfo_text)
string(FIND "${metainfo_text}" "<release version=\"${VERSION}\" date=\"${RELEASE_DATE}\"/>" release_at)
if(release_at EQUAL -1)
  message(FATAL_ERROR "${metainfo} does not name the release ${VERSION} of ${RELEASE_DATE}")
endif()

foreach(validation IN ITEMS "${DESKTOP_FILE_VALIDATE};${desktop_entry}"
                            "${APPSTREAMCLI};validate;--no-net;${metainfo}")
  execute_process(COMMAND ${validation} RESULT_VARIABLE status OUTPUT_VARIABLE report ERROR_VARIABLE report)
  if(NOT status STREQUAL "0")
    message(FATAL_ERROR "${validation} failed (${status}):\n${report}")
  endif()
endforeach()
# The desktop-entry validator succeeds also when it has hints (a second main category, say): it must
# have nothing to say.
execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${desktop_entry} OUTPUT_VARIABLE report ERROR_VARIABLE report)
if(NOT report STREQUAL "")
  message(FATAL_ERROR "${DESKTOP_FILE_VALIDATE} ${desktop_entry}:\n${report}")
endif()

file(REMOVE_RECURSE ${PREFIX})
