#!/usr/bin/env bash
# The game as a user installs it: cmake --install into a DESTDIR and under a --prefix, what
# landed, the desktop entry, metainfo and manual page through the tools distributions run on
# them; then the Debian package through lintian, installed with dpkg, played, and purged
# again, leaving none of its files behind; and the source tarball holding every tracked file.
# Installing the package system-wide needs root, so that part runs as root only (CI is a
# throwaway machine); the trap purges the package on every way out.
set -euo pipefail
cd "$(dirname "$0")/.."
build=build/release
app_id=se.rymdduell.Rymdduell
version=$(sed -n 's/^project(rymdduell VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
head -1 packaging/changelog | grep -q "^rymdduell ($version)" ||
    { echo "packaging/changelog has no entry for $version at its top" >&2; exit 1; }

work=$(mktemp -d)
installed_by_us=""
cleanup() {
    if [ -n "$installed_by_us" ]; then
        dpkg --purge rymdduell >/dev/null 2>&1 || echo "could not purge rymdduell" >&2
    fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package tests: $*" >&2; exit 1; }

for tool in desktop-file-validate appstreamcli lintian; do
    command -v "$tool" >/dev/null || fail "$tool is missing: scripts/install-deps.sh installs it"
done

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null

# A PNG's width and height, from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'; }

echo "-- cmake --install into a DESTDIR, prefix /usr"
dest=$work/destdir
DESTDIR=$dest cmake --install $build --prefix /usr >/dev/null
(cd "$dest" && find . -type f | sort | sed 's|^\.|   |')
usr=$dest/usr
for f in bin/rymdduell share/applications/$app_id.desktop share/metainfo/$app_id.metainfo.xml \
    share/man/man6/rymdduell.6.gz share/rymdduell/screenshot.png share/doc/rymdduell/README.md \
    share/doc/rymdduell/copyright share/doc/rymdduell/docs/rules.md; do
    [ -s "$usr/$f" ] || fail "cmake --install left no $f"
done
[ ! -e "$usr/games" ] || fail "cmake --install put the program in games/: only the package does"
for size in 16 32 48 64 128 256; do
    icon=$usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
    [ -s "$icon" ] || fail "no ${size}x${size} icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] ||
        fail "the ${size}x${size} icon is $(png_size "$icon")"
done
[ "$(png_size "$usr/share/rymdduell/screenshot.png")" = 640x480 ] || fail "screenshot size"
"$usr/bin/rymdduell" --version | grep -qx "rymdduell $version" || fail "installed --version"

echo "-- cmake --install --prefix without DESTDIR"
cmake --install $build --prefix "$work/prefix" >/dev/null
[ -x "$work/prefix/bin/rymdduell" ] || fail "--prefix did not get bin/rymdduell"
[ -s "$work/prefix/share/applications/$app_id.desktop" ] || fail "--prefix: no desktop entry"

echo "-- desktop-file-validate, appstreamcli validate --no-net"
desktop-file-validate "$usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$usr/share/metainfo/$app_id.metainfo.xml"
echo "   pedantic notes (not failures):"
appstreamcli validate --no-net --pedantic "$usr/share/metainfo/$app_id.metainfo.xml" |
    grep '^P:' | sed 's/^/   /' || echo "   none"

echo "-- the manual page: formats without warnings, lists the options --help lists"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l \
    "$usr/share/man/man6/rymdduell.6.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "man page warnings: $warnings"
bash packaging/check-man-options.sh "$usr/bin/rymdduell" "$usr/share/man/man6/rymdduell.6.gz"

echo "-- cpack -G DEB, lintian"
(cd $build && cpack -G DEB -B "$work/package" >/dev/null)
deb=$work/package/rymdduell_${version}_$(dpkg --print-architecture).deb
[ -s "$deb" ] || fail "cpack made no $deb"
dpkg-deb --field "$deb" Package Version Section Depends | sed 's/^/   /'
dpkg-deb --field "$deb" Section | grep -qx games || fail "the package's section is not games"
dpkg-deb --field "$deb" Depends | grep -q libsdl2 || fail "Depends does not name SDL's library"
lint=$(lintian --pedantic --display-info "$deb" 2>&1 | grep -v 'root privileges' || true)
echo "${lint:-   lintian: nothing to report}" | sed 's/^/   /'
! grep -q '^E:' <<<"$lint" || fail "lintian reports errors"

echo "-- the source tarball"
(cd $build && cpack --config CPackSourceConfig.cmake -B "$work/source" >/dev/null)
tarball=$work/source/rymdduell-$version.tar.gz
tar tzf "$tarball" | sed -n "s|^rymdduell-$version/||p" | sort >"$work/tarred"
git ls-files | sort | comm -23 - "$work/tarred" >"$work/left-out"
[ ! -s "$work/left-out" ] || fail "the tarball lacks tracked files: $(head "$work/left-out")"
! grep -qE '^(build|\.git)/' "$work/tarred" || fail "the tarball holds a build or .git"
echo "   $(wc -l <"$work/tarred") files, every tracked file among them"

if [ "$(id -u)" -ne 0 ]; then
    echo "-- not root: the package is not installed system-wide here"
    exit 0
fi
if dpkg-query -W -f='${Status}' rymdduell 2>/dev/null | grep -q 'ok installed'; then
    fail "rymdduell is installed already; these tests install and purge their own"
fi

echo "-- dpkg -i, play, dpkg --purge"
installed_by_us=yes
dpkg -i "$deb" >/dev/null
dpkg -L rymdduell | sort >"$work/listed"
/usr/games/rymdduell --version | grep -qx "rymdduell $version" || fail "/usr/games: --version"
printf '0 space\n10 1\n20 4\n40 0\n60 q\n' >"$work/keys.txt"
/usr/games/rymdduell --headless --script "$work/keys.txt" --frames 200 \
    --screenshot "$work/out.png" --state "$work/out.json"
grep -q '"end": "terminated", "frames": 60' "$work/out.json" || fail "installed game: $(cat "$work/out.json")"
[ "$(png_size "$work/out.png")" = 640x480 ] || fail "installed game's screenshot"
[ -s /usr/share/applications/$app_id.desktop ] || fail "no menu entry in /usr/share/applications"
[ -s /usr/share/icons/hicolor/48x48/apps/$app_id.png ] || fail "no icon in hicolor"
man -w rymdduell >/dev/null 2>&1 || man -w 6 rymdduell >/dev/null || fail "man cannot find rymdduell(6)"

dpkg --purge rymdduell >/dev/null
installed_by_us=""
left=$(while read -r f; do [ -d "$f" ] || [ ! -e "$f" ] || echo "$f"; done <"$work/listed")
[ -z "$left" ] || fail "purged, but these remain: $left"
for d in /usr/share/doc/rymdduell /usr/share/rymdduell; do
    [ ! -e "$d" ] || fail "purged, but $d remains"
done
echo "   installed $(grep -cv '/$' "$work/listed") paths, played, purged; nothing left"
