#!/usr/bin/env bash
# A quest in a real window: the desktop program with the demo data, on a 24-bit X screen beside the test
# server in strict mode with the quests scenario (tools/testserver/scenarios/quests.scn: the hero enters at
# (15, 9) with the old hunter and two wolves (one blow each) beside him). From a
# prepared configuration (help hints off, the terms accepted), the main menu, the login demo / demo, the
# first server and its first hero into the world; there the map from the second main radial shows no goal.
# A click on the hunter talks to him: his offer shows and is accepted. The quest list from the second main
# radial shows the quest, whose row is checked; the map then tints the goal's location and marks the hero
# at its centre. Both wolves are killed, the quest's task is done, and the hunter, talked to again, says his
# closing words; accepted, he pays and shows no sign.
# The exit radial leads back to the main menu, whose left soft key ends the program with status 0. Every
# step waits for its packets in the test server's transcript; the log holds no error and the test server
# has no findings.
#
# usage: quests.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# Window rectangles (the screen drawn at twice its size). The map window's picture, one pixel per cell,
# lies at (96, 56) with the hero's location in its middle square of 28 x 28 from its pixel 50 on both axes:
# the hero on (15, 9) there is marked around its pixel (68, 62), and the goal's location (the quest's first
# stage marks the hero's own, where the wolves are) is that square.
hero_mark_area=24x24+318+226
goal_area=56x56+292+212
hero_mark_colour='#FAD454'
# The quest dialog's text area below its award row (the window centred at (72, 16)): its own ground alone.
dialog_area=280x150+160+260
# The map legend (176 x 158, centred at (72, 41)): the hero's mark left of its first row, below no title.
legend_mark_area=16x16+163+99
# The quest list's first row's check box.
check_area=28x28+150+54
# Pixels of the goal's square that must turn greener once it is the goal (of 3136).
goal_pixels=2000
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, the hunter's quest accepted, checked in the quest list and its goal on the" \
        "map, the wolves killed and the quest completed, out to the main menu and the end; screenshots in" \
        "$artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/quests.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

# radial PREVIOUS NAME BUTTON: the second main radial page's BUTTON (an arrow key) opens a window that
# settles on NAME.png.
radial() {
    wait_input_lock
    key F2
    wait_for 20 differs "$2-radial-1" "$1" || fail "the right soft key did not open the radial menu"
    wait_input_lock
    key F2
    wait_for 20 differs "$2-radial-2" "$2-radial-1" || fail "the right soft key did not turn the radial page"
    wait_input_lock
    key "$3"
    wait_for 20 settled "$2" "$2-radial-2" || fail "the radial's $3 button did not open $2"
}

# closed PREVIOUS NAME: the left soft key closes the window of PREVIOUS.png; the world shows (NAME.png).
closed() {
    wait_input_lock
    key F1
    wait_for 20 settled "$2" "$1" || fail "the left soft key did not close $1"
}

hero_x=15 hero_y=9 cursor_x=15 cursor_y=9

step="the map without a goal"
radial world map-plain Down
no_errors
echo "the map shows"

step="the map's legend"
wait_input_lock
key F2
wait_for 20 settled legend map-plain || fail "the right soft key did not open the legend"
legend_mark=$(colour_pixels legend "$legend_mark_area" "$hero_mark_colour" 8%)
((legend_mark >= 30)) || fail "legend.png: the hero's mark is not beside the first row ($legend_mark pixels)"
no_errors
closed legend map-again
closed map-again world-again
echo "the legend shows the map's marks"

step="talking to the hunter"
wait_input_lock
click_cell 14 9
wait_for 10 sent '> CLP_ACTION target=700 .*kind=2 ' || fail "the click on the hunter sent no talk"
wait_for 10 sent '< SVP_QUEST_DIALOG_OPEN name="wolf_hunt" dialog=1 ' || fail "the hunter made no offer"
wait_for 20 settled dialog world-again 6000 || fail "the offer does not show"
((($(area_colours dialog "$dialog_area")) <= 2)) || fail "dialog.png: the world shows through the dialog"
no_errors
echo "the hunter's offer shows"

step="accepting the quest"
wait_input_lock
key F2
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=1' || fail "the right soft key did not accept the offer"
wait_for 10 sent '< SVP_UPDATE_QUESTS_PROGRESS name="wolf_hunt" .*stage=1' || fail "the quest did not start"
wait_for 20 settled world-quest dialog 6000 || fail "the offer did not close"
no_errors
echo "the quest is accepted"

# checked: a new shot of the quest list (list-checked.png) shows its first row's check box changed.
checked() {
    shot list-checked && (($(area_difference list-checked list "$check_area") >= 20))
}

step="the quest list"
radial world-quest list Right
wait_input_lock
key Down Return
wait_for 20 checked || fail "Fire did not check the quest's row"
no_errors
closed list-checked world-list
echo "the quest list shows the quest, checked"

step="the map with the goal"
radial world-list map-quest Down
for map in map-plain map-quest; do
    marked=$(convert "$work/$map.png" -crop "$hero_mark_area" +repage -fuzz 8% -fill black -opaque "$hero_mark_colour" \
        -fill white +opaque black -format '%[fx:int((1-mean)*w*h+0.5)]' info:)
    ((marked >= 40)) || fail "$map.png: $marked pixels of the hero's mark at the map's centre"
done
greener=$(convert "$work/map-plain.png[$goal_area]" "$work/map-quest.png[$goal_area]" -fx 'v.g - u.g > 0.05 ? 1 : 0' \
    -format '%[fx:int(mean*w*h+0.5)]' info:)
((greener >= goal_pixels)) || fail "map-quest.png: $greener pixels of the goal's location are tinted"
no_errors
closed map-quest world-map
echo "the map shows the goal"

step="the wolves"
for wolf in 500:16:9 501:15:10; do
    IFS=: read -r id x y <<<"$wolf"
    wait_input_lock
    click_cell "$x" "$y"
    wait_for 10 sent "> CLP_ACTION target=$id .*kind=1 " || fail "the click on wolf $id sent no attack"
    wait_for 20 sent "< SVP_KILL_ACTOR actor_id=$id " || fail "wolf $id was not killed"
done
wait_for 10 sent '< SVP_UPDATE_QUESTS_PROGRESS name="wolf_hunt" .*stage=2' || fail "the quest's task is not done"
wait_for 10 sent '< SVP_QUEST_DIALOG_OPEN name="wolf_hunt" dialog=2 ' || fail "no dialog of the done task"
no_errors
echo "both wolves are killed and the task is done"

step="the quest completed"
wait_input_lock
click_cell 14 9
wait_for 10 sent '< SVP_QUEST_DIALOG_OPEN name="wolf_hunt" dialog=3 ' || fail "the hunter said no closing words"
wait_for 20 settled closing world-map 6000 || fail "the closing words do not show"
wait_input_lock
key F2
wait_for 10 sent '< SVP_UPDATE_QUESTS_PROGRESS name="wolf_hunt" .*stage=254' || fail "the quest was not completed"
wait_for 10 sent '< SVP_CASH_UPDATE gold=300 ' || fail "the hunter did not pay"
wait_for 10 sent '< SVP_UPDATE_NPC_ROLE actor_id=700 role=0$' || fail "the hunter still shows a sign"
wait_for 20 settled world-done closing 6000 || fail "the world does not settle"
no_errors
echo "the quest is completed and paid"

leave_world world-done
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
