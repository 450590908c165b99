#!/usr/bin/env bash
# Developer entry: `tools/dm.sh test` builds and runs every test; `tools/dm.sh run` builds and runs the game
# (`tools/dm.sh run handheld`: the handheld program on its emulated device).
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
    if [ "${2:-}" = handheld ]; then
        exec tools/run-demo.sh --handheld build/release
    fi
    exec tools/run-demo.sh build/release
    ;;
*)
    echo "usage: tools/dm.sh test|run [handheld]" >&2
    exit 2
    ;;
esac
