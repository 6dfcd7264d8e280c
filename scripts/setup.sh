#!/usr/bin/env bash
# Installs what the game needs to build, test and play on a Debian machine; does nothing when all
# of it is there already.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libsqlite3-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core nodejs npm
  emscripten node-acorn chromium
  python3-fonttools librsvg2-bin dpkg-dev appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# Node may come from elsewhere than Debian; a working npm is enough.
if command -v npm >/dev/null 2>&1; then
  missing=("${missing[@]/nodejs}"); missing=("${missing[@]/npm}")
fi
read -r -a missing <<<"${missing[*]}"

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# The icon set and the browser tests' driver, pinned in package-lock.json.
stamp=node_modules/.package-lock.json
if [ ! -f node_modules/@iconify-json/game-icons/icons.json ] || [ ! -f node_modules/@iconify-json/noto/icons.json ] || [ ! -f node_modules/playwright-core/package.json ] ||
   [ package-lock.json -nt "$stamp" ]; then
  echo "setup: installing the picture sets and the browser tests' driver"
  npm ci --no-audit --no-fund --loglevel=error
fi
