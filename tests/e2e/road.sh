#!/usr/bin/env bash
# The road of a new player in a real window: the desktop program with the demo data and no configuration,
# beside the demo test server on 127.0.0.1:15125, driven with keys on a 24-bit X screen through the
# first-run settings (help hints switched off), the terms of use (read to the end, accepted), the main
# menu and the login (demo / demo) to the server list. The server list counts as reached when the test
# server's transcript shows the login and the server list request and the window shows a new screen.
# The desktop program then chooses the first server and reaches the hero choice, whose first slot must show
# its hero's doll, enters the world with that hero and leaves it through the main radial menus to the main
# menu. Then through the login window's register button: a new account typed into the
# registration form, the picture code window, its code typed back, and the master's acceptance.
#
# With DM_ROAD_HANDHELD=1 the handheld program takes the road up to the server list on its emulated device
# (a 240 x 320 window; the device's key list gives Return, the arrows, F1 and F2 the same roles), and its
# login must carry client kind 2.
#
# usage: road.sh BUILD_FOLDER ARTEFACT_FOLDER
# Needs xvfb-run, xauth, xdotool and ImageMagick; exits 77 (skipped) without them. Leaves the screenshots of
# the server list, the filled registration form, the picture code window and the acceptance in
# ARTEFACT_FOLDER (server-list.png, hero-choice.png, world.png, registration-typed.png, picture-code.png, registered.png); failures also
# leave the log, the program's output, the test server's transcript and the screenshots there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
port=15125
program=duskmere-desktop
window_size=640x480
list_area=300x250+150+40  # the rows of the server list, left of its scroll bar
doll_area=90x78+156+36    # the first slot of the hero choice, where its hero stands
changed_pixels=200        # more than a caret's blink
if [ "${DM_ROAD_HANDHELD:-}" = 1 ]; then
    program=duskmere-handheld
    window_size=240x320
    list_area=190x200+20+40
    changed_pixels=50  # the same screen at a quarter of the desktop window's pixels
    # The handheld program cannot run without sound; where the X server has no sound device, SDL's silent
    # one stands in.
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
# shellcheck source=common.sh
. "$here/common.sh"

# Where it can, the run takes a network of its own (user and network namespaces, the loopback brought up)
# so that the fixed master port meets no other program; elsewhere it takes the port as it finds it.
if [ "${1:-}" = --own-network ]; then
    shift
    ip link set lo up
elif [ "${1:-}" != --inside ] && command -v unshare >/dev/null && command -v ip >/dev/null &&
    unshare -rn true 2>/dev/null; then
    exec unshare -rn "$0" --own-network "$@"
fi

