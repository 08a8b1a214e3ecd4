# Install rules and the Debian package: the binary in games (PF_BINDIR), the assets in share/phonefixer, the
# licence, README and changelog in share/doc/phonefixer, the manual page, the catalogs, the menu entry, the
# AppStream metainfo, and the icon as SVG and PNG sizes rendered at build time by our own render_icon.
# `make uninstall` removes what the last install wrote (install_manifest.txt).
include(GNUInstallDirs)

set(PF_APP_ID com.phonefixer.kids)
set(PF_ICON_SVG ${CMAKE_CURRENT_SOURCE_DIR}/assets/icon/${PF_APP_ID}.svg)
set(PF_ICON_SIZES 16 32 48 64 128 256 512)

add_executable(render_icon platform/sdl/tools/render_icon.cpp)
pf_layer(render_icon sdl)
target_link_libraries(render_icon PRIVATE SDL2_image::SDL2_image SDL2::SDL2)

set(PF_ICON_PNGS)
foreach(size ${PF_ICON_SIZES})
  set(png ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}/${PF_APP_ID}.png)
  add_custom_command(OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/icons/${size}x${size}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy $<TARGET_FILE:render_icon> ${PF_ICON_SVG} ${size} ${png}
    DEPENDS render_icon ${PF_ICON_SVG}
    COMMENT "Rendering the ${size} px icon")
  list(APPEND PF_ICON_PNGS ${png})
  install(FILES ${png} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
add_custom_target(pf_icons ALL DEPENDS ${PF_ICON_PNGS})

# The metainfo's screenshots, played by the headless runner from desktop/screenshots.txt into screenshots/; the
# metainfo names them on the project's homepage, where a release puts them.
set(PF_SCREENSHOTS menu choice cleaning repair result)
list(TRANSFORM PF_SCREENSHOTS PREPEND ${CMAKE_CURRENT_BINARY_DIR}/screenshots/ OUTPUT_VARIABLE PF_SCREENSHOT_FILES)
list(TRANSFORM PF_SCREENSHOT_FILES APPEND .png)
file(MAKE_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/screenshots)
add_custom_command(OUTPUT ${PF_SCREENSHOT_FILES}
  COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
          HOME=${CMAKE_CURRENT_BINARY_DIR}/screenshots/home XDG_CONFIG_HOME=${CMAKE_CURRENT_BINARY_DIR}/screenshots/home
          XDG_CACHE_HOME=${CMAKE_CURRENT_BINARY_DIR}/screenshots/home
          $<TARGET_FILE:phonefixer> --headless --script ${CMAKE_CURRENT_SOURCE_DIR}/desktop/screenshots.txt
          --data-dir ${CMAKE_CURRENT_BINARY_DIR}/screenshots/home --shot-size 1280x720
  WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/screenshots
  DEPENDS phonefixer desktop/screenshots.txt
  COMMENT "Taking the metainfo's screenshots")
add_custom_target(pf_screenshots ALL DEPENDS ${PF_SCREENSHOT_FILES})

# The menu entry and the metainfo with every catalog's Name[xx], Comment[xx] and translated description.
configure_file(desktop/${PF_APP_ID}.metainfo.xml ${CMAKE_CURRENT_BINARY_DIR}/${PF_APP_ID}.metainfo.xml.in @ONLY)
set(PF_DESKTOP_FILE ${CMAKE_CURRENT_BINARY_DIR}/${PF_APP_ID}.desktop)
set(PF_METAINFO_FILE ${CMAKE_CURRENT_BINARY_DIR}/${PF_APP_ID}.metainfo.xml)
add_custom_command(OUTPUT ${PF_DESKTOP_FILE}
  COMMAND ${PF_MSGFMT} --desktop --template=${CMAKE_CURRENT_SOURCE_DIR}/desktop/${PF_APP_ID}.desktop
          -d ${CMAKE_CURRENT_SOURCE_DIR}/po -o ${PF_DESKTOP_FILE}
  DEPENDS desktop/${PF_APP_ID}.desktop ${PF_PO_FILES}
  COMMENT "Translating the menu entry")
add_custom_command(OUTPUT ${PF_METAINFO_FILE}
  COMMAND ${PF_MSGFMT} --xml --template=${CMAKE_CURRENT_BINARY_DIR}/${PF_APP_ID}.metainfo.xml.in
          -d ${CMAKE_CURRENT_SOURCE_DIR}/po -o ${PF_METAINFO_FILE}
  DEPENDS ${CMAKE_CURRENT_BINARY_DIR}/${PF_APP_ID}.metainfo.xml.in ${PF_PO_FILES}
  COMMENT "Translating the metainfo")
add_custom_target(pf_translated_entries ALL DEPENDS ${PF_DESKTOP_FILE} ${PF_METAINFO_FILE})

set(PF_BINDIR games CACHE STRING "Where the game's binary is installed, under the prefix")
install(TARGETS phonefixer RUNTIME DESTINATION ${PF_BINDIR})

# The manual page and the changelog, compressed as Debian keeps them (no name or time in the gzip header).
find_program(PF_GZIP gzip REQUIRED)
set(PF_MAN_PAGE ${CMAKE_CURRENT_BINARY_DIR}/phonefixer.6.gz)
set(PF_CHANGELOG ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${PF_MAN_PAGE} ${PF_CHANGELOG}
  COMMAND ${PF_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/doc/phonefixer.6 >${PF_MAN_PAGE}
  COMMAND ${PF_GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog >${PF_CHANGELOG}
  DEPENDS doc/phonefixer.6 doc/changelog
  COMMENT "Compressing the manual page and the changelog")
add_custom_target(pf_docs ALL DEPENDS ${PF_MAN_PAGE} ${PF_CHANGELOG})
install(FILES ${PF_MAN_PAGE} DESTINATION ${CMAKE_INSTALL_MANDIR}/man6)
install(FILES ${PF_CHANGELOG} README.md DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/phonefixer)
install(DIRECTORY assets/ DESTINATION ${CMAKE_INSTALL_DATADIR}/phonefixer/assets)
install(FILES LICENSE DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/phonefixer RENAME copyright)
install(FILES ${PF_DESKTOP_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${PF_METAINFO_FILE} DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(DIRECTORY ${PF_LOCALE_DIR}/ DESTINATION ${CMAKE_INSTALL_LOCALEDIR})
install(FILES ${PF_ICON_SVG} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME phonefixer)
set(CPACK_PACKAGE_VENDOR "Phone Fixer Studio")
set(CPACK_PACKAGE_CONTACT "Phone Fixer Studio <games@phonefixer.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Repair game for small children")
# The long description's lines stay under 80 characters, as Debian's tools show them.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "A touch-screen game for small children: pick the white or the black phone,
clean it with a spray, a towel and a dryer, open it and repair it, switch it
on and keep a picture of the result. Nothing needs reading; the grown-ups'
texts come in twelve languages.")
set(CPACK_RESOURCE_FILE_LICENSE ${CMAKE_CURRENT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-droid-fallback")  # the Chinese texts
# The binary stripped, its debug information in the phonefixer-dbgsym package beside it.
set(CPACK_DEBIAN_DEBUGINFO_PACKAGE ON)

# Undoing an install: every file the last `cmake --install` wrote is in install_manifest.txt.
if(NOT TARGET uninstall)
  add_custom_target(uninstall
    COMMAND ${CMAKE_COMMAND} -DMANIFEST=${CMAKE_CURRENT_BINARY_DIR}/install_manifest.txt
            -P ${CMAKE_CURRENT_SOURCE_DIR}/cmake/uninstall.cmake
    COMMENT "Removing the files of the last install")
endif()
# The package's timestamps are the changelog's last entry, unless the packager sets SOURCE_DATE_EPOCH: the same
# source gives the same .deb whenever and wherever it is built.
find_program(PF_PARSECHANGELOG dpkg-parsechangelog)
if(PF_PARSECHANGELOG)
  execute_process(COMMAND ${PF_PARSECHANGELOG} -l ${CMAKE_CURRENT_SOURCE_DIR}/doc/changelog -S Timestamp
                  OUTPUT_VARIABLE PF_CHANGELOG_TIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/cpack_project.cmake
       "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n  set(ENV{SOURCE_DATE_EPOCH} ${PF_CHANGELOG_TIME})\nendif()\n")
  set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_project.cmake)
endif()
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_SOURCE_DIR}/cmake/fix_dbgsym.cmake)
include(CPack)
