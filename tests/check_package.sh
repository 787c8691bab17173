#!/bin/bash
# The Debian packages (the game, and its tools) and what they install: the desktop entry,
# the AppStream metadata and the manual pages validated, the .debs built twice to the
# same bytes and checked with lintian, unpacked into a scratch root, and the game started
# from there under Xvfb up to its title screen.
#
# usage: tests/check_package.sh [BUILD_DIR]   (build/ unless given; configured and built)
# Needs cpack, lintian, desktop-file-validate, appstreamcli, man, dpkg, Xvfb, xdotool and
# ImageMagick (scripts/test.sh installs them).
set -u
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd) || exit 1
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

scratch=$(mktemp -d /tmp/delvaro-package-XXXXXX)
xvfb_pid=""
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT

# ---- the packages -----------------------------------------------------------------
arch=$(dpkg --print-architecture)
deb="$build/delvaro_${version}_${arch}.deb"
tools="$build/delvaro-tools_${version}_${arch}.deb"
rm -f "$deb" "$tools"
if (cd "$build" && cpack -G DEB >"$scratch/cpack.log" 2>&1) && [ -f "$deb" ] && [ -f "$tools" ]; then
    pass "cpack -G DEB made $(basename "$deb") and $(basename "$tools")"
else
    cat "$scratch/cpack.log"
    fail "cpack -G DEB made no $(basename "$deb") and $(basename "$tools")"
    exit 1
fi

# Made again, the packages are the same bytes: every time in them is SOURCE_DATE_EPOCH.
mkdir -p "$scratch/first"
cp "$deb" "$tools" "$scratch/first/"
sleep 1
if (cd "$build" && cpack -G DEB >"$scratch/cpack2.log" 2>&1) &&
    cmp -s "$deb" "$scratch/first/$(basename "$deb")" &&
    cmp -s "$tools" "$scratch/first/$(basename "$tools")"; then
    pass "cpack -G DEB made the same bytes twice"
else
    fail "two runs of cpack -G DEB made different packages"
fi
for package in "$deb" "$tools"; do
    times=$(dpkg-deb -c "$package" | awk '{print $4 " " $5}' | sort -u | wc -l)
    [ "$times" -eq 1 ] || fail "the files in $(basename "$package") carry $times different times"
done

for package in "$deb" "$tools"; do
    echo "--- lintian $(basename "$package")"
    lintian "$package" 2>&1 | grep -v '^running with root privileges' | tee "$scratch/lintian.log"
    echo "---"
    if grep -q '^[EW]:' "$scratch/lintian.log"; then
        fail "lintian reports errors or warnings on $(basename "$package")"
    else
        pass "lintian reports no errors or warnings on $(basename "$package")"
    fi
done

fields=$(dpkg-deb -f "$deb" Package Section Depends)
grep -q '^Section: games$' <<<"$fields" || fail "the game package's section: $fields"
grep -q '^Depends:.*fonts-dejavu-core' <<<"$fields" || fail "no font package in Depends: $fields"
grep -q '^Depends:.*libsdl2-2.0-0' <<<"$fields" || fail "no SDL2 in Depends: $fields"
fields=$(dpkg-deb -f "$tools" Package Section Depends)
grep -q '^Section: utils$' <<<"$fields" || fail "the tools package's section: $fields"
grep -q '^Depends:.*libpng16' <<<"$fields" || fail "no libpng in the tools' Depends: $fields"

# ---- unpacked into a scratch root ----------------------------------------------------
dest="$scratch/root"
dpkg -x "$deb" "$dest" || { fail "dpkg -x"; exit 1; }
dpkg -x "$tools" "$dest" || { fail "dpkg -x tools"; exit 1; }
game_files=$(dpkg-deb -c "$deb")
tools_files=$(dpkg-deb -c "$tools")
for f in usr/games/delvaro \
    usr/share/applications/delvaro.desktop usr/share/metainfo/org.delvaro.Delvaro.metainfo.xml \
    usr/share/man/man6/delvaro.6.gz usr/share/doc/delvaro/copyright \
    usr/share/doc/delvaro/changelog.gz; do
    grep -q " ./$f\$" <<<"$game_files" || fail "the game package holds no /$f"
done
for f in usr/bin/delvaro-map usr/bin/delvaro-sim usr/bin/delvaro-solve \
    usr/share/man/man1/delvaro-map.1.gz usr/share/man/man1/delvaro-sim.1.gz \
    usr/share/man/man1/delvaro-solve.1.gz usr/share/doc/delvaro-tools/copyright \
    usr/share/doc/delvaro-tools/changelog.gz; do
    grep -q " ./$f\$" <<<"$tools_files" || fail "the tools package holds no /$f"
done
# The programs are built hardened: relocations read-only and bound at start, and checked
# copies and formats.
before=$failures
for f in usr/games/delvaro usr/bin/delvaro-map usr/bin/delvaro-sim usr/bin/delvaro-solve; do
    readelf -d "$dest/$f" | grep -q 'BIND_NOW' || fail "/$f is not linked with -z now"
    readelf -lW "$dest/$f" | grep -q 'GNU_RELRO' || fail "/$f has no read-only relocations"
    readelf -sW --dyn-syms "$dest/$f" | grep -q '__[a-z]*_chk@' ||
        fail "/$f calls no checked (fortified) function"
