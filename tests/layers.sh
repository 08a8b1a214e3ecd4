#!/usr/bin/env bash
# A wrong include between layers fails the build in every spelling, in the desktop
# build and (when emcmake is here) the web build; a right one builds. Each case
# adds one line to a file of a small tree and builds one probe through
# cmake/layers.cmake and cmake/check_includes.sh.
#   tests/layers.sh CMAKE SOURCE_DIR
set -uo pipefail
cmake="$1"
root="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

tree="$work/tree"
mkdir -p "$tree"/{platform/null,platform/sdl,platform/web,effects,game,tools,scenes/s,app/core,app/web,sys}
cp "$root/tests/layers/CMakeLists.txt" "$tree/"
for header in platform/e platform/null/n effects/f game/g "game/two words" tools/t scenes/s/s app/core/a app/w \
              platform/sdl/d platform/web/b; do
    printf '#pragma once\n' > "$tree/$header.hpp"
done
printf '#pragma once\n' > "$tree/sys/SDL.h"
printf '#pragma once\n' > "$tree/sys/emscripten.h"
printf '#pragma once\n#include <SDL.h>\n' > "$tree/platform/sdl/d.hpp"
for folder in platform platform/null effects game tools scenes/s app/core app platform/sdl platform/web app/web; do
    printf '#include "platform/e.hpp"\n' > "$tree/$folder/probe.cpp"
done
printf '#include "platform/sdl/d.hpp"\n' >> "$tree/app/probe.cpp"
printf '#include "game/g.hpp"\n' >> "$tree/app/core/probe.cpp"
cp -r "$tree" "$work/clean"

# the probe to build | the file a line is added to | the line | what the failure says, or PASS
cases() {
cat <<'CASES'
platform|platform/probe.cpp|#include "game/g.hpp"|game/g.hpp
platform|platform/probe.cpp|#include <app/core/a.hpp>|app/core/a.hpp
platform|platform/probe.cpp|#include "../game/g.hpp"|platform/probe.cpp: includes "../game/g.hpp" (game/g.hpp), which the engine layer may not see
platform|platform/probe.cpp|  #  include   "../platform/sdl/d.hpp"|platform/probe.cpp: includes "../platform/sdl/d.hpp" (platform/sdl/d.hpp), which the engine layer may not see
platform|platform/probe.cpp|#include "../game/two words.hpp"|platform/probe.cpp: includes "../game/two words.hpp" (game/two words.hpp), which the engine layer may not see
platform|platform/probe.cpp|#include <emscripten.h>|platform/probe.cpp: includes <emscripten.h>, but only the browser's backend and app include emscripten
platform_null|platform/null/probe.cpp|#include "../../app/core/a.hpp"|platform/null/probe.cpp: includes "../../app/core/a.hpp" (app/core/a.hpp), which the engine layer may not see
effects|effects/probe.cpp|#include "../game/g.hpp"|effects/probe.cpp: includes "../game/g.hpp" (game/g.hpp), which the effects layer may not see
game|game/probe.cpp|#include "../scenes/s/s.hpp"|game/probe.cpp: includes "../scenes/s/s.hpp" (scenes/s/s.hpp), which the game layer may not see
game|game/probe.cpp|#include "SDL.h"|game/probe.cpp: includes "SDL.h", but only platform/sdl/ includes SDL
tools|tools/probe.cpp|#include "../scenes/s/s.hpp"|tools/probe.cpp: includes "../scenes/s/s.hpp" (scenes/s/s.hpp), which the tools layer may not see
tools|tools/probe.cpp|#include "game/g.hpp"|game/g.hpp
game|game/probe.cpp|#include "../tools/t.hpp"|PASS
scenes_s|scenes/s/probe.cpp|#include "../../game/g.hpp"|PASS
scenes_s|scenes/s/probe.cpp|#include "../../app/core/a.hpp"|scenes/s/probe.cpp: includes "../../app/core/a.hpp" (app/core/a.hpp), which the scenes layer may not see
app_core|app/core/probe.cpp|#include "../w.hpp"|app/core/probe.cpp: includes "../w.hpp" (app/w.hpp), which the app layer may not see
app_core|app/core/probe.cpp|#include "../../platform/sdl/d.hpp"|app/core/probe.cpp: includes "../../platform/sdl/d.hpp" (platform/sdl/d.hpp), which the app layer may not see
app_core|game/g.hpp|#include "../app/core/a.hpp"|game/g.hpp: includes "../app/core/a.hpp" (app/core/a.hpp), which the game layer may not see
app|app/probe.cpp|#include <SDL.h>|app/probe.cpp: includes <SDL.h>, but only platform/sdl/ includes SDL
app|app/probe.cpp|#include "../scenes/s/s.hpp"|PASS
platform_sdl|platform/sdl/probe.cpp|#include "../../game/g.hpp"|platform/sdl/probe.cpp: includes "../../game/g.hpp" (game/g.hpp), which the sdl layer may not see
platform_web|platform/web/probe.cpp|#include "../sdl/d.hpp"|platform/web/probe.cpp: includes "../sdl/d.hpp" (platform/sdl/d.hpp), which the web layer may not see
app_web|app/web/probe.cpp|#include "../../platform/sdl/d.hpp"|app/web/probe.cpp: includes "../../platform/sdl/d.hpp" (platform/sdl/d.hpp), which the webapp layer may not see
app_web|app/web/probe.cpp|#include <emscripten.h>|PASS
CASES
}

# build name, then the configure command
run_half() {
    local name="$1" build="$work/build-$1"; shift
    "$@" -S "$tree" -B "$build" -DPF_CMAKE="$root/cmake" >"$work/configure.log" 2>&1 \
        || fail "$name: the fixture does not configure: $(cat "$work/configure.log")"
    "$cmake" --build "$build" >"$work/build.log" 2>&1 || fail "$name: the clean fixture is refused: $(cat "$work/build.log")"
    while IFS='|' read -r probe file line expected; do
        printf '%s\n' "$line" >> "$tree/$file"
        if out="$("$cmake" --build "$build" --target "$probe" 2>&1)"; then
            [ "$expected" = PASS ] || fail "$name: $file with $line built"
        else
            [ "$expected" != PASS ] || fail "$name: $file with $line is refused: $out"
            grep -qF -- "$expected" <<<"$out" || fail "$name: $file with $line: expected \"$expected\", got: $out"
        fi
        cp "$work/clean/$file" "$tree/$file"
    done < <(cases)
    echo "ok: $name"
}

run_half desktop "$cmake"
if command -v emcmake >/dev/null; then
    export NODE_PATH=/usr/share/nodejs
    run_half web emcmake "$cmake"
else
    echo "SKIP: the web half (no emcmake)"
fi
