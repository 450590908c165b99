#!/usr/bin/env bash
# Time-boxed fuzzing with libFuzzer: builds the fuzz preset (clang, AddressSanitizer, UndefinedBehaviorSanitizer)
# and runs each target for SECONDS from its seeds, its saved corpus and its regressions.
#
# usage: tools/fuzz.sh [SECONDS] [TARGET...]    (default 30 s each, every target)
# DM_FUZZ_WORKERS=N runs N processes per target (libFuzzer -jobs/-workers). Each target's corpus grows in
# build/fuzz/corpus/<target>/, crash inputs land in build/fuzz/artifacts/<target>/, and the tally of the
# assertions reached is written to build/fuzz/stats/<target>/ (one file per process). A crash input that
# is fixed belongs in tests/fuzz/regressions/<target>/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(master_stream game_stream world_stream pack data_tree font hero_animation monster_animation
                                    ia_object_animation tables language
                                    texts config cache world effects actions ftext sounds)
workers=${DM_FUZZ_WORKERS:-1}

tools/deps.sh clang libclang-rt-14-dev
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

status=0
for target in "${targets[@]}"; do
    corpus=build/fuzz/corpus/$target
    artefacts=build/fuzz/artifacts/$target
    stats=build/fuzz/stats/$target
    mkdir -p "$corpus" "$artefacts" "$stats"
    inputs=("$corpus")
    for folder in tests/fuzz/regressions/$target tests/fuzz/corpus/$target; do
        [ -d "$folder" ] && inputs+=("$folder")
    done
    options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
             -artifact_prefix="$artefacts/")
    [ -f "tests/fuzz/dictionaries/$target.dict" ] && options+=(-dict="tests/fuzz/dictionaries/$target.dict")
    [ "$workers" -gt 1 ] && options+=(-jobs="$workers" -workers="$workers")
    echo "== $target: $seconds s"
    DM_FUZZ_SEEDS=$corpus DM_FUZZ_STATS=$(pwd)/$stats ASAN_OPTIONS=detect_leaks=1 \
        "build/fuzz/tests/fuzz/fuzz_$target" "${options[@]}" "${inputs[@]}" || status=1
done
exit "$status"
