#!/usr/bin/env bash
# The chat window and two stacked targets in a real window: the desktop program with the demo data, on a
# 24-bit X screen beside the test server in strict mode with the targets scenario
# (tools/testserver/scenarios/targets.scn: a wolf stands on a wolf's corpse beside the hero). From a
# prepared configuration, the main menu, the login demo / demo, the first server and its first hero into
# the world; there the chat window opens from the second main radial page's centre button, a typed line
# with ":)" is sent and echoed in the history, another hero's line with a smiley arrives, and both smileys
# show in the history. Then a click on the wolf over the corpse opens the targets window: the wolf in the game screen's
# target panel, Down to the corpse clears it, OK sends the loot request. Again the targets window opens
# (OK on the cursor's cell) and the server takes the wolf away while it is open: the corpse row alone is
# left, and OK loots it. The exit radial leads back to the main menu, whose left soft key ends the program
# with status 0. The log holds no error and the test server no finding.
#
# usage: targets.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# Pixels of the world that may change between two shots a third of a second apart: the wolf's idle
# animation and the fading cursor, also under the chat window.
moving=3000
# The game screen's target panel: 88 x 30 in the screen's top right corner, drawn at twice its size.
panel_area=176x60+464+0
# The wolf's cell (16, 9) in the view of the hero on (15, 9) with the cursor on it: the view's origin is
# (218, 114) (see fight.sh), the cell's middle 12 pixels in.
wolf_click="356 228"
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: a chat line with a smiley sent, echoed and answered; the wolf over its corpse chosen" \
        "through the targets window, looted, and again with the wolf taken away; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/targets.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

# smiley_pixels NAME: how many pixels of NAME.png have the smileys' yellow.
smiley_pixels() {
    convert "$work/$1.png" -fuzz 3% -fill black -opaque '#F8D020' -fill white +opaque black \
        -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}

step="the chat window"
wait_input_lock
key F2
wait_for 20 differs radial-1 world || fail "the right soft key did not open the radial menu"
wait_input_lock
key F2
wait_for 20 differs radial-2 radial-1 || fail "the right soft key did not turn to the second radial page"
wait_input_lock
key Return
wait_for 20 settled chat radial-2 $moving || fail "the second radial's centre button did not open the chat window"
empty=$(smiley_pixels chat)
wait_input_lock
xdotool type --window "$window" --delay 80 'Hi :)'
wait_for 10 differs chat-typed chat || fail "the typed line does not show"
key F2
wait_for 10 sent '> CLP_CHAT_MSG .*Hi :\)' || fail "F2 did not send the typed line"
wait_for 10 sent '< SVP_CHAT_MSG .*Bram.*Well met' || fail "the other hero's line was not sent"
wait_for 20 settled chat-lines chat-typed $moving || fail "the chat lines do not settle"
shown=$(smiley_pixels chat-lines)
((shown >= empty + 200)) || fail "chat-lines.png: $shown smiley pixels, $empty before the lines"
no_errors
echo "the typed line was sent and echoed, the other hero's line arrived, both smileys show"
wait_input_lock
key F1
wait_for 20 settled world-again chat-lines $moving || fail "the chat window does not close"

step="two targets"
# The window lists the corpse before the wolf and opens on the corpse's row; the panel shows the focused
# row's actor only.
# shellcheck disable=SC2086
xdotool mousemove --window "$window" $wolf_click click 1
wait_for 20 settled targets world-again $moving || fail "a click on the wolf over its corpse opened no window"
wait_input_lock
key Down
wait_for 20 settled wolf-row targets $moving || fail "Down does not move to the wolf's row"
shown=$(area_difference targets wolf-row "$panel_area")
((shown > changed_pixels)) || fail "targets.png, wolf-row.png: the target panel differs in $shown pixels"
key Up
wait_for 20 settled corpse-row wolf-row $moving || fail "Up does not move back to the corpse's row"
cleared=$(area_difference targets corpse-row "$panel_area")
((cleared <= changed_pixels)) || fail "targets.png, corpse-row.png: the cleared panel differs in $cleared pixels"
key Return
wait_for 10 sent '> CLP_LOOT target=700 ' || fail "OK on the corpse's row did not loot it"
wait_for 20 settled looted corpse-row $moving || fail "the targets window does not close"
no_errors
echo "the wolf's row showed it in the target panel, the corpse's row cleared it and was looted"

step="the wolf taken away"
wait_input_lock
key Return
wait_for 20 settled targets-again looted $moving || fail "OK on the stack did not open the targets window again"
wait_input_lock
key Down
wait_for 20 settled wolf-again targets-again $moving || fail "Down does not move to the wolf's row"
sent '< SVP_REMOVE_ACTOR ' && fail "the wolf went before its row was focused: the scenario's wait is too short"
shown=$(area_difference targets-again wolf-again "$panel_area")
((shown > changed_pixels)) || fail "wolf-again.png: the target panel differs in $shown pixels"
# The scenario takes the wolf away 25 seconds after the first loot, whatever the speed of the steps above.
wait_for 45 sent '< SVP_REMOVE_ACTOR actor_id=500' || fail "the server did not take the wolf away"
wait_for 20 settled corpse-left wolf-again $moving || fail "the window does not change as the wolf goes"
cleared=$(area_difference targets-again corpse-left "$panel_area")
((cleared <= changed_pixels)) || fail "corpse-left.png: the target panel differs in $cleared pixels"
wait_input_lock
key Return
wait_for 10 test "$(grep -c '> CLP_LOOT target=700 ' "$transcript")" -eq 2 ||
    fail "OK on the corpse's row left alone did not loot it"
wait_for 20 settled looted-again corpse-left $moving || fail "the targets window does not close"
no_errors
echo "with the wolf taken away from its focused row the corpse's row was left, the panel cleared, and looted"

leave_world looted-again
end_from_main_menu
grep -q 'unfinished' "$transcript" && fail "the scenario did not finish"
true
