#!/usr/bin/env bash
# A party in a real window: the desktop program with the demo data, on a 24-bit X screen beside the test
# server in strict mode with the party scenario (tools/testserver/scenarios/party.scn: the hero enters at
# (15, 9) where nothing moves; then Bram joins the party from the next location, his health drops to a
# fifth, an item waits for the hero and is taken back, five seconds apart). From a prepared configuration
# (help hints off, the terms accepted), the main menu, the login demo / demo, the first server and its first
# hero into the world; there the party's first bar shows once Bram joins and changes with his update, and
# the party-loot mark over the right soft key shows while the item waits and is gone once it is taken back.
# The exit radial leads back to the main menu, whose left soft key ends the program with status 0. The
# log holds no error and the test server has no findings.
#
# usage: party.sh BUILD_FOLDER ARTEFACT_FOLDER
# Needs xvfb-run, xauth, xdotool and ImageMagick; exits 77 (skipped) without them, or fails under CI.
# Leaves the screenshots of every step in ARTEFACT_FOLDER; failures also leave the log, the program's
# output and the test server's transcript there.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
port=15125
program=duskmere-desktop
window_size=640x480
list_area=300x250+150+40  # as on the road
doll_area=90x78+156+36
changed_pixels=200
# Window rectangles (the screen drawn at twice its size): the first party bar below the hero's own bars
# (its name, health and energy strips), and the corner above the right soft key where the loot mark shows.
bar_area=80x44+4+86
name_area=60x18+6+94  # the bar's name, above its strips
mark_area=110x150+530+270
# The party options window (176 x 208, centred at (72, 16)): its first two rows, captions and selectors.
options_area=300x170+170+44
# Pixels of a rectangle that must change for a bar or mark to count as changed; a hidden mark leaves at
# most a few.
area_pixels=40
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, Bram's bar shown and updated, the loot mark shown and hidden, out to the" \
        "main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player

start_testserver "$root/tools/testserver/scenarios/party.scn"
start_program

step="main menu"
wait_for 30 drawn main-menu || fail "the main menu is not drawn"
wait_input_lock
log_in main-menu
see_server_list "$list_area"
choose_first_server "$doll_area"
enter_world



# light_pixels NAME AREA: how many pixels of AREA in NAME.png are nearly white, as the names' letters are.
light_pixels() {
    convert "$work/$1.png" -crop "$2" +repage -fx '(r+g+b)/3 > 0.85' -format '%[fx:int(mean*w*h+0.5)]' info:
}

# changes NAME OTHER AREA: a new shot NAME whose AREA differs from OTHER.png's in more than area_pixels.
changes() {
    shot "$1" || return 1
    (($(area_difference "$1" "$2" "$3") > area_pixels))
}

step="the party"
sent '< SVP_GROUP_ADD_HERO' && fail "Bram joined before the world settled on screen"
wait_for 20 sent '< SVP_GROUP_MEMBER_UPDATE hero_id=4 health_percent=100 ' || fail "Bram did not join"
wait_for 4 changes joined world "$bar_area" || fail "no party bar shows for Bram"
(($(light_pixels joined "$name_area") >= area_pixels)) || fail "joined.png: Bram's bar shows no name"
no_errors
echo "Bram's bar shows"

step="the member's update"
wait_for 10 sent '< SVP_GROUP_MEMBER_UPDATE hero_id=4 health_percent=20 ' || fail "Bram's update was not sent"
wait_for 4 changes updated joined "$bar_area" || fail "Bram's bar does not change with his update"
no_errors
echo "Bram's bar follows his update"

step="the loot mark"
wait_for 10 sent '< SVP_PENDING_LOOT_PRIVATE ' || fail "no item was held back"
# The mark flashes: some shot within the wait shows it.
wait_for 4 changes marked updated "$mark_area" || fail "the loot mark does not show while the item waits"
no_errors
echo "the loot mark shows"

step="the mark hidden"
wait_for 10 sent '< SVP_PENDING_LOOT_REMOVE ' || fail "the item was not taken back"
sleep 0.5
for i in 1 2 3 4; do
    shot "unmarked-$i" || fail "no screenshot"
    changed=$(area_difference "unmarked-$i" updated "$mark_area")
    ((changed <= area_pixels)) || fail "unmarked-$i.png: the loot mark still shows ($changed pixels)"
    sleep 0.3
done
(($(area_difference unmarked-4 updated "$bar_area") <= area_pixels)) || fail "Bram's bar changed by itself"
no_errors
echo "the loot mark is gone with the item"

step="the party's options"
# The first main radial's right button, the players radial's right button (the party), its centre button.
for radial_key in F2 Right Right Return; do
    wait_input_lock
    key "$radial_key"
done
wait_for 20 settled options unmarked-4 || fail "the party radial's centre button did not open the options"
colours=$(area_colours options "$options_area")
((colours >= 6)) || fail "options.png: the options window shows no rows ($colours colours)"
wait_input_lock
key F1
wait_for 20 settled options-closed options || fail "the left soft key did not close the options"
no_errors
echo "the party's options show their rows"

leave_world options-closed
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
