# One library per folder of the game, linked in one direction:
#
#   runtime <- state <- shell <- inventory, rooms <- hotspots, puzzles    <- composition
#                        shell <- services                                 <- composition
#   settings (deployment settings, on nothing) <- shell, services
#   runtime <- platform (the desktop's, and the browser's in platform/web/)
#
# A folder's include path holds only its own folder, seen through a link in the build folder
# (folders/<name>/<name>), and the folders it links: an include of a folder it does not link,
# `#include "inventory/inventory.h"` in shell/ say, does not compile. A link is PUBLIC where the
# folder's own headers include the other folder, PRIVATE where only its sources do. The include
# graph test (tests/architecture/) checks the same table over every file, headers included.
#
# Used by the desktop build (CMakeLists.txt) and the browser build (platform/web/CMakeLists.txt):
# ESCAPE_ROOT is the source tree, ESCAPE_JSON the target that gives nlohmann-json.

# escape_folder(FOLDER [NAME name] [FILES file...] [EXCLUDE dir...] [PUBLIC dep...] [PRIVATE dep...]):
# the library escape_<folder> (or NAME) from the .cpp files of FOLDER (or FILES), or an interface
# library for a folder of headers.
function(escape_folder folder)
  cmake_parse_arguments(ARG "" "NAME" "FILES;EXCLUDE;PUBLIC;PRIVATE" ${ARGN})
  set(view ${CMAKE_BINARY_DIR}/folders/${folder})
  file(MAKE_DIRECTORY ${view})
  file(CREATE_LINK ${ESCAPE_ROOT}/${folder} ${view}/${folder} SYMBOLIC)
  if(ARG_FILES)
    set(files ${ARG_FILES})
  else()
    file(GLOB_RECURSE files CONFIGURE_DEPENDS ${ESCAPE_ROOT}/${folder}/*.cpp)
  endif()
  foreach(dir IN LISTS ARG_EXCLUDE)
    list(FILTER files EXCLUDE REGEX "^${ESCAPE_ROOT}/${dir}/")
  endforeach()
  set(name escape_${folder})
  if(ARG_NAME)
    set(name ${ARG_NAME})
  endif()
  if(files)
    add_library(${name} STATIC ${files})
    target_include_directories(${name} PUBLIC ${view})
    target_link_libraries(${name} PUBLIC ${ARG_PUBLIC} PRIVATE ${ARG_PRIVATE})
    # File names in assertions read from the folder, not from the build folder's link.
    target_compile_options(${name} PUBLIC -fmacro-prefix-map=${view}/=)
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${view})
    target_link_libraries(${name} INTERFACE ${ARG_PUBLIC} ${ARG_PRIVATE})
  endif()
endfunction()

escape_folder(runtime PUBLIC ${ESCAPE_JSON})
escape_folder(settings)
escape_folder(state PUBLIC escape_runtime)
escape_folder(shell PUBLIC escape_state PRIVATE escape_settings)
escape_folder(inventory PUBLIC escape_shell)
escape_folder(rooms PUBLIC escape_shell)
escape_folder(hotspots PUBLIC escape_shell PRIVATE escape_inventory escape_rooms)
escape_folder(puzzles PUBLIC escape_shell escape_inventory PRIVATE escape_rooms)
escape_folder(services PUBLIC escape_shell PRIVATE escape_settings)
# The composition root: the one folder that knows every subsystem.
escape_folder(composition PUBLIC escape_shell
              PRIVATE escape_inventory escape_rooms escape_hotspots escape_puzzles escape_services)
# Everything above, for the programs that wire the game (app/, the browser's entry point).
add_library(escape_game INTERFACE)
target_link_libraries(escape_game INTERFACE escape_composition escape_inventory escape_rooms escape_hotspots
                      escape_puzzles escape_services escape_settings)

# runtime/ and the game folders make no OS call of their own: runtime/forbidden_calls.h, read
# before each of their files, makes getenv, fopen, system, time, rand and the like compile errors.
# A folder of headers only is compiled with the folders that include it, which read it too.
set(ESCAPE_FORBIDDEN_CALLS ${ESCAPE_ROOT}/runtime/forbidden_calls.h)
set(ESCAPE_NO_OS_TARGETS escape_runtime escape_settings escape_state escape_shell escape_inventory escape_rooms
    escape_hotspots escape_puzzles escape_services escape_composition)
foreach(target IN LISTS ESCAPE_NO_OS_TARGETS)
  get_target_property(type ${target} TYPE)
  if(NOT type STREQUAL "INTERFACE_LIBRARY")
    target_compile_options(${target} PRIVATE -include ${ESCAPE_FORBIDDEN_CALLS})
  endif()
endforeach()
