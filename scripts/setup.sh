# Shared by scripts/play and scripts/test: installs what is missing from
# Debian's packages, then configures and builds with CMake.
#   pf_setup BUILD_DIR [cmake options...]
set -euo pipefail

PF_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
PF_PACKAGES=(g++ cmake make pkg-config libgtest-dev libbenchmark-dev nlohmann-json3-dev
             libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev fonts-dejavu-core
             appstream desktop-file-utils dpkg-dev gettext fonts-droid-fallback zlib1g-dev)

pf_install() {
    local missing=()
    for p in "${PF_PACKAGES[@]}" "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}" >/dev/null
}

pf_jobs() { nproc 2>/dev/null || echo 2; }

# pf_build DIR [cmake options...] [-- targets...]
pf_build() {
    local dir="$1"; shift
    local options=() targets=()
    while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
    [ "${1:-}" = "--" ] && shift && targets=("$@")
    cmake -S "$PF_ROOT" -B "$PF_ROOT/$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
    if [ ${#targets[@]} -gt 0 ]; then
        cmake --build "$PF_ROOT/$dir" -j "$(pf_jobs)" --target "${targets[@]}"
    else
        cmake --build "$PF_ROOT/$dir" -j "$(pf_jobs)"
    fi
}

# The browser build: Debian's emscripten into build-web/ (app/web/CMakeLists.txt), its icons
# rendered by the desktop build's render_icon.
pf_web_build() {
    export NODE_PATH=/usr/share/nodejs
    pf_build build -- render_icon >/dev/null
    emcmake cmake -S "$PF_ROOT/app/web" -B "$PF_ROOT/build-web" -DCMAKE_BUILD_TYPE=Release \
        -DPF_RENDER_ICON="$PF_ROOT/build/render_icon" >/dev/null
    cmake --build "$PF_ROOT/build-web" -j "$(pf_jobs)"
}
