#!/usr/bin/env bash
# The item radial menus in a real window: the desktop program with the demo data, on a 24-bit X screen
# beside the test server in strict mode with the item radials scenario
# (tools/testserver/scenarios/itemradials.scn: the hero enters at (15, 9) where nothing moves, three swift
# potions, a helmet and a cloak in his bag). From a prepared configuration (help hints off, the terms
# accepted), the main menu, the login demo / demo, the first server and its first hero into the world;
# there the bag from the second main radial, and from its first slot's radial a potion drunk: the radial
# opened again shows the cooldown on its centre button. The helmet's radial asks whether to throw it away,
# OK sends the request and the slot empties; the cloak's radial puts the cloak on. The exit radial leads
# back to the main menu, whose left soft key ends the program with status 0. The log holds no error and the
# test server has no findings.
#
# usage: itemradials.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# The radial's centre button (the screen drawn at twice its size): 32 pixels square in the screen's middle.
centre_button_area=64x64+288+208
# Pixels of the area that must change for the cooldown to count as shown.
area_pixels=40
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, a potion drunk from the bag with its cooldown on the radial, a helmet thrown" \
        "away, a cloak put on, out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/itemradials.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

# answered PACKET SLOT: the transcript shows the client's PACKET line and, after it, the server's bag update
# of the slot.
answered() {
    grep -A 40 -E "> $1" "$transcript" | grep -q "< SVP_MY_BAG_UPDATE .*slot_id=$2 "
}

step="the bag"
wait_input_lock
key F2
wait_for 20 differs radial-1 world || fail "the right soft key did not open the radial menu"
wait_input_lock
key F2
wait_for 20 differs radial-2 radial-1 || fail "the right soft key did not turn to the second radial page"
wait_input_lock
key Up
wait_for 20 settled bag radial-2 || fail "the radial's up button did not open the bag"
no_errors
echo "the bag shows"

step="a potion drunk"
wait_input_lock
key F2
wait_for 20 settled potion-radial bag || fail "the right soft key did not open the potion's radial"
wait_input_lock
key Return
wait_for 20 answered 'CLP_USE_ITEM slot=14 target_slot=255 item_id=84' 14 || fail "the potion was not drunk"
grep -q '< SVP_ITEM_USED cooldown=20' "$transcript" || fail "the server did not answer the use"
wait_for 20 settled bag-drunk potion-radial || fail "the bag does not show again"
wait_input_lock
key F2
wait_for 20 settled potion-cooling bag-drunk || fail "the right soft key did not open the potion's radial again"
changed=$(area_difference potion-cooling potion-radial "$centre_button_area")
((changed > area_pixels)) ||
    fail "potion-cooling.png: the centre button does not show the cooldown ($changed pixels changed)"
wait_input_lock
key F1
wait_for 20 settled bag-again potion-cooling || fail "the left soft key did not close the radial"
no_errors
echo "the potion was drunk and its cooldown shows on the radial"

step="a helmet thrown away"
key Right
wait_for 20 settled bag-helmet bag-again || fail "Right did not move to the helmet"
wait_input_lock
key F2
wait_for 20 settled helmet-radial bag-helmet || fail "the right soft key did not open the helmet's radial"
wait_input_lock
key Down
wait_for 20 settled discard-question helmet-radial || fail "the radial's down button did not ask"
wait_input_lock
key F2
wait_for 20 answered 'CLP_DISCARD_ITEM slot=15 item_id=22' 15 || fail "the helmet was not thrown away"
grep -q '< SVP_MY_BAG_UPDATE item_id=0 count=0 slot_id=15 ' "$transcript" || fail "the helmet's slot is not empty"
wait_for 20 settled bag-discarded discard-question || fail "the bag does not show again"
no_errors
echo "the helmet was thrown away after the question"

step="a cloak put on"
key Right
wait_for 20 settled bag-cloak bag-discarded || fail "Right did not move to the cloak"
wait_input_lock
key F2
wait_for 20 settled cloak-radial bag-cloak || fail "the right soft key did not open the cloak's radial"
wait_input_lock
key Return
wait_for 20 answered 'CLP_USE_ITEM slot=16 target_slot=255 item_id=23' 0 || fail "the cloak was not put on"
wait_for 20 settled bag-equipped cloak-radial || fail "the bag does not show again"
wait_input_lock
key F1
wait_for 20 settled world-last bag-equipped || fail "the left soft key did not close the bag"
no_errors
echo "the cloak was put on"

leave_world world-last
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
