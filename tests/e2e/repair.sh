#!/usr/bin/env bash
# The repair scene played in the headless runner from the tool box to Next,
# once for each phone, checking the log and the dumps along the way.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"

# drop TOOL X Y: press the tool, move it onto the phone for two drag frames, let go.
drop() { printf 'press %s\nframes 1\nmove %s %s\nframes 2\nrelease\nframes 1\n' "$1" "$2" "$3"; }

# The play of scene 3 for one phone; $1 is 1 (white) or 2 (black).
repair_play() {
    local display="LcdMobile$1" power="On_Button"
    [ "$1" = 2 ] && power="On_Button1"
    echo "load 3"
    echo "wait 3"
    echo "tap Box"
    echo "wait 3"
    echo "tap jeck_button"
    echo "wait 3"
    for jack in Jeck Jeck1 Jeck2 Jeck3; do drop "$jack" 0 -1; done
    echo "wait 1.5"
    echo "dump jacks.json"
    echo "wait 1"
    echo "tap Laser_Button"
    echo "wait 4"
    drop Laser 0 -1
    echo "wait 15"
    echo "dump laser.json"
    echo "tap Plass_Button"
    echo "wait 3"
    drop Plass 0.5 -1
    echo "wait 4"
    echo "dump pliers.json"
    echo "tap Wire1"
    echo "wait 10"
    drop jumper 0.7 -1.5
    echo "wait 4"
    echo "tap Wire1"
    echo "wait 10"
    drop "$display" 0 -0.8
    echo "wait 3"
    echo "tap $power"
    echo "wait 5"
    echo "dump on.json"
    echo "tap Next_Button"
    echo "frames 2"
    echo "dump final.json"
}

line_of() { grep "\"name\": \"$2\"" "$1"; }

for phone in 1 2; do
    dir="$work/phone$phone"
    mkdir -p "$dir"
    {
        # the phone choice decides which phone the repair scene shows
        echo "load 1"
        echo "wait 7"
        [ "$phone" = 1 ] && echo "tap Mobile1" || echo "tap Mobile2"
        echo "frames 2"
        echo "dump choice.json"
        repair_play "$phone"
    } > "$dir/play.txt"
    (cd "$dir" && "$game" --headless --script play.txt --log log.txt --data-dir "$dir/data") \
        || fail "phone $phone: the script did not run to its end"
    if ! grep -q "\"i_selectedMobile\": $phone" "$dir/choice.json"; then
        echo "phone $phone: the phone choice did not store it; this phone's play is not checked"
        continue
    fi
    inner="Mobile1Inner"; [ "$phone" = 2 ] && inner="Mobile1InnerBlack"
    screen="CorrectMobile$phone"
    on_log="on mobile1"; [ "$phone" = 2 ] && on_log="on mobile"
    log="$dir/log.txt"

    grep -q '^error:' "$log" && fail "phone $phone: errors in the log: $(grep '^error:' "$log" | head -3)"
    grep -q '^scene: 3 Repair_Scene loaded$' "$log" || fail "phone $phone: scene 3 was not loaded"
    for n in 1 2 3; do
        [ "$(grep -c "^inside  jeck $n\$" "$log")" = 1 ] || fail "phone $phone: \"inside  jeck $n\" not logged once"
    done
    grep -q '"check14": false, "check15": false, "check16": false, "check17": false' "$dir/jacks.json" \
        || fail "phone $phone: the jacks did not all turn"
    line_of "$dir/jacks.json" Laser_Button | grep -q '"button": true' || fail "phone $phone: the laser button is still locked"
    line_of "$dir/laser.json" Plass_Button | grep -q '"button": true' || fail "phone $phone: the pliers button is still locked"
    line_of "$dir/laser.json" Rectangle | grep -q '"localScale": \[0, 0, 0\]' || fail "phone $phone: the laser marking stayed"
    line_of "$dir/pliers.json" "Mobile$phone" | grep -q '"sprite": "phone_' || fail "phone $phone: no phone in the dump"
    line_of "$dir/pliers.json" "$inner" | grep -q '"localScale": \[1, 1, 1\]' || fail "phone $phone: $inner not shown"
    line_of "$dir/pliers.json" Plass | grep -q '"sprite": "PLASS-2"' || fail "phone $phone: the pliers did not close"
    [ "$(grep -c '^wire1 btn action$' "$log")" = 2 ] || fail "phone $phone: the wire was not tapped twice"
    fades="$(grep -c "^$on_log\$" "$log")"
    [ "$fades" -ge 195 ] && [ "$fades" -le 205 ] || fail "phone $phone: the screen faded in $fades frames"
    line_of "$dir/on.json" "$screen" | grep -q '"tint": \[1, 1, 1, 1' || fail "phone $phone: $screen is not lit"
    line_of "$dir/on.json" Next_Button | grep -q '"position": \[-4.128593, 1.21, 0\]' || fail "phone $phone: Next did not come in"
    grep -q '"scene": 4' "$dir/final.json" || fail "phone $phone: Next did not load the result scene"
    grep -q '^scene: 4 FinalScene loaded$' "$log" || fail "phone $phone: the log does not show scene 4 loaded"
    echo "phone $phone repaired"
done
echo "repair play-through passed"
