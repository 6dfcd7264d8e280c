# Installing the game: `cmake --install BUILD --prefix PREFIX`, and the Debian package (`cpack -G DEB`
# in a release or packaging build folder). Only the game is installed, as games/kestrel-tower, with
# the data it reads in share/kestrel-tower: its scenes, the font with its licence, the pictures it
# uses cut out of the icon sets with their licence; a desktop entry, its icons, AppStream metainfo,
# a manual page and the documents (licence, copyright, changelog).
include(GNUInstallDirs)
set(ESCAPE_DATA_DIR ${CMAKE_INSTALL_DATADIR}/kestrel-tower)
set(ESCAPE_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/kestrel-tower)
set(ESCAPE_GAMES_DIR games)
set(PACK ${CMAKE_SOURCE_DIR}/packaging)
set(STAGE ${CMAKE_BINARY_DIR}/packaging)
find_program(ESCAPE_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
if(NOT ESCAPE_PYTHON)
  find_program(ESCAPE_PYTHON python3)
endif()
find_program(RSVG_CONVERT rsvg-convert)
find_program(GZIP gzip REQUIRED)

# The program, under the game's own name in the games path (the build calls it escape).
install(PROGRAMS $<TARGET_FILE:escape> DESTINATION ${ESCAPE_GAMES_DIR} RENAME kestrel-tower)
install(CODE "
  if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --strip-unneeded
                    \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ESCAPE_GAMES_DIR}/kestrel-tower\")
  endif()")

install(DIRECTORY scenes/ DESTINATION ${ESCAPE_DATA_DIR}/scenes
        PATTERN tools EXCLUDE PATTERN "*.md" EXCLUDE PATTERN "*.py" EXCLUDE)
install(FILES desktop/kestrel-tower.svg DESTINATION ${ESCAPE_DATA_DIR})  # the window's icon
# A distribution's package uses the distribution's copy of the font (the same files), by links
# relative within /usr/share as the distribution wants them.
option(ESCAPE_SYSTEM_FONTS "Link the font from fonts-dejavu-core instead of installing a copy" ${ESCAPE_PACKAGING})
if(ESCAPE_SYSTEM_FONTS)
  foreach(font DejaVuSans.ttf DejaVuSans-Bold.ttf)
    install(CODE "
      set(link \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ESCAPE_DATA_DIR}/fonts/${font}\")
      file(MAKE_DIRECTORY \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${ESCAPE_DATA_DIR}/fonts\")
      file(CREATE_LINK ../../fonts/truetype/dejavu/${font} \"\${link}\" SYMBOLIC)
      list(APPEND CMAKE_INSTALL_MANIFEST_FILES \"\${link}\")")
  endforeach()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-core)  # joined with the libraries' dependencies
  install(FILES fonts/LICENSE DESTINATION ${ESCAPE_DATA_DIR}/fonts)
else()
  install(FILES fonts/DejaVuSans.ttf fonts/DejaVuSans-Bold.ttf fonts/LICENSE DESTINATION ${ESCAPE_DATA_DIR}/fonts)
endif()

# The pictures the scenes and the item table name, cut out of the icon sets npm installed.
set(ESCAPE_ICON_OUT ${STAGE}/icons)
if(EXISTS ${CMAKE_SOURCE_DIR}/node_modules/@iconify-json/game-icons/icons.json AND ESCAPE_PYTHON)
  file(GLOB_RECURSE ESCAPE_NAMING_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/scenes/*.json
       ${CMAKE_SOURCE_DIR}/inventory/*.cpp)
  add_custom_command(OUTPUT ${ESCAPE_ICON_OUT}/icons.json ${ESCAPE_ICON_OUT}/LICENSE
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${ESCAPE_ICON_OUT}
    COMMAND ${ESCAPE_PYTHON} ${CMAKE_SOURCE_DIR}/scripts/icon_subset.py ${CMAKE_SOURCE_DIR} ${ESCAPE_ICON_OUT}
    DEPENDS ${CMAKE_SOURCE_DIR}/scripts/icon_subset.py ${ESCAPE_NAMING_FILES}
            ${CMAKE_SOURCE_DIR}/platform/local_ads.cpp ${CMAKE_SOURCE_DIR}/platform/local_rating.cpp
    COMMENT "Cutting the game's pictures out of the icon sets")
  add_custom_target(escape_icon_subset ALL DEPENDS ${ESCAPE_ICON_OUT}/icons.json)
  install(DIRECTORY ${ESCAPE_ICON_OUT}/ DESTINATION ${ESCAPE_DATA_DIR}/icons)
else()
  message(WARNING "No icon set (npm ci) or no python3: the install will lack the game's pictures")
endif()

# Desktop entry, icons (PNG at the sizes desktops look for, rendered from the SVG), metainfo.
install(FILES desktop/kestrel-tower.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES desktop/kestrel-tower.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${PACK}/kestrel-tower.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
if(RSVG_CONVERT)
  set(ESCAPE_PNGS)
  foreach(size 16 22 24 32 48 64 128 256 512)
    set(png ${STAGE}/icons-${size}/kestrel-tower.png)
    add_custom_command(OUTPUT ${png}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE}/icons-${size}
      COMMAND ${RSVG_CONVERT} -w ${size} -h ${size} ${CMAKE_SOURCE_DIR}/desktop/kestrel-tower.svg -o ${png}
      DEPENDS ${CMAKE_SOURCE_DIR}/desktop/kestrel-tower.svg)
    list(APPEND ESCAPE_PNGS ${png})
    install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
  endforeach()
  add_custom_target(escape_desktop_icons ALL DEPENDS ${ESCAPE_PNGS})
else()
  message(WARNING "No rsvg-convert (librsvg2-bin): the install carries only the SVG icon")
endif()

# Documents: the licence, the machine-readable copyright, the changelog and manual page as a
# distribution keeps them (compressed, with no time stamp in them).
foreach(doc changelog kestrel-tower.6)
  add_custom_command(OUTPUT ${STAGE}/${doc}.gz
    COMMAND ${CMAKE_COMMAND} -E make_directory ${STAGE}
    COMMAND ${GZIP} -9nc ${PACK}/${doc} > ${STAGE}/${doc}.gz
    DEPENDS ${PACK}/${doc})
endforeach()
add_custom_target(escape_docs ALL DEPENDS ${STAGE}/changelog.gz ${STAGE}/kestrel-tower.6.gz)
install(FILES ${STAGE}/changelog.gz DESTINATION ${ESCAPE_DOC_DIR})  # a native package's name for it
install(FILES ${STAGE}/kestrel-tower.6.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PACK}/copyright DESTINATION ${ESCAPE_DOC_DIR})
install(FILES README.md LICENSE DESTINATION ${ESCAPE_DOC_DIR})

# The Debian package.
set(CPACK_PACKAGE_NAME kestrel-tower)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Kestrel Tower developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "point-and-click escape-room game in an old tower")
file(READ ${PACK}/description.txt CPACK_PACKAGE_DESCRIPTION)
set(CPACK_PACKAGE_CONTACT "The Kestrel Tower developers <games@kestrel-games.example>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)  # versioned Depends from the libraries the game links
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)

# The installed game runs from its prefix alone; the package carries what it should.
if(ESCAPE_TESTS)
  set(ESCAPE_HAVE_ICONS OFF)
  if(TARGET escape_icon_subset)
    set(ESCAPE_HAVE_ICONS ON)
  endif()
  add_test(NAME install.smoke
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DPREFIX=${CMAKE_BINARY_DIR}/install-smoke
                   -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_SOURCE_DIR}/tests/install/smoke.cmake)
  add_test(NAME install.package
           COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DOUT=${CMAKE_BINARY_DIR}/package-check
                   -DSOURCE=${CMAKE_SOURCE_DIR} -DICONS=${ESCAPE_HAVE_ICONS} -DPYTHON=${ESCAPE_PYTHON}
                   -P ${CMAKE_SOURCE_DIR}/tests/install/package.cmake)
  set_tests_properties(install.smoke install.package PROPERTIES RESOURCE_LOCK install_manifest)
  find_program(APPSTREAMCLI appstreamcli)
  if(APPSTREAMCLI)
    add_test(NAME install.metainfo COMMAND ${APPSTREAMCLI} validate --no-net ${PACK}/kestrel-tower.metainfo.xml)
  endif()
endif()
