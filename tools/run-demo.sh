#!/usr/bin/env bash
# Runs the desktop program (or with --handheld the handheld program) with the demo data beside the local
# test server. When the program ends with a failure, its status, the log's last "ERROR: " line and the
# log's path are printed.
#
# usage: tools/run-demo.sh [--handheld] [--english | --russian] BUILD_FOLDER
#            fills BUILD_FOLDER/demo with the demo pack and copies of the programs, starts dm-testserver on
#            127.0.0.1:15125 unless something listens there already, and runs the program in a window
#        tools/run-demo.sh --prepare [--english | --russian] FOLDER BUILD_FOLDER
#            only fills FOLDER with the demo pack and copies of the programs and the handheld program's SMS
#            library sms.so (the end-to-end checks use it)
#
# --english starts a first run in English: the settings file dm_common.cfg is written anew before the
# start, with the English language, the other settings at their first-run values and the terms of use not
# yet accepted, in place of whatever an earlier run saved there. --russian starts a first run in the game's
# default language, Russian: the settings file is removed before the start, so that the program begins as
# on its very first run. Without either a first run (a folder without the file) speaks Russian, and a folder
# with one keeps its settings.
#
# The program finds its files beside its own path, and /proc/self/exe resolves symbolic links: it runs from
# a copy, never a link.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
program=duskmere-desktop

# prepare FOLDER BUILD_FOLDER: the demo pack "duskmere.pak" that the build wrote into BUILD_FOLDER (written
# here with dm-packgen when the build has not made it yet), and the program.
prepare() {
    local folder=$1 build=$2
    for file in "$build/duskmere-desktop" "$build/tools/dm-packgen"; do
        if [ ! -x "$file" ]; then
            echo "run-demo: $file is missing; build first" >&2
            return 1
        fi
    done
    mkdir -p "$folder"
    if [ ! -f "$build/duskmere.pak" ]; then
        "$build/tools/dm-packgen" demo "$build" >/dev/null
    fi
    # New files renamed into place, so that a copy still running keeps its own.
    cp "$build/duskmere.pak" "$folder/.duskmere.pak.new"
    mv -f "$folder/.duskmere.pak.new" "$folder/duskmere.pak"
    cp "$build/duskmere-desktop" "$folder/.duskmere-desktop.new"
    mv -f "$folder/.duskmere-desktop.new" "$folder/duskmere-desktop"
    # The handheld program and the SMS library it loads at run time, when the build has them.
    local file
    for file in duskmere-handheld sms.so; do
        if [ -f "$build/$file" ]; then
            cp "$build/$file" "$folder/.$file.new"
            mv -f "$folder/.$file.new" "$folder/$file"
        fi
    done
}

# english_first_run FOLDER: FOLDER/dm_common.cfg of a first run in English, field by field: u32 0, version 8,
# input mode 0, language 0 (English), volume 64, names, rank icons and help hints shown (three i32 1), no
# terms of use accepted (version 0.0.0), and an empty login and password.
english_first_run() {
    printf '\0\0\0\0\10\0\0\0\0\0\0\0\0\100\1\0\0\0\1\0\0\0\1\0\0\0\0\0\0\0\0\0\0\0' >"$1/.dm_common.cfg.new"
    mv -f "$1/.dm_common.cfg.new" "$1/dm_common.cfg"
}

# True when a TCP socket listens on the port (read from the kernel's tables, without connecting).
listening() {
    local tables=() table
    for table in /proc/net/tcp /proc/net/tcp6; do
        [ -r "$table" ] && tables+=("$table")
    done
    [ ${#tables[@]} -gt 0 ] || return 1
    awk -v port=":$(printf '%04X' "$1")" \
        'substr($2, length($2) - 4) == port && $4 == "0A" { found = 1 } END { exit !found }' "${tables[@]}"
}

# first_run FOLDER: the settings of the first run the options chose, if any.
first_run() {
    case "$language" in
        english) english_first_run "$1" ;;
        russian) rm -f "$1/dm_common.cfg" ;;
    esac
}

# choose_language english|russian: one language option at most.
language=""
choose_language() {
    if [ -n "$language" ] && [ "$language" != "$1" ]; then
        echo "usage: --english and --russian exclude each other" >&2
        exit 2
    fi
    language=$1
}

