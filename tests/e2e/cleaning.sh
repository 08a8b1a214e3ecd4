#!/usr/bin/env bash
# End to end in the headless runner: the cleaning scene played from the tool box
# to Next with each tool rubbed over its target; checks the log lines, the dumps
# and the screenshots.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"

cat > "$work/play.txt" <<'SCRIPT'
load 2
wait 3
screenshot start.png
tap Box
wait 3
tap Cleaner_Button
wait 3
# The spray: 400 frames on the phone, in two presses.
press Cleaner
frames 1
move -0.5 -0.2
frames 150
release
frames 1
press Cleaner
frames 1
move -0.3 0.2
frames 250
release
frames 120
dump cleaner.json
tap Towel_Button
wait 3
press Towel
frames 1
move -0.5 -0.2
frames 90
screenshot midwipe.png
frames 92
release
frames 60
dump towel.json
tap Dryer_Button
wait 3
press Dryer
frames 1
move -3.5 -1
frames 700
release
wait 2
dump done.json
screenshot end.png
tap Next_Button
frames 2
dump next.json
SCRIPT
play play.txt log.txt || fail "the script did not run to its end"

lines() { grep -cx -- "$1" "$work/log.txt"; }
! grep -q '^error:' "$work/log.txt" || fail "errors in the log: $(grep '^error:' "$work/log.txt" | head -3)"
grep -qx 'scene: 2 Cleaning_Scene loaded' "$work/log.txt" || fail "scene 2 was not loaded"
[ "$(lines showerruning)" -eq $((399 + 699)) ] || fail "showerruning $(lines showerruning) times, not 399 + 699"
for spot in 1 2 3 4 5; do
    [ "$(lines "$spot")" -eq 181 ] || fail "spot $spot was wiped $(lines "$spot") times, not 181"
done
[ "$(lines false)" -eq 1 ] || fail "the towel finished $(lines false) times"
grep -qx 'scene: 3 Repair_Scene loaded' "$work/log.txt" || fail "Next did not load the repair scene"

python3 - "$work" <<'PY' || exit 1
import json, sys
work = sys.argv[1]
def objects(name):
    with open(f"{work}/{name}.json") as f:
        return {o["name"]: o for o in json.load(f)["objects"]}
def check(ok, what):
    if not ok:
        print("FAIL:", what)
        sys.exit(1)
def near(a, b):
    return all(abs(x - y) < 1e-3 for x, y in zip(a, b))

c = objects("cleaner")
check("Drag" not in c["Cleaner"]["components"], "the cleaner kept its Drag")
check(near(c["Cleaner"]["position"], [6.999846, -2.537686, 0]), "the cleaner was not sent away")
check([c[b]["button"] for b in ("Cleaner_Button", "Towel_Button", "Dryer_Button")] == [False, True, False],
      "after the spray only the towel's button works")
t = objects("towel")
check(all(t[f"Spot{i}"]["tint"][3] == 0 for i in range(1, 6)), "spots left after the towel")
check(all(t[n]["tint"][3] == 1 for n in ["WaterDrops"] + [f"WaterDrops{i}" for i in range(1, 7)]),
      "the drops do not show after the towel")
check([t[b]["button"] for b in ("Cleaner_Button", "Towel_Button", "Dryer_Button")] == [False, False, True],
      "after the towel only the dryer's button works")
d = objects("done")
check(all(d[n]["tint"][3] == 0 for n in ["WaterDrops"] + [f"WaterDrops{i}" for i in range(1, 7)]),
      "drops left after the dryer")
check(near(d["Next_Button"]["position"], [-4.128593, 1.21, 0]), "Next did not come in")
check("scaleAim" in d["Next_Button"]["components"], "Next does not pulse")
check(all("Drag" not in d[n]["components"] for n in ("Cleaner", "Towel", "Dryer")), "a tool kept its Drag")
check(d["Mobile1"]["localScale"] == [1, 1, 1] and d["Mobile2"]["localScale"] == [0, 0, 0], "the wrong phone shows")
with open(f"{work}/next.json") as f:
    check(json.load(f)["scene"] == 3, "the last dump is not the repair scene")
PY
for shot in start midwipe end; do
    head -c 8 "$work/data/$shot.png" 2>/dev/null | od -An -tx1 | grep -q '89 50 4e 47' \
        || head -c 8 "$work/$shot.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "$shot.png is not a PNG"
done
echo "cleaning play-through passed"
