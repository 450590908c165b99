#!/usr/bin/env bash
# The hero's items in a real window: the desktop program with the demo data, on a 24-bit X screen beside
# the test server in strict mode with the items scenario (tools/testserver/scenarios/items.scn: the hero
# enters at (15, 9) where nothing moves, his cloak slot empty and a cloak in his bag). From a prepared
# configuration (help hints off, the terms accepted), the main menu, the login demo / demo, the first server
# and its first hero into the world; there the first main radial's character window, whose first doll slot
# (the cloak's) opens the item choice: the cloak is put on (the slot shows its icon and the doll changes)
# and taken off again (the slot is empty as before). Then the bag from the second main radial and the
# information of its first item. The exit radial leads back to the main menu, whose left soft key ends the
# program with status 0. The log holds no error and the test server has no findings.
#
# usage: items.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# Window rectangles (the screen drawn at twice its size). The character window (176 x 208) is centred at
# (72, 16): its first doll slot lies at (4, 60) within it, 32 pixels square, and the hero's doll stands left
# of the name, above the slots.
cloak_slot_area=64x64+152+152
char_doll_area=80x116+144+32
# The doll's stage at (4, 4) of the window (36 x 38), whose dark ground surrounds the doll below the
# window's top edge.
stage_area=72x76+152+40
stage_colour='#101829'

# Pixels of a rectangle that must change for a slot or a doll to count as changed; the focus frame's own
# picture stays, so an emptied slot leaves at most a few.
area_pixels=40
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, a cloak put on and taken off in the character window, the bag and an item's" \
        "information, out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/items.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

# chosen PACKET: the transcript shows the client's PACKET line and, after it, the server's bag update.
chosen() {
    grep -A 40 -E "> $1" "$transcript" | grep -q '< SVP_MY_BAG_UPDATE'
}

step="the character window"
wait_input_lock
key F2
wait_for 20 differs radial world || fail "the right soft key did not open the radial menu"
wait_input_lock
key Up
wait_for 20 settled char radial || fail "the radial's up button did not open the character window"
stage=$(colour_pixels char "$stage_area" "$stage_colour" 4%)
((stage >= 2000)) || fail "char.png: the hero's doll stands on no stage of its own ($stage pixels)"
no_errors
echo "the character window shows"

step="a cloak put on"
wait_input_lock
key Return
wait_for 20 differs choice char || fail "Fire on the cloak slot did not open the item choice"
wait_input_lock
key Return
wait_for 20 chosen 'CLP_USE_ITEM slot=16 target_slot=0 item_id=23' || fail "the cloak was not put on"
wait_for 20 settled char-cloak choice || fail "the character window does not show again"
(($(area_difference char-cloak char "$cloak_slot_area") > area_pixels)) ||
    fail "char-cloak.png: the cloak slot does not show the cloak"
(($(area_difference char-cloak char "$char_doll_area") > area_pixels)) ||
    fail "char-cloak.png: the doll does not wear the cloak"
no_errors
echo "the cloak shows in its slot and on the doll"

step="the cloak taken off"
wait_input_lock
key Return
wait_for 20 differs choice-worn char-cloak || fail "Fire on the cloak slot did not open the item choice"
wait_input_lock
key Return
wait_for 20 chosen 'CLP_MOVE_ITEM slot=0 item_id=23' || fail "the cloak was not taken off"
wait_for 20 settled char-again choice-worn || fail "the character window does not show again"
changed=$(area_difference char-again char "$cloak_slot_area")
((changed <= area_pixels)) || fail "char-again.png: the cloak slot is not empty again ($changed pixels)"
no_errors
echo "the cloak slot is empty again"

step="the bag"
wait_input_lock
key F1
wait_for 20 settled world-again char-again || fail "the left soft key did not close the character window"
wait_input_lock
key F2
wait_for 20 differs radial-1 world-again || fail "the right soft key did not open the radial menu"
wait_input_lock
key F2
wait_for 20 differs radial-2 radial-1 || fail "the right soft key did not turn to the second radial page"
wait_input_lock
key Up
wait_for 20 settled bag radial-2 || fail "the radial's up button did not open the bag"
no_errors
echo "the bag shows"

step="an item's information"
wait_input_lock
key Return
wait_for 20 settled item-info bag || fail "Fire on the first bag slot did not open the item's information"
wait_input_lock
key F1
wait_for 20 settled bag-again item-info || fail "the left soft key did not close the item's information"
changed=$(compare -metric AE "$work/bag-again.png" "$work/bag.png" null: 2>&1) || true
[ "${changed%% *}" -le "$changed_pixels" ] 2>/dev/null || fail "bag-again.png: the bag looks different"
wait_input_lock
key F1
wait_for 20 settled world-last bag-again || fail "the left soft key did not close the bag"
no_errors
echo "the first bag item's information shows"

leave_world world-last
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
