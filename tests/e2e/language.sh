#!/usr/bin/env bash
# The headless runner in the language the locale, the setting or --lang chooses: the dump says which, the log
# names it, and a settings file written on the first run explains itself in it.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
unset LC_ALL LC_MESSAGES LANGUAGE
printf 'frames 2\ndump dump.json\n' >"$work/dump.txt"
# locale variables | setting | option | the language wanted
cases=(
    "LANG=de_DE.UTF-8||-|de"
    "LANG=de_DE.UTF-8 LC_MESSAGES=fr_FR.UTF-8||-|fr"
    "LANG=de_DE.UTF-8 LC_MESSAGES=fr_FR.UTF-8 LC_ALL=ar_EG.UTF-8||-|ar"
    "LANG=pt_BR.UTF-8||-|pt_BR"
    "LANG=C.UTF-8||-|"
    "LANG=sv_SE.UTF-8||-|"
    "LANG=de_DE.UTF-8|zh_CN|-|zh_CN"
    "LANG=de_DE.UTF-8|zh_CN|ru|ru"
)
for c in "${cases[@]}"; do
    IFS='|' read -r vars setting option want <<<"$c"
    rm -rf "$work/run" && mkdir -p "$work/run/config/phonefixer"
    [ -n "$setting" ] && printf 'language = %s\n' "$setting" >"$work/run/config/phonefixer/settings.txt"
    args=()
    [ "$option" != "-" ] && args=(--lang "$option")
    (cd "$work/run" && env $vars XDG_CONFIG_HOME="$work/run/config" XDG_CACHE_HOME="$work/cache" \
        "$game" --headless --script "$work/dump.txt" --log log.txt --data-dir data "${args[@]}") ||
        fail "$c: the run failed"
    grep -q "^  \"language\": \"$want\",$" "$work/run/dump.json" || fail "$c: the dump says $(grep '"language"' "$work/run/dump.json")"
    if [ -n "$want" ]; then
        grep -q "^language: $want, [0-9]* texts$" "$work/run/log.txt" || fail "$c: the log does not name $want"
    fi
done
# A first run in German writes the settings file's comments in German.
rm -rf "$work/run" && mkdir -p "$work/run"
(cd "$work/run" && env LANG=de_DE.UTF-8 XDG_CONFIG_HOME="$work/run/config" XDG_CACHE_HOME="$work/cache" \
    "$game" --headless --script "$work/dump.txt" --data-dir data) || fail "the German first run failed"
grep -q '^# Alles stumm schalten: on oder off.$' "$work/run/config/phonefixer/settings.txt" ||
    fail "the settings file is not explained in German"
echo "language test passed"
