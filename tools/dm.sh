#!/usr/bin/env bash
# Developer entry: `tools/dm.sh test` builds and runs every test; `tools/dm.sh run` builds and runs the game
# (`tools/dm.sh run handheld`: the handheld program on its emulated device).
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

case "${1:-}" in
test)
    tools/deps.sh
    # DM_WERROR=ON (as CI sets it) fails the build on any warning, in this build and in an optimised build
    # of the programs, the game data writer and the test server (some warnings only come with the
    # optimiser). The test programs are not built a second time: that would cost CI about ten minutes.
    werror=${DM_WERROR:-OFF}
    cmake --preset test -DDM_WERROR="$werror" >/dev/null
    cmake --build --preset test -j "$jobs"
    if [ "$werror" = ON ]; then
        cmake -S . -B build/werror -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=OFF \
            -DDM_BUILD_BENCH=OFF -DDM_WERROR=ON >/dev/null
        cmake --build build/werror -j "$jobs" --target duskmere-desktop duskmere-handheld sms \
            dm-packgen dm-testserver
    fi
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
