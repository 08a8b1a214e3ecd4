#!/usr/bin/env bash
# The Debian package: CPack builds it with its debug symbols beside it, lintian
# finds nothing to fix, it is unpacked into a temporary root, its translated menu
# entry and metainfo validate, and the installed binary, started from another
# folder, finds its installed assets and plays a short script headless.
source "$(dirname "${BASH_SOURCE[0]}")/start.sh" "$@"
build="$1"

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.txt" 2>&1) || { cat "$work/cpack.txt"; fail "cpack"; }
deb="$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)"
[ -n "$deb" ] || fail "no .deb was made"
dpkg-deb -f "$deb" Package Depends
ls "$work"/pkg/phonefixer-dbgsym_*.ddeb >/dev/null 2>&1 || fail "no debug symbols package beside it"
# lintian is installed when it can be; without it (no network, no sudo) the rest still runs.
(source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/setup.sh" && pf_install lintian) >/dev/null 2>&1 || true
if command -v lintian >/dev/null; then
    lintian --fail-on error,warning --pedantic --display-info "$deb" >"$work/lintian.txt" 2>&1 ||
        { cat "$work/lintian.txt"; fail "lintian"; }
    cat "$work/lintian.txt"
    # Built with Debian's hardening flags (cmake/hardening.cmake): not even a pedantic note about them.
    if grep -q 'hardening-' "$work/lintian.txt"; then fail "lintian notes the hardening"; fi
else
    echo "lintian is not installed: the package is not checked by it"
fi
dpkg-deb -x "$deb" "$work/root" || fail "the package does not unpack"
root="$work/root"
for f in usr/games/phonefixer usr/share/man/man6/phonefixer.6.gz usr/share/doc/phonefixer/changelog.gz usr/share/locale/de/LC_MESSAGES/phonefixer.mo usr/share/phonefixer/assets/scenes usr/share/doc/phonefixer/copyright \
         usr/share/applications/com.phonefixer.kids.desktop usr/share/metainfo/com.phonefixer.kids.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/com.phonefixer.kids.svg \
         usr/share/icons/hicolor/48x48/apps/com.phonefixer.kids.png \
         usr/share/icons/hicolor/256x256/apps/com.phonefixer.kids.png; do
    [ -e "$root/$f" ] || fail "the package has no $f"
done
grep -qx 'Categories=Game;KidsGame;' "$root/usr/share/applications/com.phonefixer.kids.desktop" || fail "menu categories"
grep -q '^Comment\[de\]=' "$root/usr/share/applications/com.phonefixer.kids.desktop" || fail "no German menu entry"
grep -q 'xml:lang="ar"' "$root/usr/share/metainfo/com.phonefixer.kids.metainfo.xml" || fail "no Arabic metainfo"
[ "$(grep -c '<caption xml:lang="de">' "$root/usr/share/metainfo/com.phonefixer.kids.metainfo.xml")" = 5 ] ||
    fail "the metainfo's five screenshot captions are not in German"
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root/usr/share/applications/com.phonefixer.kids.desktop" || fail "the menu entry"
fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/com.phonefixer.kids.metainfo.xml" || fail "the metainfo"
else
    echo "appstreamcli is not installed: the metainfo is not validated"
fi

mkdir -p "$work/elsewhere"
# The installed game reads the installed assets: a broken installed menu is named in its message.
menu="$root/usr/share/phonefixer/assets/scenes/main_menu.json"
cp "$menu" "$work/menu.json" && printf '{' >"$menu"
printf 'frames 2\n' >"$work/two.txt"
(cd "$work/elsewhere" && env -u PHONEFIXER_ASSETS XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    "$root/usr/games/phonefixer" --headless --script "$work/two.txt" --data-dir "$work/data") >"$work/broken.txt" 2>&1
grep -qF "$menu" "$work/broken.txt" || { cat "$work/broken.txt"; fail "the installed game did not read its installed assets"; }
cp "$work/menu.json" "$menu"
printf 'frames 30\nwait 5\ntap Play_Button\nframes 2\nscreenshot %s\n' "$work/choice.png" >"$work/script.txt"
(cd "$work/elsewhere" && env -u PHONEFIXER_ASSETS XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache" \
    "$root/usr/games/phonefixer" --headless --script "$work/script.txt" --log "$work/log.txt" --data-dir "$work/data") \
    || { cat "$work/log.txt"; fail "the installed game did not run its script"; }
grep -q '^scene: 1 ' "$work/log.txt" || { cat "$work/log.txt"; fail "the installed game did not reach the phone choice"; }
if grep -q '^error:' "$work/log.txt"; then cat "$work/log.txt"; fail "errors in the log"; fi
head -c 8 "$work/choice.png" | od -An -tx1 | grep -q "89 50 4e 47" || fail "no screenshot from the installed art"
for shot in menu choice cleaning repair result; do
    head -c 8 "$build/screenshots/$shot.png" 2>/dev/null | od -An -tx1 | grep -q "89 50 4e 47" ||
        fail "the build took no $shot.png for the metainfo"
    grep -q "/$shot.png</image>" "$root/usr/share/metainfo/com.phonefixer.kids.metainfo.xml" || fail "the metainfo does not show $shot.png"
done
"$root/usr/games/phonefixer" --version
echo "package test passed"