done
[ "$failures" -eq "$before" ] &&
    pass "the four programs are linked with -z relro -z now and call checked functions"
for size in 16 32 48 64 128 256; do
    icon="$dest/usr/share/icons/hicolor/${size}x${size}/apps/delvaro.png"
    got=$(identify -format '%wx%h' "$icon" 2>/dev/null)
    [ "$got" = "${size}x${size}" ] || fail "icon $icon: '$got', not ${size}x${size}"
done

echo "--- desktop-file-validate"
out=$(desktop-file-validate "$dest/usr/share/applications/delvaro.desktop" 2>&1)
rc=$?
[ -n "$out" ] && echo "$out"
[ "$rc" -eq 0 ] && [ -z "$out" ] && pass "desktop-file-validate: nothing to say" ||
    fail "desktop-file-validate: status $rc"
grep -qx 'StartupWMClass=Delvaro' "$dest/usr/share/applications/delvaro.desktop" ||
    fail "the desktop entry names no StartupWMClass=Delvaro"

echo "--- appstreamcli validate --no-net"
metainfo="$dest/usr/share/metainfo/org.delvaro.Delvaro.metainfo.xml"
appstreamcli validate --no-net "$metainfo" 2>&1
rc=${PIPESTATUS[0]}
[ "$rc" -eq 0 ] && pass "appstreamcli validate: status 0" || fail "appstreamcli validate: status $rc"
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the metainfo has no release $version"
grep -q '<release version="0.1.0"' "$metainfo" || fail "the metainfo has no release 0.1.0"
grep -q 'screenshots/level1.png' "$metainfo" || fail "the metainfo shows no gameplay screenshot"

zcat "$dest/usr/share/doc/delvaro/changelog.gz" | head -n 1 | grep -q "^delvaro ($version) " ||
    fail "the changelog does not open with version $version"
zcat "$dest/usr/share/doc/delvaro/changelog.gz" | grep -q "delvaro-solve" ||
    fail "the changelog does not mention delvaro-solve"

echo "--- man --warnings -l"
for page in "$dest"/usr/share/man/man*/*.gz; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
    if [ -z "$warnings" ] && zcat "$page" | grep -q "^\.TH .*\"Delvaro $version\""; then
        pass "$(basename "$page"): no warnings, version $version"
    else
        fail "$(basename "$page"): ${warnings:-not marked Delvaro $version}"
    fi
done

# The installed programs run from the scratch root and know their version.
for program in usr/games/delvaro usr/bin/delvaro-map usr/bin/delvaro-sim usr/bin/delvaro-solve; do
    name=$(basename "$program")
    got=$("$dest/$program" --version 2>&1)
    [ "$got" = "$name $version" ] && pass "/$program --version: $got" ||
        fail "/$program --version: '$got'"
done

# ---- the installed game's title screen under Xvfb -------------------------------------
. "$root/tests/xvfb.sh"
start_xvfb 1024x768 "$scratch"
xvfb_pid=$started_pid
unset WAYLAND_DISPLAY SDL_VIDEODRIVER

(cd "$scratch" && exec "$dest/usr/games/delvaro") >"$scratch/game.log" 2>&1 &
game_pid=$!
window=""
for _ in $(seq 100); do
    window=$(xdotool search --class '^Delvaro$' 2>/dev/null | head -n 1)
    [ -n "$window" ] && break
    sleep 0.1
done
shot="$scratch/title.png"
# Pixels of exactly colour $1 in the rectangle w x h at (x, y) of the screenshot.
count() {
    convert "$shot" -crop "$4x$5+$2+$3" +repage -fill black +opaque "$1" \
        -fill white -opaque "$1" -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:
}
if [ -z "$window" ]; then
    cat "$scratch/game.log"
    fail "the installed game showed no window of class Delvaro"
else
    lives=0
    for _ in $(seq 50); do
        import -window root "$shot" 2>/dev/null
        lives=$(count white 8 5 60 13)
        [ "$lives" -ge 20 ] && break
        sleep 0.1
    done
    sleep 0.3
    import -window root "$shot" 2>/dev/null
    cp "$shot" "$build/package-title.png"
    picture=$(convert "$shot" -crop 400x300+312+153 +repage -fill white +opaque black \
        -colorspace gray -format '%[fx:int(mean*w*h+0.5)]' info:)
    help=$(count white 0 648 1024 120)
    if [ "$(count white 8 5 60 13)" -ge 20 ] && [ "$picture" -ge 2000 ] && [ "$help" -ge 1000 ]; then
        pass "the installed game shows its title screen (build/package-title.png)"
    else
        fail "no title screen: HUD $(count white 8 5 60 13), picture $picture, help $help pixels"
    fi
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) failed"
    exit 1
fi
echo "all package checks passed"
