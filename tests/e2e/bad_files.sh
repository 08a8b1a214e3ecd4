#!/usr/bin/env bash
# End to end: broken files, odd file types and huge numbers end with one message and a plain exit code, never a
# crash, a hang or a replaced file.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
mkdir -p "$work/a/scenes" && cp "$root"/assets/scenes/*.json "$work/a/scenes/" && ln -s "$root/assets/art" "$work/a/art"

# runs the game on $work/a with the script in $work/s.txt; sets out and code
run() { out="$(cd "$work" && PHONEFIXER_ASSETS="$work/a" timeout 60 "$game" --headless --script s.txt --log log.txt \
    --data-dir "$work/data" "$@" 2>&1)"; code=$?; }
expect() {  # CODE TEXT: the exit code and a line of stderr or the log
    [ "$code" -eq "$1" ] || fail "exit code $code, not $1: $out"
    { echo "$out"; cat "$work/log.txt" 2>/dev/null; } | grep -F -- "$2" >/dev/null || fail "no \"$2\" in: $out"
}

printf 'load 1\nframes 2\n' > "$work/s.txt"
cp "$work/a/scenes/selection_scene.json" "$work/keep.json"
echo '{"objects":[{"name":"P","sprite":{"collection":"selection","name":"phone_white"},"animator":{"playOnAwake":true,"clips":[{"name":"a","frames":["phone_white"],"fps":1e30}]}}]}' \
    > "$work/a/scenes/selection_scene.json"
run; expect 1 'field "animator.clips.fps": must be a number above 0 and at most 1000, not 1e+30'
grep -q '^scene: 0 Main_Menu loaded$' "$work/log.txt" || fail "the menu did not stay"

echo '{"scene": 1e999, "objects": []}' > "$work/a/scenes/main_menu.json"
run; expect 1 "main_menu.json: line 1, column 11: number overflow parsing '1e999'"
cp "$root/assets/scenes/main_menu.json" "$work/a/scenes/"

sed 's/"name": "BG",/"name": "BG", "scale": 15, "rotation": 45,/' "$root/assets/scenes/main_menu.json" \
    > "$work/a/scenes/main_menu.json"
if grep -q '"scale": 15' "$work/a/scenes/main_menu.json"; then
    run; expect 1 'field "scale": must be a number from -10 to 10, not 15'
fi
cp "$root/assets/scenes/main_menu.json" "$work/a/scenes/"

rm "$work/a/art" && mkdir -p "$work/a/art" && cp -r "$root"/assets/art/* "$work/a/art/"
printf '<svg xmlns="http://www.w3.org/2000/svg" width="100000" height="100000"></svg>\n' > "$work/a/art/selection/phone_white.svg"
cp "$work/keep.json" "$work/a/scenes/selection_scene.json"
if grep -q '"phone_white"' "$work/a/scenes/selection_scene.json"; then
    run; expect 1 'phone_white.svg is 100000x100000 px, over the limit of 4096 px a side'
fi
rm -rf "$work/a/art" && ln -s "$root/assets/art" "$work/a/art"

for odd in /dev/zero fifo folder; do
    rm -rf "$work/a/scenes/selection_scene.json"
    case "$odd" in
    fifo) mkfifo "$work/a/scenes/selection_scene.json" ;;
    folder) mkdir "$work/a/scenes/selection_scene.json" ;;
    *) ln -s "$odd" "$work/a/scenes/selection_scene.json" ;;
    esac
    run; expect 1 "selection_scene.json: is a"
done
rm -rf "$work/a/scenes/selection_scene.json" && cp "$work/keep.json" "$work/a/scenes/selection_scene.json"

for odd in /dev/zero fifo folder; do
    rm -rf "$work/s.txt"
    case "$odd" in
    fifo) mkfifo "$work/s.txt" ;;
    folder) mkdir "$work/s.txt" ;;
    *) ln -s "$odd" "$work/s.txt" ;;
    esac
    run; expect 2 "cannot read the script"
done
rm -rf "$work/s.txt"

mkfifo "$work/settings.txt"
printf 'frames 1\n' > "$work/s.txt"
run --settings "$work/settings.txt"; expect 0 "settings file could not be read"

printf 'screenshot /dev/null\n' > "$work/s.txt"
run; expect 1 "cannot write /dev/null is a device; the game writes only regular files"
[ -c /dev/null ] || fail "/dev/null is no longer a device"
printf 'frames 99999999999\n' > "$work/s.txt"
run; expect 1 "s.txt:1: frames must be a whole number from 0 to 1000000"
printf 'frames 0x10\n' > "$work/s.txt"
run; expect 1 's.txt:1: bad number for frames: "0x10"'
{ printf 'tap '; head -c 1000000 /dev/zero | tr '\0' x; printf '\n'; } > "$work/s.txt"
run; expect 1 "unknown object \"xxxxxxxx"
[ "${#out}" -lt 300 ] || fail "a long token is echoed whole"
printf 'frames 1\n' > "$work/s.txt"
out="$(cd "$work" && PHONEFIXER_ASSETS="$work/a" "$game" --headless --script s.txt --log /dev/null 2>&1)"; code=$?
expect 2 "cannot write the log file: /dev/null is a device"
# A full disk, played by a file size limit: the dump says so, the log says once that the rest is lost.
printf 'frames 30\ndump big.json\n' > "$work/s.txt"
out="$(cd "$work" && trap '' XFSZ && ulimit -f 1 && PHONEFIXER_ASSETS="$work/a" "$game" --headless --script s.txt 2>&1)"
code=$?
expect 1 "s.txt:2: cannot write big.json: File too large"
[ ! -e "$work/big.json" ] || fail "half a dump was left"
for i in $(seq 60); do printf 'load 1\nload 0\n'; done > "$work/s.txt"
out="$(cd "$work" && trap '' XFSZ && ulimit -f 1 && PHONEFIXER_ASSETS="$work/a" "$game" --headless --script s.txt \
    --log full.txt 2>&1)"; code=$?
expect 0 "writing the log file full.txt failed; the rest is lost"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "more than one line for a full disk: $out"
echo "bad files passed"
