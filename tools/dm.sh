#!/usr/bin/env bash
# Developer entry: `tools/dm.sh test` builds and runs every test; `tools/dm.sh run` builds and runs the game
# (`tools/dm.sh run handheld`: the handheld program on its emulated device; `--english` or `--russian` after
# either starts a first run in that language, see tools/run-demo.sh). With DM_DRY_RUN=1, `run` only prints
# the run-demo command it would end with, and on the error output the number of build jobs it would use (the
# README's check compares both with the README). `tools/dm.sh gallery [FOLDER]` draws every window into
# FOLDER (build/gallery unless given) and lists what its checks find.
set -euo pipefail
cd "$(dirname "$0")/.."
# Build jobs: CMake's own CMAKE_BUILD_PARALLEL_LEVEL when set, else one per core.
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}

case "${1:-}" in
test)
    tools/deps.sh
    # DM_WERROR=ON (as CI sets it) fails the build on any warning, in this build and in an optimised build
    # of the programs, the game data writer, the test server, the window gallery and the benchmarks (some
    # warnings only come with the optimiser). The test programs are not built a second time: that would
    # cost CI about ten minutes.
    werror=${DM_WERROR:-OFF}
    cmake --preset test -DDM_WERROR="$werror" >/dev/null
    cmake --build --preset test -j "$jobs"
    if [ "$werror" = ON ]; then
        cmake -S . -B build/werror -G Ninja -DCMAKE_BUILD_TYPE=Release -DDM_BUILD_TESTS=OFF \
            -DDM_BUILD_BENCH=ON -DDM_WERROR=ON >/dev/null
        cmake --build build/werror -j "$jobs" --target duskmere-desktop duskmere-handheld sms \
            dm-packgen dm-testserver dm-gallery dm-benchmarks
    fi
    ctest --preset test -j "$jobs"
    ;;
run)
    options=()
    for option in "${@:2}"; do
        case "$option" in
            handheld) options+=(--handheld) ;;
            --english | --russian) options+=("$option") ;;
            *)
                echo "usage: tools/dm.sh test | run [handheld] [--english | --russian]" >&2
                exit 2
                ;;
        esac
    done
    if [ "${DM_DRY_RUN:-}" = 1 ]; then
        echo "build jobs: $jobs" >&2
        echo tools/run-demo.sh "${options[@]}" build/release
        exit 0
    fi
    tools/deps.sh
    cmake --preset release >/dev/null
    # What the demo runs: both programs, the handheld's SMS library, the demo pack and its writer, and the
    # test server; not the benchmarks.
    cmake --build --preset release -j "$jobs" --target duskmere-desktop duskmere-handheld sms dm-packgen \
        dm_demo_pack dm-testserver
    exec tools/run-demo.sh "${options[@]}" build/release
    ;;
gallery)
    tools/deps.sh
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$jobs" --target dm-gallery
    exec build/release/tools/dm-gallery "${2:-build/gallery}"
    ;;
*)
    echo "usage: tools/dm.sh test | run [handheld] [--english | --russian] | gallery [FOLDER]" >&2
    exit 2
    ;;
esac
