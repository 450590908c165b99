#!/usr/bin/env bash
# The README's commands: every command of its code blocks (a line whose first word, after any VAR=value,
# is a file under tools/ or build/, or cmake or ctest) is one this check knows, and each is run here or
# shown to be what CI runs. `tools/dm.sh test` is CI's own command (.ci/run) and `cmake --build --preset
# test` the build it makes; `tools/dm.sh gallery` draws the windows the test gallery_tests checks. A
# `tools/dm.sh run ...` is asked for the run-demo command it ends with (DM_DRY_RUN=1), which must pass the
# README's options on; that command then runs here on this build's
# programs without a display, as the README says it does: under Xvfb, the test server started, the first
# screen saved and the program ended with status 0 (a first run in English with --english, whose settings
# file must name English; one in Russian with --russian after a run in English, whose settings it must
# forget). The test commands, the pack tool and the test server run as written, on
# temporary folders where the README says FOLDER. `tools/dm.sh run` builds with the jobs the README says.
# Of the fuzzing the README tells in its text, tools/fuzz.sh must fuzz every target the tests replay, and a
# target's replay program must take one input file.
#
# usage: readme.sh BUILD_FOLDER ARTEFACT_FOLDER
# Needs xvfb-run, xauth, xdotool and ImageMagick; exits 77 (skipped) without them, or fails under CI.
# Failures leave the outputs in ARTEFACT_FOLDER.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
port=15125
# shellcheck source=common.sh
. "$here/common.sh"

# The test server of a demo run and the one run on its own take the built-in master port: a network of our
# own where the system allows it.
own_network "$@"
[ "${1:-}" != --own-network ] || shift

