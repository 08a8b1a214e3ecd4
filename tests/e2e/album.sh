#!/usr/bin/env bash
# The album end to end in the headless runner: three pictures kept on the result screen (one of the painting)
# are found on the title menu's album, newest first, in real screenshots; then a pictures folder with a damaged,
# a huge and a non-picture file beside a good one: each is left out (or drawn as an empty frame) with one line,
# and the album goes on.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
own_home

cat > "$work/keep.txt" <<'SCRIPT'
load 4
wait 1.5
tap Camera_Button
frames 40
wait 2
tap App_Paint
wait 1
press -0.6 1.6
frames 1
move 0.6 0.2
frames 8
release
frames 1
tap Camera_Button
frames 40
wait 2
tap Phone_HomeKey
wait 0.5
tap App_Xylophone
wait 1
tap Camera_Button
frames 40
wait 2
load 0
wait 1
dump closed.json
tap Album_Button
wait 1
dump album1.json
screenshot album1.png
tap Album_Next
wait 1
dump album2.json
press Album_Photo
frames 1
move -3 0
frames 4
release
wait 1
dump album3.json
screenshot album3.png
tap Album_Close
wait 1
dump shut.json
SCRIPT
play keep.txt log.txt --pictures "$work/pictures" || fail "the keeping script did not run to its end"
! grep -q '^error:\|^album:' "$work/log.txt" || fail "$(grep '^error:\|^album:' "$work/log.txt" | head -3)"
[ "$(ls "$work/pictures" | wc -l)" = 3 ] || fail "three pictures kept: $(ls "$work/pictures")"
python3 - "$work" <<'PY' || exit 1
import json, os, sys
work = sys.argv[1]
def load(name):
    with open(os.path.join(work, name)) as f:
        return json.load(f)
def check(ok, what):
    if not ok:
        print("FAIL: " + what)
        sys.exit(1)
kept = sorted(os.listdir(os.path.join(work, "pictures")), key=lambda n: os.stat(os.path.join(work, "pictures", n)).st_mtime_ns,
              reverse=True)
check(load("closed.json")["album"] == {"open": False, "pictures": 3, "at": 0, "picture": None}, f"closed: {load('closed.json')['album']}")
for i, name in enumerate(("album1.json", "album2.json", "album3.json")):
    album = load(name)["album"]
    check(album["open"] and album["pictures"] == 3, f"{name}: {album}")
    check(album["at"] == i and album["picture"] == kept[i], f"{name}: {album['picture']} shown, not {kept[i]} (newest first)")
check(not load("shut.json")["album"]["open"], "the home key did not close the album")
PY
for shot in album1 album3; do
    head -c 8 "$work/$shot.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "no screenshot $shot"
done

# A folder of bad files beside one good picture.
bad="$work/bad"
mkdir -p "$bad"
cp "$work/pictures/$(ls "$work/pictures" | head -1)" "$bad/Phone Fixer good.png"
head -c 100 "$bad/Phone Fixer good.png" > "$bad/Phone Fixer cut short.png"       # its header is whole, its picture is not
printf '\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x46\x50\0\0\x46\x50\x08\x06\0\0\0' > "$bad/Phone Fixer huge.png"
head -c 3000 /dev/urandom > "$bad/Phone Fixer damaged.png"
echo "a note" > "$bad/notes.txt"
touch -d '1 minute ago' "$bad/Phone Fixer good.png"
cat > "$work/bad.txt" <<'SCRIPT'
wait 1
tap Album_Button
wait 1
dump bad1.json
screenshot bad1.png
tap Album_Next
wait 1
dump bad2.json
screenshot bad2.png
tap Album_Next
wait 1
tap Album_Close
wait 1
tap Album_Button
wait 1
screenshot bad3.png
tap Album_Close
wait 1
tap Play_Button
wait 1
dump played.json
SCRIPT
(cd "$work" && "$game" --headless --script bad.txt --log badlog.txt --data-dir "$work/data2" --pictures "$bad") \
    || fail "the album stopped on the bad folder"
! grep -q '^error:' "$work/badlog.txt" || fail "$(grep '^error:' "$work/badlog.txt" | head -3)"
for what in "left out $bad/Phone Fixer huge.png: 18000x18000 pixels" "left out $bad/Phone Fixer damaged.png: not a PNG picture" \
            "left out $bad/notes.txt: not a PNG picture" "cannot draw $bad/Phone Fixer cut short.png"; do
    [ "$(grep -c "^album: $what" "$work/badlog.txt")" = 1 ] || fail "not one line \"album: $what\": $(grep '^album' "$work/badlog.txt")"
done
python3 - "$work" <<'PY' || exit 1
import json, sys
work = sys.argv[1]
album = json.load(open(f"{work}/bad1.json"))["album"]
if album["pictures"] != 2:
    print(f"FAIL: the good picture and the one cut short are listed, not {album}")
    sys.exit(1)
if json.load(open(f"{work}/played.json"))["scene"] != 1:
    print("FAIL: the menu did not go on after the album")
    sys.exit(1)
PY
echo "album: three kept pictures found newest first; a bad folder left out with one line each"
