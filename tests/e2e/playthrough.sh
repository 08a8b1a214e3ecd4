#!/usr/bin/env bash
# The whole game in the headless runner, once for each phone: the menu, the phone
# choice, the cleaning, the repair and power-on, the result screen and its
# picture, and Home; checks the log and the dumps along the way. It plays with the mouse (a finger held down),
# in tap mode, with keys only, with a gamepad's buttons only, and with one switch (nothing but Space).
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"

# The game's phones, as its dump lists them: phone ID FIELD prints a field of the phone of that id ("place": its
# place in the choice, from 0).
printf 'dump phones.json\n' > "$work/phones.txt"
(cd "$work" && "$game" --headless --script phones.txt --log phones.log) || fail "the phones could not be dumped"
phone() {
    python3 - "$work/phones.json" "$@" <<'PY'
import json, sys
phones = json.load(open(sys.argv[1]))["phones"]
place = [p["id"] for p in phones].index(int(sys.argv[2]))
print(place if sys.argv[3] == "place" else phones[place][sys.argv[3]])
PY
}

# With keys every step starts with eight idle seconds and a dump of the hint, and a second after it another:
# the hint names the step's object (the first phone for any phone, any jack for a jack), then is gone.
hinted=0
idle() {
    [ "$mode" = keys ] || return 0
    hinted=$((hinted + 1))
    printf 'wait 8\ndump hint_%02d_%s.json\n' "$hinted" "$1"
}
after() {
    [ "$mode" = keys ] || return 0
    printf 'frames 60\ndump after_%02d.json\n' "$hinted"
}

# button NAME: a tap on it, or with keys the act key on the focus, which starts on the next thing to do
# (Tab moves it on, once for each phone before the chosen one); with one switch the focus gets there by itself.
button() {
    idle "$1"
    local passed=0
    [ "$1" = "$body" ] && passed="$place"
    if [ "$mode" = keys ]; then
        for _ in $(seq "$passed"); do echo "key Tab"; done
        echo "key Space"
        after
    elif [ "$mode" = pad ]; then
        for _ in $(seq "$passed"); do echo "pad rightshoulder"; done
        echo "pad a"
    elif [ "$mode" = switch ]; then
        for _ in $(seq "$passed"); do echo "wait 1.5"; done
        echo "key Space"
    else
        echo "tap $1"
    fi
}

# rub TOOL X Y FRAMES ARROWS: press the tool, hold it at a world point for that many drag frames, let go.
# In tap mode nothing is held: a tap picks the tool up, the pointer carries it, a tap on it puts it down
# (a tool that has done its work is let go by itself). With keys the act key picks the focused tool up and
# the arrow presses (ARROWS: "Left*13 Down*4", a quarter of a unit each) carry it there; done, it is put down.
# With one switch the press picks it up and the tool goes there by itself.
rub() {
    if [ "$mode" = switch ]; then
        printf 'key Space\nwait 1.5\nframes %s\n' "$4"
    elif [ "$mode" = pad ]; then
        echo "pad a"
        for arrow in $5; do for _ in $(seq "${arrow#*\*}"); do echo "pad dp$(echo "${arrow%\**}" | tr A-Z a-z)"; done; done
        printf 'frames %s\n' "$4"
    elif [ "$mode" = keys ]; then
        idle "$1"
        echo "key Space"
        for arrow in $5; do for _ in $(seq "${arrow#*\*}"); do echo "key ${arrow%\**}"; done; done
        printf 'frames %s\n' "$4"
        after
    elif [ "$mode" = tap ]; then
        printf 'tap %s\nmove %s %s\nframes %s\ntap %s\nframes 1\n' "$1" "$2" "$3" "$4" "$1"
    else
        printf 'press %s\nframes 1\nmove %s %s\nframes %s\nrelease\nframes 1\n' "$1" "$2" "$3" "$4"
    fi
}

