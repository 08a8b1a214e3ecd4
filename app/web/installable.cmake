# The page as an app: the icons its manifest names, rendered from the game's icon by the desktop
# build's render_icon, and last of all the service worker stamped with every file of this build.
find_program(PF_NODE NAMES node nodejs REQUIRED)
set(PF_RENDER_ICON ${PF_ROOT}/build/render_icon CACHE FILEPATH "the desktop build's render_icon")
if(NOT EXISTS ${PF_RENDER_ICON})
  message(FATAL_ERROR "the web build renders its icons with the desktop build's render_icon, not found at "
                      "${PF_RENDER_ICON}: build it first (pf_build build -- render_icon) or set PF_RENDER_ICON")
endif()

set(PF_ICON_SVG ${PF_ROOT}/assets/icon/com.phonefixer.kids.svg)
configure_file(${PF_ICON_SVG} ${CMAKE_CURRENT_BINARY_DIR}/icon.svg COPYONLY)

# The maskable icon: the icon's drawing without its tile, on a full-bleed ground, inside the
# circle of 40 % of the size that every launcher's mask keeps.
file(READ ${PF_ICON_SVG} PF_ICON_TEXT)
string(REGEX REPLACE "<svg[^>]*>" "" PF_ICON_TEXT "${PF_ICON_TEXT}")
string(REPLACE "</svg>" "" PF_ICON_TEXT "${PF_ICON_TEXT}")
string(REGEX REPLACE "<rect x=\"16\" y=\"16\"[^>]*/>" "" PF_ICON_TEXT "${PF_ICON_TEXT}")
set(PF_MASKABLE_SVG ${CMAKE_CURRENT_BINARY_DIR}/icon-source/maskable.svg)
file(WRITE ${PF_MASKABLE_SVG}.new
  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">\n"
  "  <rect width=\"256\" height=\"256\" fill=\"#CDEAFE\"/>\n"
  "  <g transform=\"translate(128 128) scale(0.8) translate(-143.5 -127)\">${PF_ICON_TEXT}</g>\n</svg>\n")
file(COPY_FILE ${PF_MASKABLE_SVG}.new ${PF_MASKABLE_SVG} ONLY_IF_DIFFERENT)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PF_ICON_SVG})

set(PF_WEB_ICONS)
foreach(icon "icon-192.png|${PF_ICON_SVG}|192" "icon-512.png|${PF_ICON_SVG}|512" "icon-maskable-512.png|${PF_MASKABLE_SVG}|512")
  string(REPLACE "|" ";" icon "${icon}")
  list(GET icon 0 png)
  list(GET icon 1 svg)
  list(GET icon 2 size)
  add_custom_command(OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${png}
    COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=dummy ${PF_RENDER_ICON} ${svg} ${size} ${CMAKE_CURRENT_BINARY_DIR}/${png}
    DEPENDS ${svg} ${PF_RENDER_ICON}
    COMMENT "Rendering the page's ${png}")
  list(APPEND PF_WEB_ICONS ${CMAKE_CURRENT_BINARY_DIR}/${png})
endforeach()

add_custom_target(pf_offline ALL
  COMMAND ${PF_NODE} ${CMAKE_CURRENT_SOURCE_DIR}/stamp.mjs ${CMAKE_CURRENT_BINARY_DIR} ${PF_VERSION}
  DEPENDS ${PF_WEB_ICONS} ${CMAKE_CURRENT_SOURCE_DIR}/sw.js
  COMMENT "Stamping the service worker with this build's files")
add_dependencies(pf_offline phonefixer phonefixer_synth pf_web_catalogs)
