# Builds the Debian package from the build folder and reads what it carries: the game under its own
# name, only the pictures the game names, every licence, the desktop files, versioned dependencies
# and no developer tool. Run by CTest as install.package.
find_program(DPKG_DEB dpkg-deb)
if(NOT DPKG_DEB)
  message(STATUS "no dpkg-deb here: the package is not checked")
  return()
endif()
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${CMAKE_CPACK_COMMAND} -G DEB --config ${BUILD}/CPackConfig.cmake -B ${OUT}
                RESULT_VARIABLE made OUTPUT_VARIABLE log ERROR_VARIABLE log)
file(GLOB deb ${OUT}/kestrel-tower_*.deb)
if(NOT made EQUAL 0 OR NOT deb)
  message(FATAL_ERROR "cpack -G DEB failed (${made}):\n${log}")
endif()
execute_process(COMMAND ${DPKG_DEB} -c ${deb} OUTPUT_VARIABLE listing)
execute_process(COMMAND ${DPKG_DEB} -f ${deb} Depends OUTPUT_VARIABLE depends)

set(needed usr/games/kestrel-tower usr/share/kestrel-tower/scenes/root.json
    usr/share/kestrel-tower/fonts/DejaVuSans.ttf usr/share/kestrel-tower/fonts/LICENSE
    usr/share/doc/kestrel-tower/copyright usr/share/doc/kestrel-tower/LICENSE
    usr/share/doc/kestrel-tower/changelog.gz usr/share/man/man6/kestrel-tower.6.gz
    usr/share/applications/kestrel-tower.desktop usr/share/metainfo/kestrel-tower.metainfo.xml
    usr/share/icons/hicolor/scalable/apps/kestrel-tower.svg)
if(ICONS)
  list(APPEND needed usr/share/kestrel-tower/icons/icons.json usr/share/kestrel-tower/icons/LICENSE
       usr/share/icons/hicolor/48x48/apps/kestrel-tower.png usr/share/icons/hicolor/256x256/apps/kestrel-tower.png)
endif()
foreach(file IN LISTS needed)
  string(FIND "${listing}" " ./${file}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${file}:\n${listing}")
  endif()
endforeach()
foreach(stray "escape-script" "/bin/escape" "kestrel-tower-data" "node_modules" "/tools/" ".py\n")
  string(FIND "${listing}" "${stray}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the package carries '${stray}':\n${listing}")
  endif()
endforeach()
if(NOT depends MATCHES "libc6 \\(>= [0-9]" OR NOT depends MATCHES "libsdl2-2\\.0-0 \\(>= [0-9]")
  message(FATAL_ERROR "the package's dependencies are not versioned: ${depends}")
endif()

# Only the pictures the game names: the package's icons.json holds exactly the icons a fresh cut
# of the sets gives, far fewer than the set's four thousand.
if(ICONS)
  set(unpacked ${OUT}/root)
  execute_process(COMMAND ${DPKG_DEB} -x ${deb} ${unpacked})
  execute_process(COMMAND ${PYTHON} ${SOURCE}/scripts/icon_subset.py ${SOURCE} ${OUT}/fresh OUTPUT_QUIET
                  RESULT_VARIABLE cut)
  file(READ ${unpacked}/usr/share/kestrel-tower/icons/icons.json packed)
  file(READ ${OUT}/fresh/icons.json fresh)
  string(JSON count LENGTH "${packed}" icons)
  if(NOT cut EQUAL 0 OR NOT packed STREQUAL fresh OR count GREATER 400)
    message(FATAL_ERROR "the package's pictures (${count}) are not the ones the game names")
  endif()
  file(READ ${unpacked}/usr/share/kestrel-tower/icons/LICENSE licence)
  if(NOT licence MATCHES "Lorc, Delapouite" OR NOT licence MATCHES "CC BY 3.0")
    message(FATAL_ERROR "the pictures' licence does not name the set's authors:\n${licence}")
  endif()
endif()
message(STATUS "package ${deb} checked; Depends: ${depends}")
