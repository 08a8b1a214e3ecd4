#!/usr/bin/env bash
# Runs a command on an Xvfb of its own, whatever else runs on the machine: the server picks a free display itself
# (-displayfd) and names it once it accepts connections, and it never resets when its last client goes (-noreset),
# so a test that closes its last window and opens another finds the display still there. xvfb-run -a did neither:
# two runs could pick one display, and a busy server was often still resetting when the next window asked for it
# ("cannot start SDL video (x11 not available)"). With --wm, openbox manages the screen, and the command starts
# once it does. Exit 77 where Xvfb is not installed.
#   xserver.sh [--wm] WIDTHxHEIGHTxDEPTH COMMAND...
set -uo pipefail
wm=0
if [ "${1:-}" = --wm ]; then
    wm=1
    shift
fi
screen="$1"
shift
command -v Xvfb >/dev/null || { echo "Xvfb is not installed: skipped"; exit 77; }
command -v xauth >/dev/null || { echo "xauth is not installed: skipped"; exit 77; }
dir="$(mktemp -d)"
server="" manager=""
stop() {
    for pid in $manager $server; do
        kill "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$dir"
}
trap stop EXIT
cookie="$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')"
export XAUTHORITY="$dir/Xauthority"
# The server loads every cookie of its file, whatever display the entry names; the client's entry follows below.
xauth -q add :0 MIT-MAGIC-COOKIE-1 "$cookie" 2>/dev/null
mkfifo "$dir/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -auth "$XAUTHORITY" -screen 0 "$screen" 3>"$dir/display" \
    >"$dir/xvfb.log" 2>&1 &
server=$!
number=""
read -r number <"$dir/display"
if [ -z "$number" ]; then
    echo "FAIL: Xvfb did not start"
    cat "$dir/xvfb.log"
    exit 1
fi
export DISPLAY=":$number"
xauth -q add "$DISPLAY" MIT-MAGIC-COOKIE-1 "$cookie"
if [ "$wm" = 1 ]; then
    openbox >"$dir/openbox.log" 2>&1 &
    manager=$!
    # A window manager says it manages the screen with this property on the root window.
    command -v xprop >/dev/null || { echo "xprop is not installed: openbox is given a second"; sleep 1; }
    for _ in $(seq 400); do
        command -v xprop >/dev/null || break
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        kill -0 "$manager" 2>/dev/null || { echo "FAIL: openbox did not start"; cat "$dir/openbox.log"; exit 1; }
        sleep 0.05
    done
fi
"$@"
exit $?
