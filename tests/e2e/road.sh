#!/usr/bin/env bash
# The road of a new player in a real window: the desktop program with the demo data and no configuration,
# beside the demo test server on 127.0.0.1:15125, driven with keys on a 24-bit X screen through the
# first-run settings (help hints switched off), the terms of use (read to the end, accepted), the main
# menu and the login (demo / demo, the account's last letter typed on the on-screen keyboard that the login
# window's keyboard key shows and closes again) to the server list. The server list counts as reached when
# the test server's transcript shows the login and the server list request and the window shows a new
# screen.
# The desktop program then chooses the first server and reaches the hero choice, whose first slot must show
# its hero's doll, enters the world with that hero and leaves it through the main radial menus to the main
# menu. Then through the login window's register button: a new account typed into the
# registration form, the picture code window, its code typed back, and the master's acceptance.
#
# The desktop program's first run speaks the game's default language (Russian): its first saved settings
# must keep language 1. With DM_ROAD_HANDHELD=1 the handheld program takes the road up to the server list on
# its emulated device (a 240 x 320 window; the device's key list gives Return, the arrows, F1 and F2 the same
# roles) as a first run in English, its folder prepared by tools/run-demo.sh --english: the settings file it
# finds names English (language 0, volume 64) and its first saved settings keep it; its login must carry
# client kind 2.
#
# usage: road.sh BUILD_FOLDER ARTEFACT_FOLDER
# Needs xvfb-run, xauth, xdotool and ImageMagick; exits 77 (skipped) without them. Leaves the screenshots of
# the on-screen keyboard, the server list, the filled registration form, the picture code window and the
# acceptance in ARTEFACT_FOLDER (keyboard.png, server-list.png, hero-choice.png, world.png,
# registration-typed.png, picture-code.png, registered.png); failures also leave the log, the program's
# output, the test server's transcript and the screenshots there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
port=15125
program=duskmere-desktop
window_size=640x480
list_area=300x250+150+40  # the rows of the server list, left of its scroll bar
doll_area=90x78+156+36    # the first slot of the hero choice, where its hero stands
changed_pixels=200        # more than a caret's blink
keyboard_key="320 460"    # the login window's keyboard key
keyboard_o="440 250"      # the letter o on the on-screen keyboard, its second row's ninth key
if [ "${DM_ROAD_HANDHELD:-}" = 1 ]; then
    program=duskmere-handheld
    window_size=240x320
    list_area=190x200+20+40
    changed_pixels=50  # the same screen at a quarter of the desktop window's pixels
    keyboard_key="120 310"
    keyboard_o="165 235"
    # The handheld program cannot run without sound; where the X server has no sound device, SDL's silent
    # one stands in.
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
# shellcheck source=common.sh
. "$here/common.sh"

# Where it can, the run takes a network of its own (user and network namespaces, the loopback brought up)
# so that the fixed master port meets no other program; elsewhere it takes the port as it finds it.
own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify od
    run_in_xvfb "$@"
    if [ "${DM_ROAD_HANDHELD:-}" = 1 ]; then
        echo "PASS: from the first run to the server list; screenshot in $artefacts/server-list.png"
    else
        echo "PASS: from the first run to the server list, the hero choice, the world and a registration with the picture code;" \
            "screenshots in $artefacts/server-list.png, hero-choice.png, world.png and picture-code.png"
    fi
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"
config="$work/dm_common.cfg"

# config_bytes OFFSET COUNT: bytes of the configuration file as decimal numbers on one line.
config_bytes() {
    od -An -tu1 -j "$1" -N "$2" "$config" 2>/dev/null | tr -s ' ' | sed 's/^ //; s/ $//'
}
saved() {
    [ "$(config_bytes "$1" "$2")" = "$3" ]
}

step="preparing the run folder"
if [ "$program" = duskmere-handheld ]; then
    "$root/tools/run-demo.sh" --prepare --english "$work" "$build"
    saved 12 2 "0 64" || fail "the first run in English has no settings naming English"
    language=0
else
    "$root/tools/run-demo.sh" --prepare "$work" "$build"
    [ ! -e "$config" ] || fail "the run folder has a configuration"
    language=1
fi

start_testserver "$root/tools/testserver/scenarios/demo.scn"
start_program

step="first-run settings"
wait_for 30 drawn settings || fail "the settings are not drawn"
wait_input_lock
# Down four times from the input mode row to the help hints box; Return switches it off; F2 is OK.
key Down Down Down Down Return
wait_for 10 differs settings-hints-off settings || fail "the settings did not change on the keys"
key F2
wait_for 20 saved 22 4 "0 0 0 0" || fail "the configuration was not saved with the help hints off"
saved 12 1 "$language" || fail "the first saved settings do not keep language $language: $(config_bytes 12 1)"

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
log_in main-menu "$keyboard_key" "$keyboard_o"
see_server_list "$list_area"
grep -q -- '-- login of demo accepted' "$transcript" ||
    fail "the login's last letter, typed on the on-screen keyboard, did not reach the master server"
if [ "$program" = duskmere-handheld ]; then
    grep -q '> CLP_MASTER_LOGIN .*client_kind=2' "$transcript" || fail "the handheld login does not carry client kind 2"
fi
cp -f "$work/keyboard.png" "$work/server-list.png" "$kept/"
echo "server list reached; screenshots in $kept/keyboard.png and $kept/server-list.png"
if [ "$program" = duskmere-desktop ]; then
    # No line crosses the list near the bottom of its window (at y 198, twice the size 396).
    for shown in settings server-list; do
        line=$(colour_pixels "$shown" 300x2+160+396 '#94AAD6' 4%)
        ((line < 40)) || fail "$shown.png: a line crosses the window's content ($line pixels)"
    done
fi

if [ "$program" = duskmere-desktop ]; then
    choose_first_server "$doll_area"
    line=$(colour_pixels hero-choice 300x2+160+396 '#94AAD6' 4%)
    ((line < 40)) || fail "hero-choice.png: a line crosses the window's content ($line pixels)"
    cp -f "$work/hero-choice.png" "$kept/"
    echo "hero choice reached; screenshot in $kept/hero-choice.png"
    enter_world
    cp -f "$work/world.png" "$kept/"
    echo "world entered; screenshot in $kept/world.png"
    leave_world world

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
