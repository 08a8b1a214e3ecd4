# The start every end-to-end script shares, sourced first with the script's own arguments:
#   source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
# It leaves game (the first argument, made absolute: the scripts run it from other folders), root (the source tree),
# e2e (this folder) and work (an empty folder, removed at the exit after the script's own at_exit, if it has one),
# and keeps the player's settings and art cache out of the run. fail ends the script with its message.
set -uo pipefail
e2e="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$e2e/../.." && pwd)"
game=""
[ $# -gt 0 ] && game="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
end_run() {
    declare -F at_exit >/dev/null && at_exit
    rm -rf "$work"
}
trap end_run EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

# A home folder of the run's own, for what the game keeps there (pictures, the window's log).
own_home() {
    export HOME="$work/home"
    mkdir -p "$HOME"
}

# play SCRIPT LOG OPTIONS...: the game headless in $work, with its data in $work/data; the game's exit code.
play() {
    local script="$1" log="$2"
    shift 2
    (cd "$work" && "$game" --headless --script "$script" --log "$log" --data-dir "$work/data" "$@")
}

# on_x WIDTHxHEIGHTxDEPTH COMMAND...: the command on an X server of its own (xserver.sh); 77 where there is none.
on_x() { bash "$e2e/xserver.sh" "$@"; }