if [ "${1:-}" != --inside ]; then
    [ $# -eq 2 ] || { echo "usage: $0 BUILD_FOLDER ARTEFACT_FOLDER" >&2; exit 2; }
    need_tools xvfb-run xauth xdotool import convert compare identify od
    build=$(cd "$1" && pwd)
    artefacts=$2
    rm -rf "$artefacts"
    mkdir -p "$artefacts"
    artefacts=$(cd "$artefacts" && pwd)
    status=0
    in_xvfb 24 "$artefacts/started" "$artefacts/xvfb.txt" "$0" --inside "$build" "$artefacts" || status=$?
    rm -f "$artefacts/started"
    [ "$status" -eq 0 ] || exit "$status"
    if [ "${DM_ROAD_HANDHELD:-}" = 1 ]; then
        echo "PASS: from the first run to the server list; screenshot in $artefacts/server-list.png"
    else
        echo "PASS: from the first run to the server list, the hero choice, the world and a registration with the picture code;" \
            "screenshots in $artefacts/server-list.png, hero-choice.png, world.png and picture-code.png"
    fi
    exit 0
fi

# --- Inside the X server ---
build=$2
kept=$3
touch "$4"
sanitize_runs

work=$(mktemp -d)
program_pid=""
server_pid=""
log="$work/Duskmere_systemlog.txt"
transcript="$work/testserver.txt"
config="$work/dm_common.cfg"
step="set-up"

stop() {
    local pid=$1
    [ -n "$pid" ] || return 0
    if kill -0 "$pid" 2>/dev/null; then
        kill -TERM "$pid" 2>/dev/null || true
        wait_for 20 ended "$pid" || kill -KILL "$pid" 2>/dev/null || true
    fi
    wait "$pid" 2>/dev/null || true
}

finish() {
    local status=$?
    stop "$program_pid"
    stop "$server_pid"
    [ "$status" -eq 0 ] || keep_files "$work" "$kept" "$step"
    rm -rf "$work"
    exit "$status"
}
trap finish EXIT

# True when a TCP socket listens on the port (read from the kernel's tables, without connecting).
listening() {
    awk -v port=":$(printf '%04X' "$1")" \
        'substr($2, length($2) - 4) == port && $4 == "0A" { found = 1 } END { exit !found }' /proc/net/tcp
}

# shot NAME: the window into NAME.png.
shot() {
    import -window "$window" "$work/$1.png" 2>/dev/null &&
        [ "$(identify -format '%wx%h' "$work/$1.png")" = "$window_size" ]
}

# differs NAME OTHER: a new screenshot NAME differs from OTHER.png in more than a few pixels (the caret's
# blink alone does not count).
differs() {
    local changed
    shot "$1" || return 1
    changed=$(compare -metric AE "$work/$1.png" "$work/$2.png" null: 2>&1) || true
    [ "${changed%% *}" -gt "$changed_pixels" ] 2>/dev/null
}

# settled NAME OTHER: the window shows the same screen twice a third of a second apart (the connection
# window's progress slides at every update), and it differs from OTHER.png.
settled() {
    local changed
    shot "$1-before" || return 1
    sleep 0.3
    differs "$1" "$2" || return 1
    changed=$(compare -metric AE "$work/$1.png" "$work/$1-before.png" null: 2>&1) || true
    [ "${changed%% *}" -le "$changed_pixels" ] 2>/dev/null
}

# The window shows more than two colours: a menu is drawn, not only the cleared frame.
drawn() {
    shot "$1" && [ "$(convert "$work/$1.png" -format '%k' info:)" -gt 2 ]
}

# config_bytes OFFSET COUNT: bytes of the configuration file as decimal numbers on one line.
config_bytes() {
    od -An -tu1 -j "$1" -N "$2" "$config" 2>/dev/null | tr -s ' ' | sed 's/^ //; s/ $//'
}
saved() {
    [ "$(config_bytes "$1" "$2")" = "$3" ]
}

key() {
    xdotool key --window "$window" --delay 60 "$@"
}

# A window just shown takes no keys for its first 10 updates (a third of a second at 30 updates a
# second); nothing outside shows when they are over, so the road waits a bounded second.
wait_input_lock() {
    sleep 1
}

step="preparing the run folder"
"$root/tools/run-demo.sh" --prepare "$work" "$build"
[ ! -e "$config" ] || fail "the run folder has a configuration"

step="starting the test server"
if listening "$port"; then
    fail "something already listens on 127.0.0.1:$port"
fi
"$build/tools/dm-testserver" --listen "127.0.0.1:$port" --scenario "$root/tools/testserver/scenarios/demo.scn" \
    >"$transcript" 2>&1 &
server_pid=$!
wait_for 20 listening "$port" || fail "the test server does not listen on 127.0.0.1:$port"

step="start-up"
"$work/$program" >"$work/stdout.txt" 2>"$work/stderr.txt" &
program_pid=$!
window=$(timeout 60 xdotool search --sync --name '^Duskmere Online' | head -n 1) || fail "no window appeared"
[ -n "$window" ] || fail "no window appeared"
xdotool windowfocus --sync "$window"

step="first-run settings"
wait_for 30 drawn settings || fail "the settings are not drawn"
wait_input_lock
# Down four times from the input mode row to the help hints box; Return switches it off; F2 is OK.
key Down Down Down Down Return
wait_for 10 differs settings-hints-off settings || fail "the settings did not change on the keys"
key F2
wait_for 20 saved 22 4 "0 0 0 0" || fail "the configuration was not saved with the help hints off"

step="terms of use"
wait_for 20 differs terms settings-hints-off || fail "the terms of use did not appear"
wait_input_lock
# Down until the text no longer moves: its end, where accepting is offered.
shot terms-read
for round in $(seq 1 40); do
    key Down Down Down Down Down Down Down Down Down Down
    sleep 0.3
    differs terms-scrolled terms-read || break
    mv -f "$work/terms-scrolled.png" "$work/terms-read.png"
    ((round < 40)) || fail "the terms of use do not come to an end"
done
key F2
wait_for 20 saved 26 6 "0 0 4 0 4 0" || fail "accepting the terms did not store 0.4.4"

step="main menu"
wait_for 20 differs main-menu terms-read || fail "the main menu did not appear"
wait_input_lock
key Return

step="login"
wait_for 20 differs login main-menu || fail "play did not open the login window"
wait_input_lock
# The fields offer a login and a password of their own: erased with BackSpace before typing.
erase="BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace BackSpace"
key $erase
xdotool type --window "$window" --delay 60 demo
key Return $erase
xdotool type --window "$window" --delay 60 demo
wait_for 10 differs login-typed login || fail "the typed account does not show"
key F2

step="server list"
wait_for 30 grep -q 'CLP_MASTER_GET_SERVERS' "$transcript" ||
    fail "the test server got no server list request"
grep -q '> CLP_MASTER_LOGIN ' "$transcript" || fail "the test server's transcript has no login"
wait_for 30 grep -q 'SVP_MASTER_GAME_SERVERS_END' "$transcript" || fail "the test server did not end the list"
wait_for 20 settled server-list login-typed || fail "the window does not settle on a new screen after the login"
# The rows of the list (names, flags, bars) inside the window, left of its scroll bar: more than the few
# colours of an empty or covered list.
colours=$(convert "$work/server-list.png" -crop "$list_area" +repage -format '%k' info:)
[ "$colours" -gt 4 ] || fail "the server list shows no rows ($colours colours where they stand)"
if [ "$program" = duskmere-handheld ]; then
    grep -q '> CLP_MASTER_LOGIN .*client_kind=2' "$transcript" || fail "the handheld login does not carry client kind 2"
fi
cp -f "$work/server-list.png" "$kept/"
echo "server list reached; screenshot in $kept/server-list.png"

if [ "$program" = duskmere-desktop ]; then
    step="hero choice"
    # The first server of the list (Northwind, where the demo account has two heroes); the game server's
    # login and the hero list lead to the hero choice, where each hero stands as its doll.
    wait_input_lock
    key Return
    wait_for 30 grep -q 'SVP_ACCOUNT_HERO' "$transcript" || fail "the game server sent no hero"
    wait_for 20 settled hero-choice server-list || fail "the hero choice does not settle"
    colours=$(convert "$work/hero-choice.png" -crop "$doll_area" +repage -format '%k' info:)
    [ "$colours" -gt 3 ] || fail "the first hero shows no doll ($colours colours where it stands)"
    cp -f "$work/hero-choice.png" "$kept/"
    echo "hero choice reached; screenshot in $kept/hero-choice.png"

    step="world"
    # The first hero enters the demo world; the location around it fills the window.
    wait_input_lock
    key Return
    wait_for 30 grep -q 'SVP_ENTER_LOCATION' "$transcript" || fail "the game server did not let the hero in"
    wait_for 20 settled world hero-choice || fail "the world does not settle on screen"
    colours=$(convert "$work/world.png" -format '%k' info:)
    [ "$colours" -gt 16 ] || fail "the world does not show ($colours colours in the window)"
    cp -f "$work/world.png" "$kept/"
    echo "world entered; screenshot in $kept/world.png"

    step="leaving the world"
    # The right soft key through the three main radial pages, down to leaving, and OK to the question.
    for radial_key in F2 F2 F2 Down F2; do
        wait_input_lock
        key "$radial_key"
    done
    wait_for 20 settled main-menu-again world || fail "leaving the world did not show the main menu"

    step="registration"
    # From the main menu, play, and down the login window to its register button.
    wait_input_lock
    key Return
    wait_for 20 differs login-again main-menu-again || fail "play did not open the login window"
    wait_input_lock
    key Down Down Return
    wait_for 20 differs registration login-again || fail "the register button did not open the registration form"
    wait_input_lock
    xdotool type --window "$window" --delay 60 newbie7
    key Return
    xdotool type --window "$window" --delay 60 secret77
    wait_for 10 differs registration-typed registration || fail "the typed account does not show"
    key F2

    step="picture code"
    wait_for 30 grep -q 'SVP_MASTER_CODE ' "$transcript" || fail "the test server sent no picture code"
    grep -q '> CLP_MASTER_REGISTER .*newbie7' "$transcript" || fail "the test server's transcript has no registration"
    wait_for 20 settled picture-code registration-typed || fail "the picture code window does not settle"
    wait_input_lock
    xdotool type --window "$window" --delay 60 4711
    wait_for 10 differs picture-code-typed picture-code || fail "the typed code does not show"
    key F2
    wait_for 30 grep -q 'account newbie7 registered' "$transcript" || fail "the test server did not register the account"
    wait_for 20 settled registered picture-code-typed || fail "the window does not settle after the registration"
fi
if grep -q '^!! ' "$transcript"; then
    fail "the test server has findings"
fi
if grep -q 'ERROR' "$log"; then
    fail "the log has errors"
fi
if grep -q 'secret77' "$log"; then
    fail "the log holds the password"
fi
if [ "$program" = duskmere-desktop ]; then
    cp -f "$work/registration-typed.png" "$work/picture-code.png" "$work/registered.png" "$kept/"
    echo "account registered; screenshot of the picture code in $kept/picture-code.png"
fi
cp -f "$transcript" "$log" "$kept/"
