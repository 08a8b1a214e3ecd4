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
echo "window run passed"
