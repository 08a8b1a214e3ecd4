#!/usr/bin/env bash
# The game in a real window under Xvfb: it opens, draws the menu and closes
# cleanly. Skipped (exit code 77) where Xvfb is not installed.
set -uo pipefail
game="$1"
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" SDL_AUDIODRIVER=dummy
bash "$(dirname "$0")/xserver.sh" 1280x720x24 "$game" --renderer software --quit-after 30 --log "$work/log.txt" \
    --data-dir "$work/data"
rc=$?
[ "$rc" = 77 ] && exit 77
[ "$rc" = 0 ] || { echo "FAIL: the window run exited non-zero"; cat "$work/log.txt"; exit 1; }
grep -q '^window: first frame after' "$work/log.txt" || { echo "FAIL: no frame was drawn"; cat "$work/log.txt"; exit 1; }
if grep -q '^error:' "$work/log.txt"; then echo "FAIL: errors in the log"; cat "$work/log.txt"; exit 1; fi
# Without --log the window keeps its log in the data folder: each session starts with the line that says which.
for run in 1 2; do
    HOME="$work/home" xvfb-run -a -s "-screen 0 1280x720x24" "$game" --renderer software --quit-after 5 \
        --data-dir "$work/home/data" || { echo "FAIL: the window run $run exited non-zero"; exit 1; }
done
kept="$work/home/data/phonefixer.log"
head -1 "$kept" | grep -Eq '^Phone Fixer [0-9.]+, started [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9:]{8} [-+][0-9]{4}, on .+, with SDL [0-9]+\.[0-9]+\.[0-9]+$' \
    || { echo "FAIL: the kept log does not start with the session's line"; cat "$kept"; exit 1; }
[ "$(grep -c '^Phone Fixer .*, started ' "$kept")" = 2 ] || { echo "FAIL: not one session line a run"; cat "$kept"; exit 1; }
echo "window run passed"
