# Shared by the end-to-end scripts that run the desktop program in Xvfb: waiting with deadlines, the end of
# a process, the tools they need and the start of a script inside an X server of its own. Sourced.

# wait_for SECONDS COMMAND...: runs the command until it succeeds; false when the seconds pass first.
wait_for() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        ((SECONDS < end)) || return 1
        sleep 0.1
    done
}

# ended PID: the process has ended (an unreaped child stays as a zombie).
ended() {
    [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]
}

# need_tools TOOL...: exits 77 (skipped) when one of them is not installed.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            echo "SKIP: $tool is not installed (tools/deps.sh installs it)"
            exit 77
        fi
    done
}

# in_xvfb DEPTH STARTED ERRORS COMMAND...: runs the command with STARTED as its last argument in a new X
# server of that depth (1024x768), the server's errors in ERRORS; the command touches STARTED first thing.
# xvfb-run -a can lose a race for a display number with another X server starting at the same moment: then
# the command never started and is tried again. Returns the command's status; exits 1 when no X server
# started.
in_xvfb() {
    local depth=$1 started=$2 errors=$3 status attempt
    shift 3
    rm -f "$started"
    for attempt in 1 2 3; do
        status=0
        xvfb-run -a -e "$errors" -s "-screen 0 1024x768x$depth -nolisten tcp" "$@" "$started" || status=$?
        [ -e "$started" ] && return "$status"
        echo "Xvfb at $depth bits did not start (attempt $attempt)"
    done
    echo "FAIL: no X server at $depth bits"
    exit 1
}

fail() {
    echo "FAIL: $*"
    exit 1
}

# keep_files FROM KEPT WHAT: after a failure, copies FROM's texts and screenshots into KEPT and shows them
# (the last lines of each text), WHAT naming where the run stopped.
keep_files() {
    local file
    mkdir -p "$2"
    cp -f "$1"/*.txt "$1"/*.png "$2/" 2>/dev/null || true
    echo "FAIL at $3; kept in $2:"
    ls "$2"
    for file in "$2"/*.txt; do
        [ -s "$file" ] && { echo "--- $file"; tail -n 40 "$file"; }
    done
}

# The sanitizers' settings for the program's runs: leaks reported except the desktop's D-Bus library's at
# exit, which lsan.supp beside these scripts hides.
sanitize_runs() {
    unset WAYLAND_DISPLAY SDL_VIDEODRIVER
    export ASAN_OPTIONS="detect_leaks=1"
    export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0"
    export UBSAN_OPTIONS="print_stacktrace=1"
}