if [ "${1:-}" = --prepare ]; then
    shift
    case "${1:-}" in
        --english) choose_language english; shift ;;
        --russian) choose_language russian; shift ;;
    esac
    [ $# -eq 2 ] || { echo "usage: $0 --prepare [--english | --russian] FOLDER BUILD_FOLDER" >&2; exit 2; }
    prepare "$1" "$2"
    first_run "$1"
    exit 0
fi
while [ $# -gt 1 ]; do
    case "$1" in
        --handheld) program=duskmere-handheld ;;
        --english) choose_language english ;;
        --russian) choose_language russian ;;
        *) break ;;
    esac
    shift
done
[ $# -eq 1 ] || { echo "usage: $0 [--handheld] [--english | --russian] BUILD_FOLDER" >&2; exit 2; }
build=$(cd "$1" && pwd)
run="$build/demo"
prepare "$run" "$build"
first_run "$run"

# Without a display the program runs under Xvfb once, long enough for a screenshot of its first screen.
screenshot=""
if [ -n "${DM_RUN_DEMO_INSIDE_XVFB:-}" ]; then
    screenshot="$run/first-screen.png"
elif [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    if command -v xvfb-run >/dev/null && command -v xdotool >/dev/null && command -v import >/dev/null; then
        echo "run-demo: there is no display (DISPLAY or WAYLAND_DISPLAY); running under Xvfb for a screenshot"
        # The settings are written already: the run inside finds the first run's file as it is.
        args=("$1")
        [ "$program" = duskmere-desktop ] || args=(--handheld "$1")
        DM_RUN_DEMO_INSIDE_XVFB=1 exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" "$0" "${args[@]}"
    else
        echo "run-demo: there is no display (DISPLAY or WAYLAND_DISPLAY) to open the window on, and no" \
            "xvfb-run, xdotool and ImageMagick to run it without one; everything is ready in $run" >&2
        exit 1
    fi
fi

server_pid=""
stop_server() {
    if [ -n "$server_pid" ]; then
        kill -TERM "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
}
trap stop_server EXIT

port=15125
if listening "$port"; then
    echo "run-demo: something already listens on 127.0.0.1:$port; the game will talk to it"
else
    server_args=(--listen "127.0.0.1:$port")
    scenario="$root/tools/testserver/scenarios/demo.scn"
    [ -f "$scenario" ] && server_args+=(--scenario "$scenario")
    "$build/tools/dm-testserver" "${server_args[@]}" >"$run/testserver.txt" 2>&1 &
    server_pid=$!
    # Until it listens, or it gave up, or ten seconds passed.
    deadline=$((SECONDS + 10))
    until listening "$port"; do
        if ! kill -0 "$server_pid" 2>/dev/null || ((SECONDS >= deadline)); then
            echo "run-demo: the test server did not start (see $run/testserver.txt); the game runs without it"
            stop_server
            server_pid=""
            break
        fi
        sleep 0.1
    done
    [ -n "$server_pid" ] && echo "run-demo: test server on 127.0.0.1:$port, transcript in $run/testserver.txt"
fi

if [ ! -x "$run/$program" ]; then
    echo "run-demo: $build/$program is missing; build first" >&2
    exit 1
fi
log="$run/Duskmere_systemlog.txt"
# report_failure STATUS: the program's failed end, with the log's last error line and the log's path.
report_failure() {
    local last
    echo "run-demo: $program ended with status $1" >&2
    last=$(grep '^ERROR: ' "$log" 2>/dev/null | tail -n 1) || true
    [ -z "$last" ] || echo "run-demo: the log's last error: $last" >&2
    echo "run-demo: the log: $log" >&2
}

echo "run-demo: starting $run/$program (log: $log)"
status=0
if [ -z "$screenshot" ]; then
    "$run/$program" || status=$?
    [ "$status" -eq 0 ] || report_failure "$status"
    exit "$status"
fi

# Under Xvfb: wait for the window and a drawn first screen (more than two colours), keep it, and end the
# program.
"$run/$program" &
program_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Duskmere Online' | head -n 1) || window=""
drawn=""
if [ -n "$window" ]; then
    deadline=$((SECONDS + 30))
    while ((SECONDS < deadline)); do
        if import -window "$window" "$screenshot" 2>/dev/null &&
            [ "$(convert "$screenshot" -format '%k' info:)" -gt 2 ]; then
            drawn=1
            break
        fi
        sleep 0.5
    done
fi
kill -TERM "$program_pid" 2>/dev/null || true
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || report_failure "$status"
if [ -z "$drawn" ]; then
    echo "run-demo: the first screen did not appear; see $log" >&2
    exit 1
fi
echo "run-demo: screenshot of the first screen: $screenshot"
exit "$status"
