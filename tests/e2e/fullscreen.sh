#!/usr/bin/env bash
# Fullscreen, and the window destroyed from outside, under Xvfb on a 16:10 screen, first with no window manager, then
# with openbox when it is installed (scripts/setup.sh installs it for this test).
# Skipped (exit code 77) where Xvfb is not installed.
set -uo pipefail
tests="$1"
command -v xvfb-run >/dev/null || { echo "xvfb-run is not installed: skipped"; exit 77; }
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
filter=--gtest_filter='XFullscreen.*:XWindowLost.*'
echo "== no window manager"
xvfb-run -a -s "-screen 0 1600x1000x24" "$tests" "$filter" || exit 1
if command -v openbox >/dev/null; then
    echo "== openbox"
    xvfb-run -a -s "-screen 0 1600x1000x24" bash -c 'openbox & sleep 1; "$0" "$1"; rc=$?; kill $! 2>/dev/null; exit $rc' \
        "$tests" "$filter" || exit 1
else
    echo "openbox is not installed: fullscreen with a window manager is not tried"
fi
