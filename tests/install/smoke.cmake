# Installs the built game into a fresh prefix and runs it from there: it must find its scenes, art,
# font and icons in the prefix and reach the title page. Run by CTest as install.smoke.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE installed
                OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
foreach(file bin/escape share/kestrel-tower/scenes/root.json share/kestrel-tower/fonts/DejaVuSans.ttf
             share/applications/kestrel-tower.desktop share/icons/hicolor/scalable/apps/kestrel-tower.svg)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
# Out of the source tree, with no hint where the data is: only the prefix can supply it.
execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                        --unset=ESCAPE_SCENES HOME=${PREFIX} XDG_DATA_HOME=${PREFIX}/user
                        ${PREFIX}/bin/escape --self-test
                WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed game did not reach its title page (${ran}):\n${out}\n${err}")
endif()
file(REAL_PATH ${PREFIX} prefix)
# The source tree stays where the build left it, so each kind of data must be read from the prefix.
set(data "scenes: ${prefix}/share/kestrel-tower/scenes\n" "fonts: ${prefix}/share/kestrel-tower/fonts\n")
# The icon set is installed when the build had it (npm ci); then its pictures come from the prefix.
if(EXISTS ${SOURCE}/node_modules/@iconify-json/game-icons/icons.json)
  list(APPEND data "icons: ${prefix}/share/kestrel-tower/icons/icons.json\n")
endif()
foreach(line IN LISTS data)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed game did not read ${line}from its prefix:\n${out}")
  endif()
endforeach()
foreach(option --help --version)
  execute_process(COMMAND ${PREFIX}/bin/escape ${option} RESULT_VARIABLE code OUTPUT_VARIABLE text)
  if(NOT code EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "escape ${option} failed (${code})")
  endif()
endforeach()
message(STATUS "installed game reached its title page: ${out}")
