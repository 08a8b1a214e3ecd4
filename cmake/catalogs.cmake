# The translations: each po/LANG.po compiled by msgfmt into locale/LANG/LC_MESSAGES/phonefixer.mo of the build
# folder, where the game finds them beside its executable (the web build packs the folder as /locale).
#   set(PF_ROOT ...) include(catalogs) -> target pf_catalogs, PF_LOCALE_DIR
find_program(PF_MSGFMT msgfmt REQUIRED)
file(GLOB PF_PO_FILES CONFIGURE_DEPENDS ${PF_ROOT}/po/*.po)
set(PF_LOCALE_DIR ${CMAKE_CURRENT_BINARY_DIR}/locale)
set(PF_MO_FILES)
foreach(po ${PF_PO_FILES})
  get_filename_component(lang ${po} NAME_WE)
  set(mo ${PF_LOCALE_DIR}/${lang}/LC_MESSAGES/phonefixer.mo)
  add_custom_command(OUTPUT ${mo}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${PF_LOCALE_DIR}/${lang}/LC_MESSAGES
    COMMAND ${PF_MSGFMT} --check --output-file=${mo} ${po}
    DEPENDS ${po}
    COMMENT "Compiling the ${lang} texts")
  list(APPEND PF_MO_FILES ${mo})
endforeach()
add_custom_target(pf_catalogs ALL DEPENDS ${PF_MO_FILES})
