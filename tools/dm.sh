#!/usr/bin/env bash
# Developer entry: `tools/dm.sh test` builds and runs every test; `tools/dm.sh run` builds and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

case "${1:-}" in
test)
    tools/deps.sh
    cmake --preset test >/dev/null
    cmake --build --preset test -j "$jobs"
    ctest --preset test -j "$jobs"
    ;;
run)
    tools/deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs"
    exec tools/run-demo.sh build/release
    ;;
*)
    echo "usage: tools/dm.sh test|run" >&2
    exit 2
    ;;
esac
