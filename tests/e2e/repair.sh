#!/usr/bin/env bash
# The smith in a real window: the desktop program with the demo data, on a 24-bit X screen beside the test
# server in strict mode with the repair scenario (tools/testserver/scenarios/repair.scn: the hero enters at
# (15, 9) with the smith beside him, wearing a sword at 80 and a jacket at 25, with 250 gold). From a
# prepared configuration (help hints off, the terms accepted), the main menu, the login demo / demo, the
# first server and its first hero into the world. A click on the smith talks to him: his window lists the
# sword first, then the jacket. The right soft key repairs the sword: the repair goes out, the server
# answers with its full durability and 242 gold, and the window shows the jacket in the sword's slot and
# the gold less 8. OK ends the visit; the smith, talked to again, lists the jacket alone under the gold the
# server sent. The exit radial leads back to the main menu, whose left soft key ends the program with
# status 0. Every step waits for its packets in the test server's transcript; the log holds no error and
# the test server has no findings.
#
# usage: repair.sh BUILD_FOLDER ARTEFACT_FOLDER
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
scale=2                # window pixels to a screen pixel
view_w=320 view_h=240  # the screen in the game's pixels
# Window rectangles (the screen drawn at twice its size): the repair window (176 x 192, centred at (72, 24))
# has its first slot (32 x 32) at (76, 46) and its gold (54 x 14) at (102, 198).
slot_area=64x64+152+92
gold_area=108x28+204+396
# The first slot's durability bar, 20 x 3 at (+6, +28) of the slot, and its colour for the sword at 80
# (green 205, red 205 less three fifths).
bar_area=40x6+164+148
bar_colour='#52CF00'

# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, the smith's window opened, the sword repaired and the gold taken, the" \
        "smith's list without it the next time, out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/repair.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

hero_x=15 hero_y=9 cursor_x=15 cursor_y=9

# changed NAME OTHER AREA: AREA of NAME.png differs from OTHER.png in at least 20 pixels.
changed() {
    (($(area_difference "$1" "$2" "$3") >= 20))
}

step="talking to the smith"
wait_input_lock
click_cell 14 9
wait_for 10 sent '> CLP_ACTION target=702 .*kind=2 ' || fail "the click on the smith sent no talk"
wait_for 10 sent '< SVP_OPEN_REPAIR' || fail "the smith did not open his window"
wait_for 20 settled repair-open world 6000 || fail "the smith's window does not show"
bar=$(colour_pixels repair-open "$bar_area" "$bar_colour" 8%)
((bar >= 120)) || fail "repair-open.png: the sword's durability bar is not inside its slot ($bar pixels)"
no_errors
echo "the smith's window shows"

step="repairing the sword"
wait_input_lock
key F2
wait_for 10 sent '> CLP_REPAIR slot=2 item_id=1' || fail "the right soft key sent no repair of the sword"
wait_for 10 sent '< SVP_UPDATE_ITEM_DURABILITY slot_id=2 durability=100' || fail "the sword was not repaired"
wait_for 10 sent '< SVP_CASH_UPDATE gold=242 ' || fail "the smith took no gold"
wait_for 20 settled repair-done repair-open 6000 || fail "the window did not change"
changed repair-done repair-open "$gold_area" || fail "repair-done.png: the gold shown did not change"
changed repair-done repair-open "$slot_area" || fail "repair-done.png: the sword is still in the first slot"
no_errors
echo "the sword is repaired and the gold taken"

step="leaving the smith"
wait_input_lock
key F1
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=0' || fail "OK did not end the visit"
wait_for 20 settled world-after repair-done 6000 || fail "the smith's window did not close"
no_errors
echo "OK ends the visit"

step="the smith again"
wait_input_lock
click_cell 14 9
wait_for 20 settled repair-again world-after 6000 || fail "the smith's window does not show again"
# The sword at full durability is no longer listed: the jacket stands first, under the server's 242 gold.
((($(area_difference repair-again repair-done "$slot_area")) < 20)) || fail "repair-again.png: the first slot is not the jacket's"
((($(area_difference repair-again repair-done "$gold_area")) < 20)) || fail "repair-again.png: the gold is not 242"
wait_input_lock
key F1
wait_for 20 settled world-done repair-again 6000 || fail "the smith's window did not close again"
no_errors
echo "the smith lists the jacket alone"

leave_world world-done
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
