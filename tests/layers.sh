#!/usr/bin/env bash
# The layer check passes on the real tree and refuses each include against the
# layers with one line naming the file and what it included.
#   tests/layers.sh CMAKE SOURCE_DIR
set -uo pipefail
cmake="$1"
root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
check() { "$cmake" -DROOT="$1" -P "$root/cmake/check_layers.cmake" 2>&1; }

out="$(check "$root")" || fail "the real tree is refused: $out"

# file, the line it holds, what the message must say
while IFS='|' read -r file line expected; do
    rm -rf "$work/tree" && mkdir -p "$work/tree/$(dirname "$file")"
    printf '%s\n' "$line" > "$work/tree/$file"
    if out="$(check "$work/tree")"; then fail "$file with $line passed"; fi
    grep -qF "$expected" <<<"$out" || fail "$file with $line: expected \"$expected\", got: $out"
done <<'CASES'
platform/runtime.cpp|#include "game/scene_flow.hpp"|platform/runtime.cpp: includes "game/scene_flow.hpp", which the engine layer may not see
platform/null/null_services.hpp|#include "app/core/settings.hpp"|platform/null/null_services.hpp: includes "app/core/settings.hpp", which the engine layer may not see
platform/tween.hpp|#include "platform/sdl/draw.hpp"|platform/tween.hpp: includes "platform/sdl/draw.hpp", which the engine layer may not see
platform/art.cpp|#include <SDL.h>|platform/art.cpp: includes <SDL.h>, but only platform/sdl/ includes SDL
platform/sdl/window.cpp|#include "app/core/game.hpp"|platform/sdl/window.cpp: includes "app/core/game.hpp", which the backend layer may not see
platform/sdl/draw.cpp|  #  include "tools/drag.hpp"|platform/sdl/draw.cpp: includes "tools/drag.hpp", which the backend layer may not see
game/main_menu.cpp|#include "app/core/settings.hpp"|game/main_menu.cpp: includes "app/core/settings.hpp", which the game layer may not see
scenes/repair/repair_scene.cpp|#include "platform/sdl/audio.hpp"|scenes/repair/repair_scene.cpp: includes "platform/sdl/audio.hpp", which the game layer may not see
tools/drag.cpp|#include <SDL_mixer.h>|tools/drag.cpp: includes <SDL_mixer.h>, but only platform/sdl/ includes SDL
platform/web/web_draw.cpp|#include "game/sounds.hpp"|platform/web/web_draw.cpp: includes "game/sounds.hpp", which the web layer may not see
platform/web/web_audio.cpp|#include <SDL_mixer.h>|platform/web/web_audio.cpp: includes <SDL_mixer.h>, but only platform/sdl/ includes SDL
game/capture_scrn.cpp|#include "platform/web/web_capture.hpp"|game/capture_scrn.cpp: includes "platform/web/web_capture.hpp", which the game layer may not see
app/window.cpp|#include <SDL.h>|app/window.cpp: includes <SDL.h>, but only platform/sdl/ includes SDL
CASES

printf '#include "platform/runtime.hpp"\n#include <vector>\n' > "$work/ok.cpp"
rm -rf "$work/tree" && mkdir -p "$work/tree/game" && cp "$work/ok.cpp" "$work/tree/game/fine.cpp"
out="$(check "$work/tree")" || fail "a game file including the engine is refused: $out"
echo "ok"
