#!/usr/bin/env bash
# The whole game in the headless runner, once for each phone: the menu, the phone
# choice, the cleaning, the repair and power-on, the result screen and its
# picture, and Home; checks the log and the dumps along the way.
set -uo pipefail
game="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"

# rub TOOL X Y FRAMES: press the tool, hold it at a world point for that many drag frames, let go.
# In tap mode nothing is held: a tap picks the tool up, the pointer carries it, a tap on it puts it down
# (a tool that has done its work is let go by itself).
rub() {
    if [ "$mode" = tap ]; then
        printf 'tap %s\nmove %s %s\nframes %s\ntap %s\nframes 1\n' "$1" "$2" "$3" "$4" "$1"
    else
        printf 'press %s\nframes 1\nmove %s %s\nframes %s\nrelease\nframes 1\n' "$1" "$2" "$3" "$4"
    fi
}

play() {
    local phone="$1" display="LcdMobile$1" power="On_Button"
    [ "$phone" = 2 ] && power="On_Button1"
    echo "wait 4"
    echo "tap Play_Button"
    echo "wait 7"
    echo "tap Mobile$phone"
    echo "wait 3"
    echo "dump choice.json"
    echo "tap Next_Button"
    echo "wait 3"
    echo "tap Box"
    echo "wait 3"
    echo "tap Cleaner_Button"
    echo "wait 3"
    rub Cleaner -0.4 0 401
    echo "wait 2"
    echo "tap Towel_Button"
    echo "wait 3"
    rub Towel -0.4 0 183
    echo "wait 2"
    echo "tap Dryer_Button"
    echo "wait 3"
    rub Dryer -3.5 -1 701
    echo "wait 2"
    echo "dump cleaned.json"
    echo "tap Next_Button"
    echo "wait 3"
    echo "tap Box"
    echo "wait 3"
    echo "tap jeck_button"
    echo "wait 3"
    for jack in Jeck Jeck1 Jeck2 Jeck3; do rub "$jack" 0 -1 2; done
    echo "wait 2.5"
    echo "tap Laser_Button"
    echo "wait 4"
    rub Laser 0 -1 2
    echo "wait 15"
    echo "tap Plass_Button"
    echo "wait 3"
    rub Plass 0.5 -1 2
    echo "wait 4"
    echo "tap Wire1"
    echo "wait 10"
    rub jumper 0.7 -1.5 2
    echo "wait 4"
    echo "tap Wire1"
    echo "wait 10"
    rub "$display" 0 -0.8 2
    echo "wait 3"
    echo "tap $power"
    echo "wait 5"
    echo "dump repaired.json"
    echo "tap Next_Button"
    echo "wait 2"
    echo "dump result.json"
    echo "tap Camera_Button"
    echo "frames 40"
    echo "tap Home_Button"
    echo "frames 2"
    echo "dump home.json"
}

for run in "1 drag" "2 drag" "1 tap"; do
    read -r phone mode <<< "$run"
    dir="$work/phone$phone-$mode"
    mkdir -p "$dir"
    play "$phone" > "$dir/play.txt"
    options=()
    [ "$mode" = tap ] && options=(--tap-mode)
    (cd "$dir" && "$game" --headless --script play.txt --log log.txt --data-dir "$dir/data" "${options[@]}") \
        || fail "phone $phone ($mode): the script did not run to its end"
    [ "$mode" = drag ] || grep -qx 'tap mode: on' "$dir/log.txt" || fail "phone $phone: tap mode was not on"
    ! grep -q '^error:' "$dir/log.txt" || fail "phone $phone: $(grep '^error:' "$dir/log.txt" | head -3)"
    scenes="$(grep '^scene: ' "$dir/log.txt" | cut -c8 | tr -d '\n')"
    [ "$scenes" = "012340" ] || fail "phone $phone: the scenes ran $scenes, not 012340"
    for line in false "inside  jeck 1" "inside  jeck 2" "inside  jeck 3" "wire1 btn action" hello \
                "Inside the capture screen" "btn visible"; do
        grep -qx -- "$line" "$dir/log.txt" || fail "phone $phone: no \"$line\" in the log"
    done
    [ "$phone" = 1 ] && on="on mobile1" || on="on mobile"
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
check(load("choice.json")["game"]["i_selectedMobile"] == phone, "the choice was not stored")
cleaned = objects(load("cleaned.json"))
check(all(cleaned[f"Spot{i}"]["tint"][3] == 0 for i in range(1, 6)), "a smudge is left")
check(cleaned["Next_Button"]["position"][0] < -4, "Next did not come in after the dryer")
repaired = load("repaired.json")
screen = objects(repaired)[f"CorrectMobile{phone}"]
check(screen["tint"][3] >= 1, "the working screen is not lit")
check(not any(repaired["game"][f"check{n}"] for n in (14, 15, 16, 17)), "a jack was not turned")
result = objects(load("result.json"))
check(result[f"Mobile{phone}"]["localScale"] == [1, 1, 1], "the result screen does not show the chosen phone")
check(load("home.json")["scene"] == 0, "Home did not lead to the menu")
PY
    [ "$mode" = tap ] && ! grep -q '^press\|^release' "$dir/play.txt" && echo "phone $phone played with taps only" \
        || echo "phone $phone played through"
done

# The demo plays the same path by itself: two rounds, one for each phone, back to the menu.
(cd "$work" && "$game" --headless --demo --log demo.log --data-dir "$work/demo") || fail "the demo did not finish"
[ "$(grep '^scene: ' "$work/demo.log" | cut -c8 | tr -d '\n')" = "01234012340" ] || fail "the demo's scenes: $(grep '^scene: ' "$work/demo.log" | cut -c8 | tr -d '\n')"
! grep -q '^error:\|^demo: gave up' "$work/demo.log" || fail "the demo: $(grep '^error:\|^demo: gave up' "$work/demo.log" | head -3)"
echo "whole play-through passed"
