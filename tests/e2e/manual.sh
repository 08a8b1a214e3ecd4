#!/usr/bin/env bash
# The manual (man 6 phonefixer) says what a parent needs: every option of --help, every key of the settings
# file the game writes, the keys and the gamepad, how the grown-ups' check is passed, how a kiosk is left and
# where the log is. Read from the page's source with its markup taken out, so it needs no man installed.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
page="$2"

# The words as a reader sees them, with no requests, fonts, escapes or quotes, compared without spaces (the
# alternating-font requests put them between a word and its comma).
sed -e 's/^\.[A-Za-z][A-Za-z]* *//' -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/"//g' "$page" | tr -d ' \n' > "$work/words"
has() { grep -qF -- "${1// /}" "$work/words" || fail "the manual does not say \"$1\""; }

while IFS= read -r words; do
    [ -n "$words" ] && has "$words"
done <<'WORDS'
--switch
scan_seconds
Tab
Up, Down, Left, Right
Space, Enter
Gamepad
shoulder buttons
Hold the padlock for two seconds
Type the sum shown
takes back the last digit
a card nobody touches for 20 seconds closes
To leave, tap the small cross at the top right corner
pass the grown-ups' check
phonefixer.log
LANGUAGE
WORDS

# Every option --help lists, and every key of the settings file the game writes.
"$game" --help | grep -oE '^  --[a-z-]+(, --[a-z-]+)?' | tr ',' '\n' | tr -d ' ' | sort -u > "$work/options"
[ "$(wc -l < "$work/options")" -gt 20 ] || fail "--help lists too few options: $(cat "$work/options")"
while read -r option; do has "$option"; done < "$work/options"
printf 'frames 1\n' > "$work/one.txt"
"$game" --headless --script "$work/one.txt" --settings "$work/settings.txt" --data-dir "$work/data" >/dev/null ||
    fail "the game did not write its settings file"
grep -oE '^[a-z_]+ =' "$work/settings.txt" | tr -d ' =' > "$work/keys"
[ "$(wc -l < "$work/keys")" -gt 10 ] || fail "the settings file has too few keys"
while read -r key; do has "$key"; done < "$work/keys"
echo "manual test passed"
