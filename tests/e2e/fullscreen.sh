#!/usr/bin/env bash
# Fullscreen, and the window destroyed from outside, under Xvfb on a 16:10 screen, first with no window manager, then
# with openbox when it is installed (scripts/setup.sh installs it for this test). Each run has an X server of its
# own (tests/e2e/xserver.sh), so other tests and programs on the machine cannot take its display.
# Skipped (exit code 77) where Xvfb is not installed.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh"
tests="$1"
export SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy
filter=--gtest_filter='XFullscreen.*:XWindowLost.*'
echo "== no window manager"
on_x 1600x1000x24 "$tests" "$filter"
rc=$?
[ "$rc" = 0 ] || exit "$rc"
if command -v openbox >/dev/null; then
    echo "== openbox"
    on_x --wm 1600x1000x24 "$tests" "$filter" || exit 1
else
    echo "openbox is not installed: fullscreen with a window manager is not tried"
fi
