#!/usr/bin/env bash
# The desktop program in a real X server, on 24- and 16-bit screens: its window, the first screen drawn,
# frames presented over the whole client area, F5 turning it to 480x640, the one-instance rule, the
# clean exit on SIGTERM, and the failure status of a start-up that stops at a refused pack.
#
# usage: smoke.sh BUILD_FOLDER ARTEFACT_FOLDER
# Needs xvfb-run, xauth, xdotool and ImageMagick; exits 77 (skipped) without them. Failures leave the
# log, the program's output and the screenshots in ARTEFACT_FOLDER/<depth>/.
#
# A sanitizer build leaks in the desktop's D-Bus library at exit; lsan.supp beside this script hides
# exactly that, for these runs only.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

if [ "${1:-}" != --inside ]; then
    [ $# -eq 2 ] || { echo "usage: $0 BUILD_FOLDER ARTEFACT_FOLDER" >&2; exit 2; }
    need_tools xvfb-run xauth xdotool import display convert compare identify
    build=$(cd "$1" && pwd)
    artefacts=$2
    rm -rf "$artefacts"
    mkdir -p "$artefacts"
    artefacts=$(cd "$artefacts" && pwd)
    for depth in 24 16; do
        status=0
        in_xvfb "$depth" "$artefacts/started-$depth" "$artefacts/xvfb-$depth.txt" \
            "$0" --inside "$depth" "$build" "$artefacts" || status=$?
        [ "$status" -eq 0 ] || exit "$status"
    done
    rm -rf "$artefacts"
    echo "PASS: desktop program at 24 and 16 bits"
    exit 0
fi

# --- Inside the X server ---
depth=$2
build=$3
kept="$4/$depth"
touch "$5"
sanitize_runs

work=$(mktemp -d)
program_pid=""
log="$work/Duskmere_systemlog.txt"
step="set-up"

finish() {
    local status=$?
    if [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; then
        kill -CONT "$program_pid" 2>/dev/null || true
        kill -KILL "$program_pid" 2>/dev/null || true
        wait "$program_pid" 2>/dev/null || true
    fi
    [ "$status" -eq 0 ] || keep_files "$work" "$kept" "$depth bits, $step"
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

# The window's client size is exactly WxH.
has_size() {
    xdotool getwindowgeometry "$window" | grep -q "Geometry: $1\$"
}

at_origin() {
    xdotool getwindowgeometry "$window" | grep -q "Position: 0,0 "
}

# The window shows only this colour (within what a 16-bit screen rounds away) over WxH pixels.
shows() {
    local colour=$1 size=$2 shot="$work/shot-$3.png" differing
    import -window "$window" "$shot" 2>/dev/null || return 1
    [ "$(identify -format '%wx%h' "$shot")" = "$size" ] || return 1
    differing=$(compare -metric AE -fuzz 5% "$shot" -size "$size" "xc:$colour" null: 2>&1) || true
    [ "$differing" = 0 ]
}

# No pixel of the window is (within 5%) pure red, over WxH pixels.
covers_red() {
    local size=$1 shot="$work/shot-$2.png" red
    import -window "$window" "$shot" 2>/dev/null || return 1
    [ "$(identify -format '%wx%h' "$shot")" = "$size" ] || return 1
    red=$(convert "$shot" -fuzz 5% -fill black +opaque red -fill white -opaque red -format '%[fx:mean]' info:) ||
        return 1
    [ "$red" = 0 ]
}

# The window shows more than one colour: the first screen's menu is drawn, not only the cleared frame.
shows_first_screen() {
    local shot="$work/first-screen-$1.png"
    import -window "$window" "$shot" 2>/dev/null || return 1
    [ "$(convert "$shot" -format '%k' info:)" -gt 2 ]
}

# The program presents frames over the whole WxH window: while it is stopped, red painted into the window
# from outside stays; once it runs again its frames cover every red pixel.
presents_frames() {
    local size=$1 name=$2
    kill -STOP "$program_pid"
    convert -size "$size" xc:red "$work/red.png"
    display -window "$window" "$work/red.png" 2>/dev/null || true
    wait_for 10 shows red "$size" "$name-stopped" || fail "the stopped window could not be painted red"
    kill -CONT "$program_pid"
    wait_for 30 covers_red "$size" "$name" || fail "the frames do not cover the $size window"
}

step="preparing the run folder"
"$root/tools/run-demo.sh" --prepare "$work" "$build"

step="start-up"
"$work/duskmere-desktop" >"$work/stdout.txt" 2>"$work/stderr.txt" &
program_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Duskmere Online' | head -n 1) || fail "no window appeared"
[ -n "$window" ] || fail "no window appeared"
wait_for 30 grep -q '^App\. name: Duskmere Title: Duskmere Online \[.*\] Ver: 0\.4\.4$' "$log" ||
    fail "the log has no start-up line"
for line in '^Log created on ' '^System memory pool size init : 1413120$' '^Opening pack file: duskmere\.pak$'; do
    grep -q "$line" "$log" || fail "the log has no line $line"
done
wait_for 10 has_size 640x480 || fail "the window is not 640x480"

step="first screen"
wait_for 30 shows_first_screen landscape || fail "the first screen is not drawn"

step="frames at 640x480"
presents_frames 640x480 landscape

step="F5"
xdotool windowfocus --sync "$window"
xdotool key F5
wait_for 20 has_size 480x640 || fail "F5 did not turn the window to 480x640"
# Moved to the screen's corner: where it was, the turned window (640 high) runs off the 768-line screen.
xdotool windowmove "$window" 0 0
wait_for 10 at_origin || fail "the window could not be moved to the screen's corner"
presents_frames 480x640 portrait

step="second start"
cp "$log" "$work/log-before-second-start.txt"
status=0
timeout 60 "$work/duskmere-desktop" >"$work/second-stdout.txt" 2>"$work/second-stderr.txt" || status=$?
[ "$status" -eq 0 ] || fail "the second start exited with $status"
windows=$(xdotool search --name '^Duskmere Online' | wc -l)
[ "$windows" -eq 1 ] || fail "$windows windows after the second start"
cmp -s -n "$(stat -c %s "$work/log-before-second-start.txt")" "$work/log-before-second-start.txt" "$log" ||
    fail "the second start replaced the log"
presents_frames 480x640 after-second-start

step="SIGTERM"
kill -TERM "$program_pid"
ends_cleanly SIGTERM
if xdotool search --name '^Duskmere Online' >/dev/null; then
    fail "the window is still there"
fi
step="a refused pack"
refused="$work/refused"
mkdir "$refused"
cp "$work/duskmere-desktop" "$refused/"
printf 'not a pack file' >"$refused/duskmere.pak"
status=0
timeout 60 "$refused/duskmere-desktop" >"$refused/stdout.txt" 2>"$refused/stderr.txt" || status=$?
[ "$status" -eq 1 ] || fail "the program exited with $status after a refused pack"
refused_log="$refused/Duskmere_systemlog.txt"
# The shared graphics are the first step that needs the pack: their assertion is the last one logged.
grep '^ERROR: assert failed' "$refused_log" | tail -n 1 | grep -q '^ERROR: assert failed `game_graphics\.Init(&global_data)`' ||
    fail "start-up did not stop at the shared graphics"

echo "PASS at $depth bits"
