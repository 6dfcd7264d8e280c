#!/usr/bin/env bash
# ./escape.sh play   builds the game and plays it in a window
# ./escape.sh test   builds and runs every test, also under the address and UB sanitizers
set -euo pipefail
cd "$(dirname "$0")"
jobs=$(nproc 2>/dev/null || echo 2)

build() {  # build PRESET
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j "$jobs"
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
    ;;
  *)
    echo "usage: ./escape.sh play | ./escape.sh test" >&2
    exit 2
    ;;
esac
