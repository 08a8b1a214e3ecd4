# Refuses an #include against the layers: the engine (platform/, platform/null/)
# sees only itself, the SDL backend (platform/sdl/) sees the engine and SDL, the
# browser backend (platform/web/) sees the engine and no SDL, the
# game (game/, tools/, effects/, scenes/) sees the engine and itself, the app
# (app/) sees all of them but includes SDL only through the backend.
#   cmake -DROOT=<source folder> [-DSTAMP=<file to touch>] -P check_layers.cmake
cmake_minimum_required(VERSION 3.20)
if(NOT ROOT)
  message(FATAL_ERROR "check_layers: ROOT is not set")
endif()

set(engine "platform/[^/]+\\.[ch]pp$|platform/null/")
set(backend "platform/sdl/")
set(web "platform/web/")
set(game "game/|tools/|effects/|scenes/")
set(app "app/")
set(sdl "<SDL[^>]*>")

# Per layer: the quoted include paths it may not use, and whether SDL's headers are refused.
set(engine_refuses "^(app|game|tools|effects|scenes)/|^platform/(sdl|web)/")
set(backend_refuses "^(app|game|tools|effects|scenes)/")
set(web_refuses "^(app|game|tools|effects|scenes)/|^platform/sdl/")
set(game_refuses "^app/|^platform/(sdl|web)/")
set(app_refuses "^$")

file(GLOB_RECURSE sources RELATIVE ${ROOT}
  ${ROOT}/platform/*.hpp ${ROOT}/platform/*.cpp ${ROOT}/game/*.hpp ${ROOT}/game/*.cpp
  ${ROOT}/tools/*.hpp ${ROOT}/tools/*.cpp ${ROOT}/effects/*.hpp ${ROOT}/effects/*.cpp
  ${ROOT}/scenes/*.hpp ${ROOT}/scenes/*.cpp ${ROOT}/app/*.hpp ${ROOT}/app/*.cpp)

set(faults "")
foreach(file IN LISTS sources)
  if(file MATCHES "^(${backend})")
    set(layer backend)
  elseif(file MATCHES "^(${web})")
    set(layer web)
  elseif(file MATCHES "^(${engine})")
    set(layer engine)
  elseif(file MATCHES "^(${game})")
    set(layer game)
  elseif(file MATCHES "^(${app})")
    set(layer app)
  else()
    continue()
  endif()
  file(STRINGS ${ROOT}/${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "\"([^\"]+)\"")
      set(target "${CMAKE_MATCH_1}")
      if(target MATCHES "${${layer}_refuses}")
        list(APPEND faults "${file}: includes \"${target}\", which the ${layer} layer may not see")
      endif()
    elseif(line MATCHES "${sdl}" AND NOT layer STREQUAL "backend")
      list(APPEND faults "${file}: includes ${CMAKE_MATCH_0}, but only platform/sdl/ includes SDL")
    endif()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes against the layers:\n  ${text}")
endif()
if(STAMP)
  file(TOUCH ${STAMP})
endif()