play() {
    local phone="$1" display power
    body="$(phone "$phone" body)" place="$(phone "$phone" place)"
    display="$(phone "$phone" display)" power="$(phone "$phone" powerButton)"
    echo "wait 4"
    button Play_Button
    echo "wait 7"
    button "$body"
    echo "wait 3"
    echo "dump choice.json"
    button Next_Button
    echo "wait 3"
    button Box
    echo "wait 3"
    button Cleaner_Button
    echo "wait 3"
    rub Cleaner -0.4 0 401 "Left*13 Down*4"
    echo "wait 2"
    button Towel_Button
    echo "wait 3"
    rub Towel -0.4 0 183 "Left*13 Down*4"
    echo "wait 2"
    button Dryer_Button
    echo "wait 3"
    rub Dryer -3.5 -1 701 "Left*13 Down*4"
    echo "wait 2"
    echo "dump cleaned.json"
    button Next_Button
    echo "wait 3"
    button Box
    echo "wait 3"
    button jeck_button
    echo "wait 3"
    for jack in Jeck Jeck1 Jeck2 Jeck3; do rub "$jack" 0 -1 2 "Right*11 Down*5"; done
    echo "wait 2.5"
    button Laser_Button
    echo "wait 4"
    rub Laser 0 -1 2 "Right*11 Down*5"
    echo "wait 15"
    button Plass_Button
    echo "wait 3"
    rub Plass 0.5 -1 2 "Left*9 Down*3"
    echo "wait 4"
    button Wire1
    echo "wait 10"
    rub jumper 0.7 -1.5 2 "Left*8"
    echo "wait 4"
    button Wire1
    echo "wait 10"
    rub "$display" 0 -0.8 2 "Right*12 Down*1"
    echo "wait 3"
    button "$power"
    echo "wait 5"
    echo "dump repaired.json"
    button Next_Button
    echo "wait 2"
    echo "dump result.json"
    button Camera_Button
    echo "frames 40"
    # The fixed phone's apps, each opened from its icon, played and closed with the phone's home key.
    for app in "App_Xylophone Xylo_Bar3" "App_Paint Paint_Red" "App_Call Call_Answer"; do
        read -r icon key <<< "$app"
        button "$icon"
        echo "wait 1"
        echo "dump open_$icon.json"
        button "$key"
        echo "frames 30"
        echo "dump played_$icon.json"
        button Phone_HomeKey
        echo "wait 1"
    done
    button Home_Button
    echo "frames 2"
    echo "dump home.json"
}

for run in "1 drag" "2 drag" "1 tap" "1 keys" "2 keys" "1 switch" "2 switch" "1 pad" "2 pad"; do
    read -r phone mode <<< "$run"
    dir="$work/phone$phone-$mode"
    mkdir -p "$dir"
    play "$phone" > "$dir/play.txt"
    options=()
    [ "$mode" = tap ] && options=(--tap-mode)
    [ "$mode" = switch ] && options=(--switch)
    (cd "$dir" && "$game" --headless --script play.txt --log log.txt --data-dir "$dir/data" "${options[@]}") \
        || fail "phone $phone ($mode): the script did not run to its end"
    [ "$mode" != tap ] || grep -qx 'tap mode: on' "$dir/log.txt" || fail "phone $phone: tap mode was not on"
    ! grep -q '^error:' "$dir/log.txt" || fail "phone $phone: $(grep '^error:' "$dir/log.txt" | head -3)"
    scenes="$(grep '^scene: ' "$dir/log.txt" | cut -c8 | tr -d '\n')"
    [ "$scenes" = "012340" ] || fail "phone $phone: the scenes ran $scenes, not 012340"
    for line in false "inside  jeck 1" "inside  jeck 2" "inside  jeck 3" "wire1 btn action" hello \
                "Inside the capture screen" "btn visible"; do
        grep -qx -- "$line" "$dir/log.txt" || fail "phone $phone: no \"$line\" in the log"
    done
    on="$(phone "$phone" poweringLog)"
    grep -qx "$on" "$dir/log.txt" || fail "phone $phone: the screen did not light up (\"$on\")"
    head -c 8 "$dir/data/screenshot.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "phone $phone: no picture"
    python3 - "$dir" "$phone" <<'PY' || exit 1
import json, sys
work, phone = sys.argv[1], int(sys.argv[2])
def load(name):
    with open(f"{work}/{name}") as f:
        return json.load(f)
def objects(dump):
    return {o["name"]: o for o in dump["objects"]}
def check(ok, what):
    if not ok:
        print(f"FAIL: phone {phone}: {what}")
        sys.exit(1)
