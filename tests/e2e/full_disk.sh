#!/usr/bin/env bash
# A full disk during the result screen's picture, on a real 1 MB tmpfs: once with 64 KB left, once with nothing
# left. The picture saved before stays whole, so does each copy in the pictures folder, no temp file stays, and the
# failure is one log line. Needs root for the mount; skipped (exit code 77) without it.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
disk="$work/disk"
mkdir -p "$disk"
at_exit() { umount "$disk" 2>/dev/null; }
[ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=1m tmpfs "$disk" 2>/dev/null || { echo "cannot mount a tmpfs: skipped"; exit 77; }

printf 'wait 5\ntap Play_Button\nwait 7\ntap Mobile%s\nwait 3\nload 4\nframes 30\ntap Camera_Button\nframes 40\n' 1 \
    > "$work/first.txt"
sed 's/Mobile1/Mobile2/' "$work/first.txt" > "$work/second.txt"
play() {  # SCRIPT LOG
    (cd "$work" && "$game" --headless --script "$1" --log "$2" --data-dir "$disk/data" --pictures "$disk/pictures") \
        || fail "$1 did not run to its end: $(tail -3 "$work/$2")"
}
play first.txt first.log
grep -q "^capture: saved $disk/data/screenshot.png" "$work/first.log" || fail "the first picture was not saved"
cp "$disk/data/screenshot.png" "$work/good.png"
[ "$(ls "$disk/pictures" | wc -l)" -eq 1 ] || fail "the first picture was not copied"

for left in 65536 0; do
    rm -f "$disk/filler"
    free=$(( $(stat -f -c '%a * %S' "$disk") ))
    head -c $(( free - left )) /dev/zero > "$disk/filler" 2>/dev/null
    play second.txt "full-$left.log"
    cmp -s "$disk/data/screenshot.png" "$work/good.png" || fail "$left bytes left: the old picture was replaced"
    grep -q "^capture: saved" "$work/full-$left.log" && fail "$left bytes left: the log says saved"
    grep -qx "btn visible" "$work/full-$left.log" || fail "$left bytes left: the buttons did not come back"
    [ "$(grep -c 'No space left on device' "$work/full-$left.log")" -eq 1 ] \
        || fail "$left bytes left: not one line for the full disk: $(grep -i 'space\|capture' "$work/full-$left.log")"
    for copy in "$disk"/pictures/*; do
        cmp -s "$copy" "$work/good.png" || fail "$left bytes left: a broken copy $copy"
    done
    ls -a "$disk/data" "$disk/pictures" | grep -q '\.tmp-' && fail "$left bytes left: a temp file stayed"
done
echo "full disk passed"
