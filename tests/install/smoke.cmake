# Installs the built game into a fresh prefix and runs it from there: it must find its scenes, art,
# font and pictures in the prefix and reach the title page, with nothing of the build or source
# tree in reach; without its data it must say so and stop. Run by CTest as install.smoke.
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${PREFIX} RESULT_VARIABLE installed
                OUTPUT_QUIET)
if(NOT installed EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${installed})")
endif()
set(game ${PREFIX}/games/kestrel-tower)
foreach(file games/kestrel-tower share/kestrel-tower/scenes/root.json share/kestrel-tower/fonts/DejaVuSans.ttf
             share/kestrel-tower/fonts/LICENSE share/applications/kestrel-tower.desktop
             share/icons/hicolor/scalable/apps/kestrel-tower.svg share/metainfo/kestrel-tower.metainfo.xml
             share/doc/kestrel-tower/copyright share/doc/kestrel-tower/LICENSE)
  if(NOT EXISTS ${PREFIX}/${file})
    message(FATAL_ERROR "the install lacks ${file}")
  endif()
endforeach()
file(GLOB_RECURSE stray RELATIVE ${PREFIX} ${PREFIX}/*escape-script* ${PREFIX}/*/kestrel-tower-data)
if(stray)
  message(FATAL_ERROR "the install carries build tools: ${stray}")
endif()

# Out of the source tree, with no hint where the data is: only the prefix can supply it.
set(env ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy --unset=ESCAPE_SCENES
        --unset=ESCAPE_DATA HOME=${PREFIX} XDG_DATA_HOME=${PREFIX}/user XDG_CACHE_HOME=${PREFIX}/cache)
execute_process(COMMAND ${env} ${game} --self-test WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT ran EQUAL 0)
  message(FATAL_ERROR "the installed game did not reach its title page (${ran}):\n${out}\n${err}")
endif()
if(NOT err STREQUAL "")
  message(FATAL_ERROR "the installed game printed on the terminal, not in its log:\n${err}")
endif()
file(REAL_PATH ${PREFIX} prefix)
set(data "scenes: ${prefix}/share/kestrel-tower/scenes\n" "fonts: ${prefix}/share/kestrel-tower/fonts\n")
# The pictures are installed when the build had the icon set (npm ci); then they come from the prefix.
if(EXISTS ${SOURCE}/node_modules/@iconify-json/game-icons/icons.json)
  list(APPEND data "icons: ${prefix}/share/kestrel-tower/icons/icons.json\n")
endif()
foreach(line IN LISTS data)
  string(FIND "${out}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the installed game did not read ${line}from its prefix:\n${out}")
  endif()
endforeach()
if(NOT EXISTS ${PREFIX}/cache/kestrel-tower/escape.log)
  message(FATAL_ERROR "the installed game wrote no log in its cache folder")
endif()

# The same program with its data gone: a clear line and a failed start, never the build tree's.
file(RENAME ${PREFIX}/share/kestrel-tower ${PREFIX}/share/kestrel-tower.away)
execute_process(COMMAND ${env} ${game} --self-test WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
file(RENAME ${PREFIX}/share/kestrel-tower.away ${PREFIX}/share/kestrel-tower)
string(FIND "${err}" "data is missing" said)
if(ran EQUAL 0 OR said EQUAL -1)
  message(FATAL_ERROR "without its data the installed game ran (${ran}) or did not say why:\n${out}\n${err}")
endif()

# The build's own program away from its build folder (no file there names the data) finds none
# either: no path of the build or source tree is compiled into it.
file(MAKE_DIRECTORY ${PREFIX}-lonely/bin)
file(COPY ${BUILD}/escape DESTINATION ${PREFIX}-lonely/bin)
execute_process(COMMAND ${env} ${PREFIX}-lonely/bin/escape --self-test WORKING_DIRECTORY ${PREFIX}
                RESULT_VARIABLE ran OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(FIND "${err}" "data is missing" said)
if(ran EQUAL 0 OR said EQUAL -1)
  message(FATAL_ERROR "the build's program away from its build folder ran (${ran}) or did not say why:\n${out}\n${err}")
endif()
file(REMOVE_RECURSE ${PREFIX}-lonely)

foreach(option --help --version)
  execute_process(COMMAND ${game} ${option} RESULT_VARIABLE code OUTPUT_VARIABLE text)
  if(NOT code EQUAL 0 OR text STREQUAL "")
    message(FATAL_ERROR "kestrel-tower ${option} failed (${code})")
  endif()
endforeach()
execute_process(COMMAND ${game} --no-such-option RESULT_VARIABLE code OUTPUT_VARIABLE text ERROR_VARIABLE err)
string(REGEX MATCHALL "\n" lines "${err}")
list(LENGTH lines count)
if(NOT code EQUAL 2 OR NOT count EQUAL 1 OR NOT err MATCHES "--help")
  message(FATAL_ERROR "a bad option should give one line pointing to --help (${code}):\n${err}")
endif()
message(STATUS "installed game reached its title page: ${out}")
