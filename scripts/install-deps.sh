#!/usr/bin/env bash
# Installs what Rymdduell needs to build and test on Debian or Ubuntu. Safe to run again:
# apt-get only installs what is missing. RYMD_QUIET=1 says nothing when nothing is missing.
set -euo pipefail

packages=(
    build-essential cmake pkg-config
    libpng-dev libgif-dev libsdl2-dev libx11-dev libcli11-dev libenet-dev
    libgtest-dev googletest libbenchmark-dev
    xvfb xdotool x11-apps imagemagick sox
    clang libclang-rt-14-dev valgrind
    emscripten chromium
    desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# The browser tests' npm: part of some Node packages, a package of its own with others.
command -v npm >/dev/null || missing+=(npm)
if [ ${#missing[@]} -eq 0 ]; then
    [ -n "${RYMD_QUIET:-}" ] || echo "all build dependencies are installed"
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
echo "installed: ${missing[*]}"
