#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, draws the menu and closes
# cleanly. Skipped (exit code 77) where Xvfb is not installed.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
export SDL_AUDIODRIVER=dummy
on_x 1280x720x24 "$game" --renderer software --quit-after 30 --log "$work/log.txt" \
    --data-dir "$work/data"
rc=$?
[ "$rc" = 77 ] && exit 77
[ "$rc" = 0 ] || fail "the window run exited non-zero
$(cat "$work/log.txt")"
grep -q '^window: first frame after' "$work/log.txt" || fail "no frame was drawn
$(cat "$work/log.txt")"
if grep -q '^error:' "$work/log.txt"; then fail "errors in the log
$(cat "$work/log.txt")"; fi
# Without --log the window keeps its log in the data folder: each session starts with the line that says which.
for run in 1 2; do
    HOME="$work/home" on_x 1280x720x24 "$game" --renderer software --quit-after 5 --data-dir "$work/home/data" ||
        fail "the window run $run exited non-zero"
done
kept="$work/home/data/phonefixer.log"
head -1 "$kept" | grep -Eq '^Phone Fixer [0-9.]+, started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} [-+][0-9]{4}, on .+, with SDL [0-9]+\.[0-9]+\.[0-9]+$' \
    || { echo "FAIL: the kept log does not start with the session's line"; cat "$kept"; exit 1; }
[ "$(grep -c '^Phone Fixer .*, started ' "$kept")" = 2 ] || { echo "FAIL: not one session line a run"; cat "$kept"; exit 1; }
# On X (ctest may set the dummy driver for the run above), with the renderer of the game's own choice: Xvfb's GL
# runs on the processor, and a second start knows it without making a GL renderer to ask (the first may, where the
# machine has a GPU device).
for run in 1 2; do
    SDL_VIDEODRIVER=x11 env -u SDL_RENDER_DRIVER bash "$e2e/xserver.sh" 1280x720x24 "$game" --quit-after 2 \
        --log "$work/log-$run.txt" --data-dir "$work/data" || fail "the window run of the default renderer exited non-zero"
done
# With no window manager there is no title bar to allow for: a 1280x720 screen takes the whole 1280x720 window.
grep -q '^window: .* 1280x720 window' "$work/log-1.txt" ||
    { echo "FAIL: the first window did not open at 1280x720"; grep '^window:' "$work/log-1.txt"; exit 1; }
grep -q '^window: software renderer' "$work/log-2.txt" ||
    { echo "FAIL: the default renderer is not the software one under Xvfb"; grep '^window:' "$work/log-2.txt"; exit 1; }
if grep -q 'drawing in software instead' "$work/log-2.txt"; then
    echo "FAIL: the second start made a GL renderer again to find it runs on the processor"; exit 1
fi
echo "window run passed"
