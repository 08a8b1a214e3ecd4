#!/usr/bin/env bash
# Every catalog in po/ translates every text the code and the menu entry give to gettext: the texts are gathered
# afresh as scripts/update-po gathers them, and each one missing, empty or fuzzy in a catalog is named.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
set -e
cp -r "$root/po" "$work/po"
(cd "$root" && PF_POT="$work/phonefixer.pot" bash scripts/update-po --pot-only) >/dev/null
count=$(ls "$work"/po/*.po | wc -l)
[ "$count" -ge 11 ] || { echo "catalogs: only $count catalogs in po/, want English and ten more" >&2; exit 1; }
failed=0
listed=$(tr -s ' \n' '\n' <"$root/po/LINGUAS" | sort)
present=$(cd "$root/po" && ls *.po | sed 's/\.po$//' | sort)
[ "$listed" = "$present" ] || { echo "catalogs: po/LINGUAS does not list the catalogs in po/ (scripts/update-po writes it)"; failed=1; }
for po in "$work"/po/*.po; do
    lang=$(basename "$po" .po)
    msgmerge --quiet --no-fuzzy-matching --no-wrap "$po" "$work/phonefixer.pot" -o "$work/$lang.merged"
    missing=$( { msgattrib --untranslated --no-obsolete --no-wrap "$work/$lang.merged";
                 msgattrib --only-fuzzy --no-obsolete --no-wrap "$work/$lang.merged"; } |
               grep '^msgid "..*"' | sed 's/^msgid //' || true)
    if [ -n "$missing" ]; then
        failed=1
        while IFS= read -r id; do echo "catalogs: po/$lang.po does not translate $id"; done <<<"$missing"
    fi
done
[ "$failed" -eq 0 ] && echo "catalogs: $count catalogs translate all $(($(grep -c '^msgid' "$work/phonefixer.pot") - 1)) texts"
exit "$failed"
