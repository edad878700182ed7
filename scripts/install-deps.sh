#!/usr/bin/env bash
# Installs the Debian packages the build (and, with --test, the tests) need.
# Runs `apt-get update` only when something is missing; uses sudo when not root.
set -euo pipefail

build_pkgs=(
  build-essential cmake ninja-build pkg-config
  libsdl2-dev libx11-dev
  libfreetype-dev libfontconfig-dev fonts-liberation fonts-dejavu-core
  libsqlite3-dev libpng-dev libjpeg62-turbo-dev zlib1g-dev libpixman-1-dev
  libcairo2-dev libgif-dev libvorbis-dev libogg-dev libmpg123-dev libxmp-dev
)
test_pkgs=(
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick icoutils binutils-mingw-w64-i686 sox
  clang libclang-rt-14-dev
)

pkgs=("${build_pkgs[@]}")
if [[ "${1:-}" == "--test" ]]; then pkgs+=("${test_pkgs[@]}"); fi

missing=()
for p in "${pkgs[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[[ "$(id -u)" -ne 0 ]] && as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
