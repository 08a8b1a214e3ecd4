#!/usr/bin/env bash
# The grown-ups' check in the headless runner, wherever the window shows it (a
# store button, the tap mode switch, a kiosk's quit button): a grown-up played
# only from the dump's "gate" (the lock's point, then the keys of "answer")
# passes on the first try in ten seconds of game time, and --seed replays the
# same sums; a card left untouched closes by itself after 20 s.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"

run() {  # run NAME SCRIPT OPTIONS...
    local name="$1" script="$2"; shift 2
    play "$script" "$name.log" "$@" || fail "$name: the script did not run to its end"
}

# Reads a dump's gate and adds the grown-up's next moves to a script: the hold, or the keys of the answer.
grown_up() {  # grown_up DUMP SCRIPT
    python3 - "$1" "$2" <<'PY' || exit 1
import json, sys
gate = json.load(open(sys.argv[1]))["gate"]
if gate is None: sys.exit("no check in " + sys.argv[1])
with open(sys.argv[2], "a") as out:
    if gate["phase"] == "hold":
        x, y = gate["lock"]
        out.write(f"frames 60\npress {x} {y}\nwait 2\nrelease\nframes 1\n")
    else:
        keys = {k["label"]: k["position"] for k in gate["keys"]}
        for label in gate["answer"]:
            x, y = keys[label]
            out.write(f"frames 28\ntap {x} {y}\n")
        out.write("frames 2\n")
PY
}

check_case() {  # check_case NAME "HOW TO OPEN" UNLOCKS "LOG LINE" OPTIONS...
    local name="$1" open="$2" unlocks="$3" line="$4"; shift 4
    printf 'wait 5\n%s\nframes 1\ndump %s.open.json\n' "$open" "$name" > "$work/$name.txt"
    run "$name" "$name.txt" "$@"
    python3 -c "import json,sys; g=json.load(open(sys.argv[1]))['gate']; sys.exit(0 if g and g['unlocks']==sys.argv[2] and g['phase']=='hold' else 'gate: %s' % g)" \
        "$work/$name.open.json" "$unlocks" || fail "$name: the check did not show for $unlocks"
    start=$(wc -l < "$work/$name.txt")
    grown_up "$work/$name.open.json" "$work/$name.txt"
    echo "dump $name.answer.json" >> "$work/$name.txt"
    run "$name" "$name.txt" "$@"
    grown_up "$work/$name.answer.json" "$work/$name.txt"
    echo "dump $name.done.json" >> "$work/$name.txt"
    run "$name" "$name.txt" "$@"
    grep -q '"gate": null' "$work/$name.done.json" || fail "$name: the check is still up after the answer"
    grep -qF -- "$line" "$work/$name.log" || fail "$name: no \"$line\" in the log"
    frames=$(tail -n +"$((start + 1))" "$work/$name.txt" | awk '$1 == "frames" {n += $2} $1 == "wait" {n += $2 * 60} $1 == "tap" {n += 2} END {print n}')
    [ "$frames" -le 600 ] || fail "$name: the grown-up took $frames frames, more than ten seconds"
}

check_case store "tap Rateus_Button" store "link: https://"
check_case tap_mode "tap -5.85 3.15" tap_mode "headless: a grown-up turned tap mode on"
check_case quit "tap 5.95 3.15" quit "headless: a grown-up closed the kiosk" --kiosk

# The seed picks the sums: the same seed the same question, another seed another.
printf 'wait 5\ntap Rateus_Button\nframes 1\npress 0 -0.35\nwait 2\nrelease\nframes 1\ndump q.json\n' > "$work/seed.txt"
question() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['gate']['question'])" "$work/q.json"; }
run seed seed.txt --seed 7; a="$(question)"
run seed seed.txt --seed 7; b="$(question)"
run seed seed.txt --seed 8; c="$(question)"
[ "$a" = "$b" ] || fail "the same seed asked \"$a\" and \"$b\""
[ "$a" != "$c" ] || fail "seeds 7 and 8 asked the same \"$a\""
out="$("$game" --headless --script "$work/seed.txt" --seed -3 2>&1)"; code=$?
[ "$code" -eq 2 ] || fail "a bad seed gave exit code $code"
echo "$out" | grep -q -- '--seed must be a whole number' || fail "unclear seed message: $out"
# A card a child opened and left closes by itself after 20 s, as if its cross was tapped, and the menu goes on.
printf 'wait 5\ntap Rateus_Button\nwait 19.9\ndump left.up.json\nwait 0.2\ndump left.gone.json\n' > "$work/left.txt"
run left left.txt
python3 -c "import json,sys; g=json.load(open(sys.argv[1]))['gate']; sys.exit(0 if g and g['phase']=='hold' else 'gate: %s' % g)" \
    "$work/left.up.json" || fail "left: the card closed before 20 s"
grep -q '"gate": null' "$work/left.gone.json" || fail "left: the card is still up after 20 s untouched"
grep -qx "headless: the grown-ups' card closed, untouched for 20 s" "$work/left.log" || fail "left: no line in the log"
grep -qx 'link: the grown-up gate closed, nothing opened' "$work/left.log" || fail "left: the store link did not hear the card close"
echo "the grown-ups' check passed headless"
