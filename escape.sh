#!/usr/bin/env bash
# ./escape.sh play                builds the game and plays it in a window
# ./escape.sh test                builds and runs every test, also under the address and UB sanitizers,
#                                 and the browser tests when the web build can be made here
# ./escape.sh web [--build-only]  builds the game for the browser and serves it on this machine
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build PRESET
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
}

# The browser build needs emscripten and, for its tests, a Chromium.
web_ready() { command -v emcmake >/dev/null 2>&1 && command -v chromium >/dev/null 2>&1; }

build_web() {
  # Debian's emscripten finds its optimiser's parser (node-acorn) through NODE_PATH.
  export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
  local out
  out=$(emcmake cmake -S platform/web -B build/web 2>&1) || { echo "$out" >&2; return 1; }
  cmake --build build/web -j "$jobs"
}

case "${1:-}" in
  play)
    scripts/setup.sh
    build release
    exec build/release/escape "${@:2}"
    ;;
  test)
    scripts/setup.sh
    build debug
    ctest --preset debug -j "$jobs"
    build asan
    ctest --preset asan -j "$jobs"
    if web_ready; then
      build_web
      for t in tests/web/*.test.mjs; do node "$t"; done
    else
      echo "test: no emscripten or chromium here, so the browser tests were not run"
    fi
    ;;
  web)
    scripts/setup.sh
    build_web
    [ "${2:-}" = "--build-only" ] && exit 0
    port="${ESCAPE_WEB_PORT:-8000}"
    echo "The Kestrel Tower: http://127.0.0.1:$port/ (Ctrl+C stops it)"
    exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web/site
    ;;
  *)
    echo "usage: ./escape.sh play | ./escape.sh test | ./escape.sh web [--build-only]" >&2
    exit 2
    ;;
esac
