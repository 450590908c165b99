#!/usr/bin/env bash
# The party loot window in a real window: the desktop program with the demo data, on a 24-bit X screen
# beside the test server in strict mode with the party loot scenario
# (tools/testserver/scenarios/partyloot.scn: the hero leads Bram, out of view, and Cara; an item waits on
# each page). From a prepared configuration (help hints off, the terms accepted), the main menu, the login
# demo / demo, the first server and its first hero into the world; there the first main radial's down button
# opens the party loot window, whose private item counts its seconds down and is taken (the server puts it
# into the bag), and the selector turns to the vote page and the leader page, whose item the members window
# gives to the hero (into the bag). The exit radial leads back to the main menu, whose left soft key ends
# the program with status 0. The log holds no error and the test server has no findings.
#
# usage: partyloot.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# The window's first row of slots (the screen drawn at twice its size): the loot window's frame is centred,
# its grid 39 pixels below the frame's top.
row_area=352x44+144+108
# The window's upper part: its page title and first rows.
page_area=352x120+144+36
# Left of the page selector in the window's top band: the band alone, no word of a title.
band_area=24x52+152+40
# Pixels of an area that must change for a count, a slot or a page to count as changed.
area_pixels=4
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, the party loot window from the first main radial, a private item counting" \
        "down and taken into the bag, the vote and leader pages, out to the main menu and the end;" \
        "screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/partyloot.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

step="the party's loot"
wait_for 20 sent '< SVP_PENDING_LOOT_LEADER ' || fail "the items were not held back"
no_errors
echo "an item waits on each page"

step="the party loot window"
wait_input_lock
key F2
wait_for 20 differs radial-1 world || fail "the right soft key did not open the radial menu"
wait_input_lock
key Down
wait_for 20 differs loot radial-1 || fail "the radial's down button did not open the party loot window"
(($(area_colours loot "$band_area") <= 2)) || fail "loot.png: a title shows beside the page selector"
wait_input_lock
key Down
sleep 0.5
no_errors
echo "the party loot window shows"

step="the countdown"
shot count-1 || fail "no screenshot"
counted=0
for i in 1 2 3 4; do
    sleep 0.6
    shot "count-$((i + 1))" || fail "no screenshot"
    if (($(area_difference "count-$((i + 1))" count-1 "$row_area") > area_pixels)); then
        counted=1
        break
    fi
done
((counted)) || fail "count-1.png: the private item's seconds do not change"
echo "the private item counts down"

step="the take"
key F2
wait_for 10 sent '> CLP_PRIVATE_LOOT loot_id=1' || fail "the right soft key did not take the item"
wait_for 10 sent '< SVP_PENDING_LOOT_REMOVE list=0 loot_id=1' || fail "the server did not answer the take"
wait_for 10 sent '< SVP_MY_BAG_UPDATE item_id=80 ' || fail "the item was not put into the bag"
sleep 0.5
shot taken || fail "no screenshot"
(($(area_difference taken count-1 "$row_area") > area_pixels)) || fail "taken.png: the taken item still shows"
no_errors
echo "the private item is taken into the bag"

step="the pages"
key Up
sleep 0.4
key Right
wait_for 10 differs vote-page taken || fail "the selector did not turn to the vote page"
(($(area_difference vote-page taken "$page_area") > area_pixels)) || fail "vote-page.png: the page did not change"
key Right
wait_for 10 differs leader-page vote-page || fail "the selector did not turn to the leader page"
(($(area_difference leader-page vote-page "$page_area") > area_pixels)) ||
    fail "leader-page.png: the page did not change"
no_errors
echo "the vote and leader pages show"

step="the allotment"
key Down
sleep 0.4
key F2
wait_for 10 differs members leader-page || fail "the right soft key did not open the members window"
wait_input_lock
key Return
wait_for 10 sent '> CLP_LOOT_ASSIGN .*loot_id=3' || fail "choosing the hero did not give the item out"
wait_for 10 sent '< SVP_PENDING_LOOT_REMOVE list=1 loot_id=3' || fail "the server did not answer the allotment"
wait_for 10 sent '< SVP_MY_BAG_UPDATE item_id=1 ' || fail "the given item was not put into the bag"
no_errors
echo "the leader's item is given to the hero"

step="the window closed"
key F1
sleep 0.5
shot world-again || fail "no screenshot"
no_errors

leave_world world-again
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
