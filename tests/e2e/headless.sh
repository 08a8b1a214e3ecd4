#!/usr/bin/env bash
# End to end in the headless runner: the menu plays, Play opens the phone
# choice, the log, the dump and a screenshot are written; bad input gets one
# clear message and a non-zero exit.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"

cat > "$work/play.txt" <<'SCRIPT'
frames 30
wait 5
dump menu.json
tap Play_Button
frames 2
dump choice.json
screenshot choice.png
SCRIPT
"$game" --version | grep -qx 'Phone Fixer [0-9]*\.[0-9]*\.[0-9]*' || fail "--version does not print the name and version"
HOME="$work/home" XDG_DATA_HOME= "$game" --version | grep -qxF "The window's log: $work/home/.local/share/Phone Fixer/phonefixer.log (and phonefixer.log.1 before it; the data_dir setting moves them)" \
    || fail "--version does not say where the log is"
"$game" --version --data-dir "$work/elsewhere" | grep -qF "log: $work/elsewhere/phonefixer.log" || fail "--version does not follow --data-dir"
play play.txt log.txt || fail "the script did not run to its end"
grep -q '"scene": 0' "$work/menu.json" || fail "the menu dump is not scene 0"
grep -q '"ScaleBtnEffect"' "$work/menu.json" || fail "the menu buttons do not pulse after 5 s"
grep -q '"scene": 1' "$work/choice.json" || fail "Play did not load scene 1"
grep -q '^scene: 1 Selection_Scene loaded$' "$work/log.txt" || fail "the log does not show scene 1 loaded"
head -c 8 "$work/choice.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "the screenshot is not a PNG"

printf 'frames 1\nfly away\n' > "$work/bad.txt"
out="$("$game" --headless --script "$work/bad.txt" 2>&1)" && fail "a bad script exited 0"
echo "$out" | grep -q 'bad.txt:2: unknown command "fly"' || fail "no line number in: $out"

out="$("$game" --headless --script "$work/play.txt" --shot-size 12x 2>&1)"; code=$?
[ "$code" -eq 2 ] || fail "a bad option gave exit code $code"
echo "$out" | grep -q -- '--shot-size must be WIDTHxHEIGHT' || fail "unclear option message: $out"

mkdir -p "$work/assets"
cp -r "$root/assets/art" "$root/assets/scenes" "$work/assets/"
sed -i 's/"Main_Menu"}]}/"Main_Menu", "speed": 3}]}/' "$work/assets/scenes/main_menu.json"
out="$(PHONEFIXER_ASSETS="$work/assets" "$game" --headless --script "$work/play.txt" 2>&1)" && fail "a broken scene exited 0"
echo "$out" | grep -q 'main_menu.json: object "Main_Menu", field "components\[0\] (Main_Menu).speed": unknown setting' \
    || fail "unclear scene message: $out"
[ "$(echo "$out" | wc -l)" -eq 1 ] || fail "more than one line for a broken scene: $out"
echo "headless play-through passed"