[ $# -eq 2 ] || { echo "usage: $0 BUILD_FOLDER ARTEFACT_FOLDER" >&2; exit 2; }
need_tools xvfb-run xauth xdotool import convert
build=$(cd "$1" && pwd)
kept=$2
rm -rf "$kept"
sanitize_runs
unset DISPLAY
work=$(mktemp -d)
server_pid=""
step="reading the README"
finish() {
    local status=$?
    stop "$server_pid"
    if [ "$status" -ne 0 ]; then
        mkdir -p "$kept"
        cp -f "$work"/*.txt "$kept/" 2>/dev/null || true
        cp -f "$build/demo/Duskmere_systemlog.txt" "$build/demo/testserver.txt" "$kept/" 2>/dev/null || true
        echo "FAIL at $step; outputs kept in $kept"
    fi
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

# The code blocks' lines that are commands, without a trailing comment.
commands=()
while IFS= read -r line; do
    line=${line%%#*}
    line=${line%"${line##*[! ]}"}
    read -ra words <<<"$line"
    first=""
    for word in "${words[@]}"; do
        [[ "$word" == [A-Z_]*=* ]] || { first=$word; break; }
    done
    case "$first" in
        */) ;;  # a folder of the layout
        tools/* | build/* | cmake | ctest) commands+=("$line") ;;
    esac
done < <(sed -n 's/^    \([^ ].*\)$/\1/p' "$root/README.md")
[ ${#commands[@]} -gt 0 ] || fail "the README has no commands"

# demo_run OPTION...: tools/run-demo.sh with the options on this build, without a display.
demo_run() {
    local output="$work/run-demo$(printf '%s' "$@" | tr -c 'a-z' '-').txt" status=0
    (cd "$root" && env -u WAYLAND_DISPLAY tools/run-demo.sh "$@" "$build") >"$output" 2>&1 || status=$?
    [ "$status" -eq 0 ] || fail "tools/run-demo.sh $* $build ended with $status: $(tail -n 5 "$output")"
    grep -q "screenshot of the first screen: $build/demo/first-screen.png" "$output" ||
        fail "tools/run-demo.sh $* saved no first screen: $(tail -n 5 "$output")"
    grep -q 'test server on 127.0.0.1:15125' "$output" || fail "tools/run-demo.sh $* started no test server"
    [ "$(convert "$build/demo/first-screen.png" -format '%k' info:)" -gt 2 ] ||
        fail "tools/run-demo.sh $*: the first screen is not drawn"
}

# dm_run ARGS: `tools/dm.sh run ARGS` ends with the run-demo command that passes the options on, which runs.
dm_run() {
    local shown expected=(tools/run-demo.sh) argument
    for argument in "$@"; do
        case "$argument" in
            handheld) expected+=(--handheld) ;;
            *) expected+=("$argument") ;;
        esac
    done
    expected+=(build/release)
    shown=$(cd "$root" && DM_DRY_RUN=1 tools/dm.sh run "$@") || fail "tools/dm.sh run $* refuses its options"
    [ "$shown" = "${expected[*]}" ] || fail "tools/dm.sh run $* ends with \"$shown\", not \"${expected[*]}\""
    # A first run, or one in English: no settings of an earlier run. One in Russian again: the settings of
    # an earlier run in English, which it must forget.
    rm -f "$build/demo/dm_common.cfg"
    if [[ " $* " == *" --russian "* ]]; then
        (cd "$root" && tools/run-demo.sh --prepare --english "$build/demo" "$build") ||
            fail "tools/run-demo.sh --prepare --english failed"
    fi
    demo_run "${expected[@]:1:${#expected[@]}-2}"
    local language
    language=$(od -An -tu1 -j 12 -N 1 "$build/demo/dm_common.cfg" 2>/dev/null | tr -d ' ') || language=""
    if [[ " $* " == *" --english "* ]]; then
        [ "$language" = 0 ] || fail "tools/dm.sh run $* left no settings naming English"
    elif [[ " $* " == *" --russian "* ]]; then
        [ "$language" != 0 ] || fail "tools/dm.sh run $* kept the settings naming English"
    fi
}

# The scripted test server as the README runs it, on the built-in port, until SIGTERM.
test_server() {
    local output="$work/testserver.txt" status=0
    (cd "$root" && exec "$build/tools/dm-testserver" "$@") >"$output" 2>&1 &
    server_pid=$!
    wait_for 20 grep -q "^M listening on 127.0.0.1:$port\$" "$output" || fail "the test server does not listen"
    kill -TERM "$server_pid"
    wait "$server_pid" || status=$?
    server_pid=""
    [ "$status" -eq 0 ] || fail "the test server ended with $status"
    grep -q '^dm-testserver: stopped with 0 findings$' "$output" || fail "the test server did not stop cleanly"
}

for command in "${commands[@]}"; do
    step="$command"
    echo "== $command"
    eval "set -- $command"
    case "$command" in
        "tools/dm.sh test")
            grep -qx 'tools/dm.sh test' "$root/.ci/run" || fail "CI does not run tools/dm.sh test"
            ;;
        "tools/dm.sh run" | "tools/dm.sh run "*)
            shift 2
            dm_run "$@"
            ;;
        "tools/dm.sh gallery" | "tools/dm.sh gallery "*)
            # Its windows and checks are the test gallery_tests', which the test command runs.
            grep -q '^gallery)' "$root/tools/dm.sh" || fail "tools/dm.sh has no gallery"
            (cd "$root" && ctest --preset test -N -R '^gallery_tests') >"$work/ctest.txt" ||
                fail "ctest cannot list the tests"
            grep -Eq '^Total Tests: [1-9]' "$work/ctest.txt" || fail "no test gallery_tests runs the gallery's windows"
            ;;
        "cmake --build --preset test")
            grep -q '^ *cmake --build --preset test ' "$root/tools/dm.sh" || fail "tools/dm.sh test makes another build"
            ;;
        "ctest --preset test -R "*)
            (cd "$root" && ctest "${@:2}" -N) >"$work/ctest.txt" || fail "ctest cannot list the tests"
            grep -Eq '^Total Tests: [1-9]' "$work/ctest.txt" || fail "no test matches: $(tail -n 2 "$work/ctest.txt")"
            ;;
        "build/test/tests/"*)
            "$build/${1#build/test/}" "${@:2}" >"$work/tests.txt" 2>&1 || fail "$command failed"
            grep -q '^\[  PASSED  \] [1-9]' "$work/tests.txt" || fail "$command ran no test"
            ;;
        "build/test/tools/dm-packgen demo FOLDER")
            "$build/tools/dm-packgen" demo "$work/pack" >/dev/null || fail "$command failed"
            [ -s "$work/pack/duskmere.pak" ] || fail "$command wrote no FOLDER/duskmere.pak"
            ;;
        "build/test/tools/dm-packgen FOLDER duskmere.pak")
            mkdir -p "$work/files/sounds"
            cp "$build/duskmere.pak" "$work/files/sounds/a.bin"
            (cd "$work" && "$build/tools/dm-packgen" files duskmere.pak) >/dev/null || fail "$command failed"
            [ -s "$work/duskmere.pak" ] || fail "$command wrote no pack"
            ;;
        "build/test/tools/dm-testserver "*)
            test_server "${@:2}"
            ;;
        *)
            fail "no check runs the README's command: $command"
            ;;
    esac
done
step="the build jobs"
# The README's build jobs: one per core, or CMAKE_BUILD_PARALLEL_LEVEL's number when that is set.
grep -q 'CMAKE_BUILD_PARALLEL_LEVEL' "$root/README.md" || fail "the README does not name CMAKE_BUILD_PARALLEL_LEVEL"
jobs_said() {
    (cd "$root" && DM_DRY_RUN=1 "$@" tools/dm.sh run 2>&1 >/dev/null) | sed -n 's/^build jobs: //p'
}
[ "$(jobs_said env -u CMAKE_BUILD_PARALLEL_LEVEL)" = "$(nproc)" ] || fail "tools/dm.sh run does not build with a job per core"
[ "$(jobs_said env CMAKE_BUILD_PARALLEL_LEVEL=3)" = 3 ] ||
    fail "tools/dm.sh run does not take its build jobs from CMAKE_BUILD_PARALLEL_LEVEL"
step="the fuzzing"
# The targets the tests replay, and those tools/fuzz.sh fuzzes when none are named.
sed -n '/^set(DM_FUZZ_TARGETS/,/)/p' "$root/tests/fuzz/CMakeLists.txt" | sed 's/^set(DM_FUZZ_TARGETS//; s/)//' |
    tr -s ' \n' '\n' | grep -v '^$' | sort >"$work/replayed.txt"
sed -n '/targets=(master_stream/,/)/p' "$root/tools/fuzz.sh" | sed 's/.*targets=(//; s/)//' |
    tr -s ' \n' '\n' | grep -v '^$' | sort >"$work/fuzzed.txt"
[ -s "$work/replayed.txt" ] && cmp -s "$work/replayed.txt" "$work/fuzzed.txt" ||
    fail "tools/fuzz.sh does not fuzz the targets the tests replay: $(diff "$work/replayed.txt" "$work/fuzzed.txt" | tr '\n' ' ')"
printf 'abc' >"$work/input.bin"
"$build/tests/fuzz/fuzz_config" "$work/input.bin" >"$work/fuzz.txt" 2>&1 || fail "a fuzz target does not replay a file"
echo "PASS: the README's ${#commands[@]} commands and its fuzzing"