choice = load("choice.json")
check(choice["game"]["i_selectedMobile"] == phone, "the choice was not stored")
row = next(p for p in choice["phones"] if p["id"] == phone)
cleaned = objects(load("cleaned.json"))
check(all(cleaned[f"Spot{i}"]["tint"][3] == 0 for i in range(1, 6)), "a smudge is left")
check(cleaned["Next_Button"]["position"][0] < -4, "Next did not come in after the dryer")
repaired = load("repaired.json")
screen = objects(repaired)[row["screen"]]
check(screen["tint"][3] >= 1, "the working screen is not lit")
check(not any(repaired["game"][f"check{n}"] for n in (14, 15, 16, 17)), "a jack was not turned")
result = objects(load("result.json"))
check(result[row["body"]]["localScale"] == [1, 1, 1], "the result screen does not show the chosen phone")
check(load("home.json")["scene"] == 0, "Home did not lead to the menu")
import glob, os, re
for icon, key, app, answer in (("App_Xylophone", "Xylo_Bar3", "Xylophone", "xylo3"),
                               ("App_Paint", "Paint_Red", "Paint", "paint_pick"),
                               ("App_Call", "Call_Answer", "Call", "call_babble")):
    check(load(f"open_{icon}.json")["app"] == app, f"{icon} did not open {app}")
    played = load(f"played_{icon}.json")
    sounds = played["sounds"]
    # With keys the dump a second after the key took the sounds.
    for path in glob.glob(f"{work}/hint_*_{key}.json"):
        sounds += load("after_" + re.match(r"hint_(\d+)_", os.path.basename(path)).group(1) + ".json")["sounds"]
    check(played["app"] == app and answer in sounds, f"{app} did not answer its key: {sounds}")
import glob, os, re
hints = sorted(glob.glob(f"{work}/hint_*.json"))
for path in hints:
    n, name = re.match(r"hint_(\d+)_(.+)\.json", os.path.basename(path)).groups()
    want = choice["phones"][0]["body"] if name in [p["body"] for p in choice["phones"]] else name
    got = load(os.path.basename(path))["hint"]
    ok = got is not None and (got.startswith("Jeck") if want.startswith("Jeck") else got == want)
    check(ok, f"step {n}: after eight idle seconds the hint is {got}, not {want}")
    check(load(f"after_{n}.json")["hint"] is None, f"step {n} ({name}): the hint stays after the step")
check(not hints or len(hints) == 38, f"{len(hints)} steps hinted, not 38")
PY
    if [ "$mode" = keys ]; then
        ! grep -qv '^key \|^wait \|^frames \|^dump ' "$dir/play.txt" || fail "phone $phone: the keys-only script has more than keys"
        echo "phone $phone played with keys only, every step hinted after eight idle seconds"
    elif [ "$mode" = pad ]; then
        ! grep -qv '^pad \|^wait \|^frames \|^dump ' "$dir/play.txt" || fail "phone $phone: the gamepad script has more than the pad"
        echo "phone $phone played with a gamepad"
    elif [ "$mode" = switch ]; then
        ! grep -qv '^key Space$\|^wait \|^frames \|^dump ' "$dir/play.txt" || fail "phone $phone: the switch script has more than Space"
        grep -qx 'switch: on' "$dir/log.txt" || fail "phone $phone: the switch was not on"
        echo "phone $phone played with one switch"
    elif [ "$mode" = tap ] && ! grep -q '^press\|^release' "$dir/play.txt"; then
        echo "phone $phone played with taps only"
    else
        echo "phone $phone played through"
    fi
done

# The demo plays the same path by itself: two rounds, one for each phone, back to the menu.
(cd "$work" && "$game" --headless --demo --log demo.log --data-dir "$work/demo") || fail "the demo did not finish"
[ "$(grep '^scene: ' "$work/demo.log" | cut -c8 | tr -d '\n')" = "01234012340" ] || fail "the demo's scenes: $(grep '^scene: ' "$work/demo.log" | cut -c8 | tr -d '\n')"
! grep -q '^error:\|^demo: gave up' "$work/demo.log" || fail "the demo: $(grep '^error:\|^demo: gave up' "$work/demo.log" | head -3)"
echo "whole play-through passed"
