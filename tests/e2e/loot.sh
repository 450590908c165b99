#!/usr/bin/env bash
# Looting in a real window: the desktop program with the demo data, on a 24-bit X screen beside the test
# server in strict mode with the loot scenario (tools/testserver/scenarios/loot.scn: the hero enters at
# (15, 9) between a wolf that dies to one blow and a locked chest of ten stacks). From a prepared
# configuration, the main menu, the login demo / demo, the first server and its first hero into the world;
# there a click kills the wolf and a click on its corpse opens the loot window: one stack is taken by its
# slot, the rest with the take-all slot, which closes the window. A click on the chest shows the waiting
# window until the chest opens; take-all then fills the bag until a stack does not fit and the warning
# shows. The exit radial leads back to the main menu, whose left soft key ends the program with status 0.
# Every step waits for its packets in the test server's transcript and every screenshot after a take is
# compared with the one before; the log holds no error and the test server has no findings.
#
# usage: loot.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# The loot window (176 pixels wide) is centred at x 72, its strip of slots at its top, y 16: the first
# stack's slot, right of the take-all slot and the left arrow, and the strip as a whole.
strip_area=352x68+144+32
# The loot window's bottom rim (its light line 206 rows below its top) lies on the screen, and the
# waiting window's track (108 x 20 at (106, 110), the window centred) is the track's dark colour where the
# sliding picture is not.
rim_area=300x2+170+444
rim_colour='#94AAD6'
track_area=216x40+212+220
track_colour='#101829'

# Pixels of the strip that must change for a take to count as shown.
strip_pixels=100
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, a wolf's corpse looted by slot and take-all, a locked chest opened and taken" \
        "from until the bag was full, out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/loot.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

# click X Y HERO_X HERO_Y CURSOR_X CURSOR_Y: a click of the mouse's first button on the middle of cell X, Y
# while the hero and the cursor stand on those cells (they place the view).
click() {
    local view_x view_y
    view_x=$(view_origin "$3" "$5" $((view_w / 2)) $((28 * 24 - view_w)))
    view_y=$(view_origin "$4" "$6" $((view_h / 2)) $((28 * 24 - view_h)))
    xdotool mousemove --window "$window" $((($1 * 24 + 12 - view_x) * scale)) $((($2 * 24 + 12 - view_y) * scale)) \
        click 1
}

# answered PATTERN: the transcript has the client's line matching it and, after it, a bag update.
answered() {
    grep -A 20 -E "$1" "$transcript" | grep -q '< SVP_MY_BAG_UPDATE'
}

# took NAME PREVIOUS PATTERN: the take is sent (PATTERN in the transcript), the bag's update follows, and the
# window settles on NAME.png, whose strip differs from PREVIOUS.png's.
took() {
    wait_for 10 sent "$3" || fail "no $3 was sent"
    wait_for 10 answered "$3" || fail "the take was not answered"
    wait_for 20 settled "$1" "$2" || fail "the window does not settle after the take"
    (($(area_difference "$1" "$2" "$strip_area") > strip_pixels)) || fail "$1.png: the strip did not change"
    no_errors
}

step="the wolf killed"
click 16 9 15 9 15 9
wait_for 10 sent '> CLP_ACTION target=500 .*kind=1 ' || fail "the click on the wolf sent no attack"
wait_for 20 sent '< SVP_KILL_ACTOR actor_id=500 corpse_id=500 ' || fail "the wolf was not killed"
wait_for 20 settled corpse world 6000 || fail "the world does not settle after the kill"
echo "the wolf lies dead on 16, 9"

step="the corpse's loot window"
# The world may settle while the wolf's dying still plays; a click on a dying wolf does nothing, so the
# corpse is clicked again until it answers.
requested=""
for attempt in 1 2 3; do
    click 16 9 15 9 16 9
    if wait_for 5 sent '> CLP_LOOT target=500 '; then
        requested=$attempt
        break
    fi
done
[ -n "$requested" ] || fail "three clicks on the corpse sent no loot request"
wait_for 10 sent '< SVP_COMMAND command=4' || fail "the corpse's loot was not sent"
wait_for 20 settled loot corpse || fail "the loot window does not show"
(($(area_difference loot corpse "$strip_area") > strip_pixels)) || fail "loot.png: no strip of slots shows"
rim=$(colour_pixels loot "$rim_area" "$rim_colour" 4%)
((rim >= 500)) || fail "loot.png: the window's bottom edge is not on the screen ($rim pixels)"
no_errors
echo "the loot window shows the corpse's stacks"

step="a stack taken by its slot"
wait_input_lock
key Right
sleep 0.3
key Return
took loot-taken loot '> CLP_LOOT_TAKE index=0 count=4'
echo "the first stack is taken"

step="the rest taken all at once"
key Left
sleep 0.3
key Return
wait_for 10 sent '> CLP_LOOT_TAKE index=2 count=1' || fail "take-all did not take the last stack"
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=1' || fail "the emptied corpse was not answered"
wait_for 20 settled looted loot-taken 6000 || fail "the loot window did not close"
(($(area_difference looted corpse "$strip_area") <= strip_pixels * 20)) || fail "looted.png: the loot window stays"
no_errors
echo "the corpse is emptied and the window closed"

step="the locked chest"
click 14 9 15 9 16 9
wait_for 10 sent '> CLP_ACTION target=600 .*kind=3 ' || fail "the click on the chest sent no use"
wait_for 10 sent '< SVP_COMMAND command=3' || fail "the chest did not start to open"
# The waiting window's picture slides at every update: the window never settles while it shows.
wait_for 10 differs waiting looted || fail "the waiting window does not show"
track=$(colour_pixels waiting "$track_area" "$track_colour" 4%)
((track >= 4000)) || fail "waiting.png: the waiting bar has no track ($track pixels)"
wait_for 10 sent '< SVP_COMMAND command=4' || fail "the chest did not open"
wait_for 20 settled chest waiting || fail "the chest's loot window does not show"
(($(area_difference chest looted "$strip_area") > strip_pixels)) || fail "chest.png: no strip of slots shows"
no_errors
echo "the waiting window showed until the chest opened"

step="taken until the bag is full"
wait_input_lock
key Return
wait_for 10 sent '> CLP_LOOT_TAKE index=9 ' || fail "take-all did not reach the last stack"
wait_for 20 settled warning chest || fail "the window does not settle after take-all"
(($(area_difference warning chest "$strip_area") > strip_pixels)) || fail "warning.png: the strip did not change"
(($(grep -c '> CLP_DIALOG_ANSWER answer=1' "$transcript") == 1)) || fail "the chest was answered as emptied"
no_errors
echo "the bag is full and the warning shows"

step="the warning and the chest closed"
wait_input_lock
key F1
wait_for 20 settled warning-closed warning || fail "the warning did not close"
wait_input_lock
key F1
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=0' || fail "the chest's window was not cancelled"
wait_for 20 settled world-last warning-closed 6000 || fail "the chest's window did not close"
no_errors
echo "the chest's window is closed"

leave_world world-last
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
