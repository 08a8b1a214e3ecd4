#!/usr/bin/env bash
# End to end in the headless runner: the menu, the phone choice, the result
# screen (loaded directly), a capture and Home, with the exact log lines and a
# real screenshot; then with adverts on, a house card at the second visit to the
# phone choice that closes with its button.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
own_home
unset XDG_PICTURES_DIR

cat > "$work/play.txt" <<'SCRIPT'
wait 5
tap Play_Button
wait 7
tap Mobile2
wait 3
load 4
frames 30
tap Camera_Button
frames 40
dump final.json
tap Home_Button
frames 2
SCRIPT
play play.txt log.txt || fail "the script did not run to its end"
expected="scene: 0 Main_Menu loaded
scene: 1 Selection_Scene loaded
scene: 4 FinalScene loaded
hello
Inside the capture screen
Application Data-->$work/data
capture: saved $work/data/screenshot.png
btn visible
scene: 0 Main_Menu loaded"
[ "$(cat "$work/log.txt")" = "$expected" ] || fail "the log is not as expected:
$(cat "$work/log.txt")"
grep -q '"i_selectedMobile": 2' "$work/final.json" || fail "the choice of the black phone was not kept"
grep -q '"name": "Home_Button", "active": true' "$work/final.json" || fail "the buttons did not come back"
head -c 8 "$work/data/screenshot.png" | od -An -tx1 | grep -q '89 50 4e 47' || fail "screenshot.png is not a PNG"
[ "$(stat -c %s "$work/data/screenshot.png")" -gt 100000 ] || fail "screenshot.png is too small to be the result screen"
[ ! -e "$HOME/Pictures" ] || fail "the headless runner copied a picture without being asked"

play play.txt log2.txt --pictures "$work/pics" || fail "the script with --pictures did not run"
[ "$(ls "$work/pics" | grep -c '^Phone Fixer 20.*\.png$')" -eq 1 ] || fail "no dated copy in the pictures folder: $(ls "$work/pics")"

# Play is tapped as soon as it shows, before the first interstitial has loaded (2 s after launch).
cat > "$work/adverts.txt" <<'SCRIPT'
wait 1.9
tap Play_Button
wait 5
tap Back_Button
wait 4
tap Play_Button
frames 2
dump card.json
tap Back_Button
wait 2.5
tap AdvertClose
frames 2
dump closed.json
SCRIPT
play adverts.txt ads.txt --adverts on || fail "the advert script did not run to its end"
expected="advert: set up, an interstitial is loading
scene: 0 Main_Menu loaded
scene: 1 Selection_Scene loaded
advert: show interstitial: nothing loaded or ready
advert: load interstitial: loading
scene: 0 Main_Menu loaded
scene: 1 Selection_Scene loaded
advert: show interstitial: interstitial card shown
advert: card closed"
[ "$(cat "$work/ads.txt")" = "$expected" ] || fail "the advert log is not as expected:
$(cat "$work/ads.txt")"
grep -q '"name": "AdvertCard"' "$work/card.json" || fail "no card at the second visit"
grep -q '"scene": 1' "$work/closed.json" || fail "a tap on the card reached the Back button"
grep -q '"name": "AdvertCard"' "$work/closed.json" && fail "the card did not close"
echo "choice and result play-through passed"
