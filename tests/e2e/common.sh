# Shared by the end-to-end scripts that run the desktop program in Xvfb: waiting with deadlines, the end of
# a process, the tools they need, the start of a script inside an X server of its own, and the road of a
# player from the main menu into the world beside the test server. Sourced.

# wait_for SECONDS COMMAND...: runs the command until it succeeds; false when the seconds pass first. Keys
# pressed since wait_input_lock that brought nothing within the seconds are pressed once more (the window's
# input lock outlasted the wait on a starved machine), and the command gets the seconds again. Keys that
# did change the screen a `settled NAME OTHER [MOVING]` waits on, which only has not come to rest yet, are
# not pressed again: a second press would act on the window they opened. The change is theirs only when it
# is larger than the same wait's allowance, a caret's blink and the MOVING pixels of walking figures.
wait_for() {
    local seconds=$1 end=$((SECONDS + $1))
    shift
    local retry=("${keys_after_lock[@]}")
    lock_waited=0
    keys_after_lock=()
    until "$@"; do
        if ((SECONDS >= end)); then
            ((${#retry[@]} > 0)) || return 1
            if [ "$1" = settled ] && differs "$2-pressed" "$3" $((changed_pixels + ${4:-0})); then
                echo "the keys ${retry[*]} changed the screen, which has not settled: waiting again" >&2
            else
                echo "no change after the keys ${retry[*]}: pressed again" >&2
                xdotool key --window "$window" --delay 60 "${retry[@]}" || true
            fi
            retry=()
            end=$((SECONDS + seconds))
        fi
        sleep 0.1
    done
}

# ended PID: the process has ended (an unreaped child stays as a zombie).
ended() {
    [ ! -e "/proc/$1" ] || [ "$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null)" = Z ]
}

# need_tools TOOL...: exits 77 (skipped) when one of them is not installed; under CI (CI set to anything but
# empty, 0 or false) a missing tool fails the check instead, so that a skip never passes there.
need_tools() {
    local tool
    for tool in "$@"; do
        if ! command -v "$tool" >/dev/null; then
            case "${CI:-}" in
                "" | 0 | false)
                    echo "SKIP: $tool is not installed (tools/deps.sh installs it)"
                    exit 77
                    ;;
            esac
            echo "FAIL: $tool is not installed (tools/deps.sh installs it), and CI=$CI allows no skip"
            exit 1
        fi
    done
}

# in_xvfb DEPTH STARTED ERRORS COMMAND...: runs the command with STARTED as its last argument in a new X
# server of that depth (1024x768), the server's errors in ERRORS; the command touches STARTED first thing.
# Each run looks for a free display number from a random one of its own (see first_display), so that
# scripts starting side by side seldom meet; xvfb-run -a can still lose a race for a number with another X
# server starting at the same moment: then the command never started and is tried again. Returns the
# command's status; exits 1 when no X server started.
in_xvfb() {
    local depth=$1 started=$2 errors=$3 status attempt
    shift 3
    rm -f "$started"
    for attempt in 1 2 3; do
        status=0
        xvfb-run -a -n "$(first_display)" -e "$errors" -s "-screen 0 1024x768x$depth -nolisten tcp" \
            "$@" "$started" || status=$?
        [ -e "$started" ] && return "$status"
        echo "Xvfb at $depth bits did not start (attempt $attempt)"
    done
    echo "FAIL: no X server at $depth bits"
    exit 1
}

# first_display: where a run starts looking for a free X display number: random from 100 to 999.
first_display() {
    echo $((100 + RANDOM % 900))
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

# ends_cleanly WHAT: the program (program_pid) ends within 30 seconds of WHAT with status 0, its log ($log)
# ending with the shutdown line; program_pid is cleared.
ends_cleanly() {
    local status=0
    wait_for 30 ended "$program_pid" || fail "the program did not end within 30 s of $1"
    wait "$program_pid" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || fail "the program exited with $status after $1"
    tail -n 1 "$log" | grep -q '^Free memory after system deinit : [0-9]*$' ||
        fail "the log does not end with the shutdown line"
}

# own_network ARGS...: where the system allows it, runs this script again as `SCRIPT --own-network ARGS...`
# in user and network namespaces of its own, so that the fixed master port ($port) and the test server's
# game server ports meet no other program, and scripts run side by side; there (ARGS starting with
# --own-network) it brings the loopback up. Where it cannot, the script waits for the lock of that port
# (see hold_port) and returns; it returns at once inside the X server. The script then drops a leading
# --own-network.
own_network() {
    case "${1:-}" in
        --own-network)
            ip link set lo up
            return 0
            ;;
        --inside) return 0 ;;
    esac
    if command -v unshare >/dev/null && command -v ip >/dev/null && unshare -rn true 2>/dev/null; then
        exec unshare -rn "$0" --own-network "$@"
    fi
    hold_port "${port:-15125}"
}

# hold_port PORT: waits until no other script of this user holds PORT, then holds it until this script and
# the programs it starts have ended (a lock file in the temporary folder, on a descriptor they inherit).
hold_port() {
    command -v flock >/dev/null || return 0
    exec {port_lock}>"${TMPDIR:-/tmp}/dm-e2e-port-$1-$(id -u).lock"
    flock "$port_lock"
}

# True when a TCP socket listens on the port (read from the kernel's tables, without connecting).
listening() {
    awk -v port=":$(printf '%04X' "$1")" \
        'substr($2, length($2) - 4) == port && $4 == "0A" { found = 1 } END { exit !found }' /proc/net/tcp
}

# stop PID: ends the process with SIGTERM, or SIGKILL when it has not ended 20 seconds later, and reaps it.
stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        wait_for 20 ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

# run_in_xvfb BUILD_FOLDER ARTEFACT_FOLDER: outside the X server: sets build, and artefacts to the emptied
# artefact folder, and runs this script as `SCRIPT --inside BUILD_FOLDER ARTEFACT_FOLDER STARTED` in a new
# 24-bit X server (see in_xvfb); exits with its status unless that is 0.
run_in_xvfb() {
    [ $# -eq 2 ] || { echo "usage: $0 BUILD_FOLDER ARTEFACT_FOLDER" >&2; exit 2; }
    build=$(cd "$1" && pwd)
    artefacts=$2
    rm -rf "$artefacts"
    mkdir -p "$artefacts"
    artefacts=$(cd "$artefacts" && pwd)
    local status=0
    in_xvfb 24 "$artefacts/started" "$artefacts/xvfb.txt" "$0" --inside "$build" "$artefacts" || status=$?
    rm -f "$artefacts/started"
    [ "$status" -eq 0 ] || exit "$status"
}

# begin_inside BUILD_FOLDER KEPT STARTED: inside the X server: touches STARTED, sets build, kept and work (a
# new run folder), and on exit ends the program and the test server, keeps the files of a failed run in
# KEPT and removes the run folder.
begin_inside() {
    build=$1
    kept=$2
    touch "$3"
    sanitize_runs
    work=$(mktemp -d)
    program_pid=""
    server_pid=""
    step="set-up"
    trap end_inside EXIT
}

end_inside() {
    local status=$?
    stop "$program_pid"
    stop "$server_pid"
    [ "$status" -eq 0 ] || keep_files "$work" "$kept" "$step"
    rm -rf "$work"
    exit "$status"
}

# --- The road into the world, inside the X server ---
# These use the run's globals: build, root, work (the run folder), program (the program's file name),
# port, window_size, changed_pixels; they set step (where the run is, for the failure's message) and
# server_pid, program_pid, window, transcript and log.

# prepare_returning_player [LANGUAGE]: the run folder with the demo's program and data, and the
# dm_common.cfg of a returning player: version 8, the keys' input mode, LANGUAGE at offset 12 (0, the
# default, or 1 for the second language), volume 32, names and rank icons hidden (a name would stand over
# the cells above its hero), help hints off, the terms of 0.4.4 accepted, no stored login or password.
prepare_returning_player() {
    step="preparing the run folder"
    "$root/tools/run-demo.sh" --prepare "$work" "$build"
    printf '\0\0\0\0\10\0\0\0\0\0\0\0%b\40\0\0\0\0\0\0\0\0\0\0\0\0\0\0\4\0\4\0\0\0' "\\0${1:-0}" \
        >"$work/dm_common.cfg"
}

# no_errors: the log holds no failed assertion and no error line.
no_errors() {
    if grep -q 'assert failed\|^ERROR: ' "$log"; then
        fail "the log has errors: $(grep -m 3 'assert failed\|^ERROR: ' "$log")"
    fi
}

# record_sounds: the programs started from here on write the sound kit's playback record to
# $work/sounds.txt: a line per sound loaded, played, stopped, ended or freed (the environment's
# DM_SOUND_RECORD, which only the platform layer's sound kit reads).
record_sounds() {
    sounds="$work/sounds.txt"
    export DM_SOUND_RECORD="$sounds"
}

# heard PATTERN...: the playback record has lines matching the patterns (extended regular expressions, each
# matching a whole line) in this order, each after the one matched before it.
heard() {
    local pattern line=0
    for pattern in "$@"; do
        line=$(awk -v from="$line" -v pattern="^($pattern)\$" 'NR > from && $0 ~ pattern { print NR; exit }' \
            "$sounds" 2>/dev/null)
        [ -n "$line" ] || return 1
    done
}

# sent PATTERN: the transcript has a line matching it (an extended regular expression).
sent() {
    grep -Eq "$1" "$transcript"
}

# start_testserver SCENARIO: the test server on 127.0.0.1:$port with that scenario file, its transcript
# in $work/testserver.txt.
start_testserver() {
    step="starting the test server"
    transcript="$work/testserver.txt"
    if listening "$port"; then
        fail "something already listens on 127.0.0.1:$port"
    fi
    "$build/tools/dm-testserver" --listen "127.0.0.1:$port" --scenario "$1" >"$transcript" 2>&1 &
    server_pid=$!
    wait_for 20 listening "$port" || fail "the test server does not listen on 127.0.0.1:$port"
}

# start_program: the program of the run folder and its window, focused.
start_program() {
    step="start-up"
    log="$work/Duskmere_systemlog.txt"
    "$work/$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
    program_pid=$!
    window=$(timeout 60 xdotool search --sync --name '^Duskmere Online' | head -n 1) || fail "no window appeared"
    [ -n "$window" ] || fail "no window appeared"
    xdotool windowfocus --sync "$window"
}

# shot NAME: the window into NAME.png.
shot() {
    import -window "$window" "$work/$1.png" 2>/dev/null &&
        [ "$(identify -format '%wx%h' "$work/$1.png")" = "$window_size" ]
}

# differs NAME OTHER [PIXELS]: a new screenshot NAME differs from OTHER.png in more than a few pixels (the
# caret's blink alone does not count), or in more than PIXELS.
differs() {
    local changed
    shot "$1" || return 1
    changed=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1) || true
    [ "${changed%% *}" -gt "${3:-$changed_pixels}" ] 2>/dev/null
}

# settled NAME OTHER [MOVING]: the window shows the same screen twice a third of a second apart (the
# connection window's progress slides at every update), and it differs from OTHER.png. MOVING pixels may
# change besides a caret's blink: the figures that walk about in a world.
settled() {
    local changed
    shot "$1-before" || return 1
    sleep 0.3
    differs "$1" "$2" || return 1
    changed=$(compare -metric AE "$work/$1.png" "$work/$1-before.png" null: 2>&1) || true
    [ "${changed%% *}" -le $((changed_pixels + ${3:-0})) ] 2>/dev/null
}

# area_difference NAME OTHER AREA: how many pixels of AREA differ between NAME.png and OTHER.png.
area_difference() {
    local changed
    convert "$work/$1.png" -crop "$3" +repage "$work/area-a.png"
    convert "$work/$2.png" -crop "$3" +repage "$work/area-b.png"
    changed=$(compare -metric AE "$work/area-a.png" "$work/area-b.png" null: 2>&1) || true
    echo "${changed%% *}"
}

# drawn NAME: the window shows more than two colours: a menu is drawn, not only the cleared frame.
drawn() {
    shot "$1" && [ "$(convert "$work/$1.png" -format '%k' info:)" -gt 2 ]
}

key() {
    xdotool key --window "$window" --delay 60 "$@"
    if ((lock_waited)); then
        keys_after_lock+=("$@")
    fi
}

# A window just shown takes no keys for its first 10 updates (a third of a second at 30 updates a
# second); nothing outside shows when they are over, so the road waits a second, and the next wait_for
# presses the keys given after it again if they brought nothing.
lock_waited=0
keys_after_lock=()
wait_input_lock() {
    sleep 1
    lock_waited=1
    keys_after_lock=()
}

# log_in PREVIOUS [KEYBOARD_KEY LETTER_O]: from the main menu (whose screenshot is PREVIOUS.png), play, the
# login demo / demo typed into the login window and sent. With the window positions "X Y" of the login
# window's keyboard key and of the on-screen keyboard's letter o, the account's last letter is typed on the
# on-screen keyboard (see type_on_keyboard).
log_in() {
    step="login"
    key Return
    wait_for 20 differs login "$1" || fail "play did not open the login window"
    wait_input_lock
    # The fields offer a login and a password of their own: erased with BackSpace before typing.
    local erase="BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace"
    key $erase
    if [ $# -ge 3 ]; then
        xdotool type --window "$window" --delay 60 dem
        type_on_keyboard "$2" "$3"
        step="login"
    else
        xdotool type --window "$window" --delay 60 demo
    fi
    key Return $erase
    xdotool type --window "$window" --delay 60 demo
    wait_for 10 differs login-typed login || fail "the typed account does not show"
    key F2
}

# click X Y: a click of the mouse's first button (the stylus) at that position of the window.
click() {
    xdotool mousemove --window "$window" "$1" "$2" click 1
}

# type_on_keyboard KEYBOARD_KEY LETTER: the window's keyboard key ("X Y") shows the on-screen keyboard
# (keyboard.png), a tap of its key at LETTER ("X Y") types into the focused field, and the keyboard key
# closes it again (keyboard-closed.png). The keyboard's five rows of keys change far more than a typed
# letter: twenty times the pixels of a new screen.
type_on_keyboard() {
    local keys=$((changed_pixels * 20))
    step="on-screen keyboard"
    shot keyboard-before
    click $1
    wait_for 10 differs keyboard keyboard-before "$keys" || fail "the keyboard key did not show the keyboard"
    click $2
    sleep 0.3
    click $1
    wait_for 10 differs keyboard-closed keyboard "$keys" || fail "the keyboard key did not close the keyboard"
}

# see_server_list LIST_AREA: the server list after the login: the test server's transcript shows the login
# and the server list sent, and the window settles on a new screen (server-list.png) whose rows in
# LIST_AREA (WxH+X+Y) show more than the few colours of an empty or covered list.
see_server_list() {
    local colours
    step="server list"
    wait_for 30 grep -q 'CLP_MASTER_GET_SERVERS' "$transcript" ||
        fail "the test server got no server list request"
    grep -q '> CLP_MASTER_LOGIN ' "$transcript" || fail "the test server's transcript has no login"
    wait_for 30 grep -q 'SVP_MASTER_GAME_SERVERS_END' "$transcript" || fail "the test server did not end the list"
    wait_for 20 settled server-list login-typed || fail "the window does not settle on a new screen after the login"
    colours=$(convert "$work/server-list.png" -crop "$1" +repage -format '%k' info:)
    [ "$colours" -gt 4 ] || fail "the server list shows no rows ($colours colours where they stand)"
}

# reach_hero_choice LIST_AREA DOLL_AREA [KEYBOARD_KEY LETTER_O]: from the program's start, the main menu,
# the login, the server list and the first server's hero choice (see_server_list, choose_first_server).
# With the keyboard's positions the account's last letter is typed on the on-screen keyboard (see log_in),
# and the master's acceptance of the account shows that it arrived.
reach_hero_choice() {
    step="main menu"
    wait_for 30 drawn main-menu || fail "the main menu is not drawn"
    wait_input_lock
    log_in main-menu "${@:3}"
    see_server_list "$1"
    if [ $# -ge 4 ]; then
        grep -q -- '-- login of demo accepted' "$transcript" ||
            fail "the login's last letter, typed on the on-screen keyboard, did not reach the master server"
    fi
    choose_first_server "$2"
}

# choose_first_server DOLL_AREA: the first server of the list leads through the game server's login and
# hero list to the hero choice (hero-choice.png), where the first slot's DOLL_AREA shows its hero's doll.
choose_first_server() {
    local colours
    step="hero choice"
    wait_input_lock
    key Return
    wait_for 30 grep -q 'SVP_ACCOUNT_HERO' "$transcript" || fail "the game server sent no hero"
    wait_for 20 settled hero-choice server-list || fail "the hero choice does not settle"
    colours=$(convert "$work/hero-choice.png" -crop "$1" +repage -format '%k' info:)
    [ "$colours" -gt 3 ] || fail "the first hero shows no doll ($colours colours where it stands)"
}

# enter_world: the first hero enters the world; the location around it fills the window (world.png).
enter_world() {
    local colours
    step="world"
    wait_input_lock
    key Return
    wait_for 30 grep -q 'SVP_ENTER_LOCATION' "$transcript" || fail "the game server did not let the hero in"
    # Bram and the wolf walk about in the demo world: a cell's step of each, with its name and shadow,
    # changes about 3300 pixels of the window.
    wait_for 20 settled world hero-choice 6000 || fail "the world does not settle on screen"
    colours=$(convert "$work/world.png" -format '%k' info:)
    [ "$colours" -gt 16 ] || fail "the world does not show ($colours colours in the window)"
}

# leave_world PREVIOUS: the right soft key through the three main radial pages, down to leaving, and OK to
# the question; the main menu shows (main-menu-again.png), settled and different from PREVIOUS.png.
leave_world() {
    local radial_key
    step="leaving the world"
    for radial_key in F2 F2 F2 Down F2; do
        wait_input_lock
        key "$radial_key"
    done
    wait_for 20 settled main-menu-again "$1" || fail "leaving the world did not show the main menu"
}

# crossed NAME PREVIOUS: a new screenshot NAME differs from PREVIOUS.png in the middle of the screen, where
# a radial menu's buttons stand: more than cross_pixels in cross_area (WxH+X+Y), which the script sets.
crossed() {
    differs "$1" "$2" && (($(area_difference "$1" "$2" "$cross_area") > cross_pixels))
}

# open_radial NAME PREVIOUS KEY...: after the keys (each once the input lock ran out) a radial menu shows
# (NAME.png): its buttons stand in the middle of the screen, where it differs from PREVIOUS.png.
open_radial() {
    local name=$1 previous=$2 radial_key
    shift 2
    for radial_key in "$@"; do
        wait_input_lock
        key "$radial_key"
    done
    wait_for 20 crossed "$name" "$previous" || fail "$* did not open the $name menu (no buttons in the middle)"
}

# --- Checks of a run in the world ---

# colour_pixels SHOT AREA COLOUR [FUZZ]: how many pixels of the area (WxH+X+Y) of SHOT.png have the colour
# (within FUZZ, 2% unless given).
colour_pixels() {
    convert "$work/$1.png[$2]" -fuzz "${4:-2%}" -fill black -opaque "$3" -fill white +opaque black \
        -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}

# area_colours SHOT AREA: how many colours the area (WxH+X+Y) of SHOT.png shows.
area_colours() {
    convert "$work/$1.png" -crop "$2" +repage -format '%k' info:
}

# end_from_main_menu: the main menu's left soft key ends the program with status 0; the log has no error
# and the test server no findings; the screenshots, the transcript and the log are kept.
end_from_main_menu() {
    step="the end"
    wait_input_lock
    key F1
    ends_cleanly "the main menu's left soft key"
    no_errors
    if grep -q '^!! ' "$transcript"; then
        fail "the test server has findings: $(grep -m 3 '^!! ' "$transcript")"
    fi
    echo "the program ended with status 0"
    cp -f "$work"/*.png "$transcript" "$log" "$kept/"
}

# view_origin HERO CURSOR HALF LIMIT: the world view's origin on one axis (game pixels) with the hero on
# cell HERO and the cursor on cell CURSOR of that axis, HALF being half the view's size: centred on the hero
# less half a cell, moved half-way towards the cursor (the hero stands on the middle of its cell, the cursor
# on its top-left corner), and kept inside 0..LIMIT.
view_origin() {
    local hero=$(($1 * 24 + 12)) cursor=$(($2 * 24))
    local at=$((hero - ($3 - 12) - (hero - cursor) / 2))
    ((at < 0)) && at=0
    ((at > $4)) && at=$4
    echo "$at"
}

# cell_point X Y: the window's x and y of the middle of cell X, Y, in the view that the hero on (hero_x,
# hero_y) and the cursor on (cursor_x, cursor_y) give, the screen drawn scale times its size of
# view_w x view_h.
cell_point() {
    local vx vy
    vx=$(view_origin "$hero_x" "$cursor_x" $((view_w / 2)) $((28 * 24 - view_w)))
    vy=$(view_origin "$hero_y" "$cursor_y" $((view_h / 2)) $((28 * 24 - view_h)))
    echo $((($1 * 24 + 12 - vx) * scale)) $((($2 * 24 + 12 - vy) * scale))
}

# click_cell X Y: a click of the mouse's first button on cell X, Y's cell_point (the hero on (hero_x, hero_y)
# never takes a step); the cursor stands there after it.
click_cell() {
    local x y
    read -r x y <<<"$(cell_point "$1" "$2")"
    xdotool mousemove --window "$window" "$x" "$y" click 1
    cursor_x=$1 cursor_y=$2
}
