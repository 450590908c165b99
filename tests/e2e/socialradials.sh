#!/usr/bin/env bash
# The social radial menus in a real window: the desktop program with the demo data, on a 24-bit X screen
# beside the test server in strict mode with the social radials scenario
# (tools/testserver/scenarios/socialradials.scn: the hero enters at (15, 9) with the old hunter and a wolf
# beside him and Bram, a trading bot, at (18, 12)). From a prepared configuration (help hints off, the terms
# accepted), the main menu, the login demo / demo, the first server and its first hero into the world;
# there the first main radial's players button opens the players radial, whose right button opens the party
# radial, whose up button lets a click on Bram invite him into the party. A click on the hunter takes his
# quest and a click on the wolf kills it: the quest's closing dialog is stored and the party's items wait.
# The party loot window's vote page opens the vote radial, whose up button votes yes; the quest list's
# right soft key opens the quest radial, whose down button asks whether to abandon the quest, and OK
# abandons it. Last the players radial's up button lets a click on Bram ask him to trade: the trade window
# opens and is closed. Every radial's screenshot differs from the screen below it in the middle of the
# screen, where its buttons stand. The exit radial leads back to the main menu, whose left soft key ends the
# program with status 0. Every step waits for its packets in the test server's transcript; the log holds no
# error and the test server has no findings.
#
# usage: socialradials.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# The middle of the window (the screen drawn at twice its size), where a radial menu's five buttons stand.
cross_area=200x200+220+140
# Pixels of the middle that must change for a radial menu to count as shown.
cross_pixels=2000
# The party loot window's page title, and the pixels of it that change with the page. While the party's
# items wait, their seconds count down and the game screen's loot mark flashes: the screens with the loot
# window are compared, not waited for to settle, and the others settle with an allowance.
title_area=240x40+200+50
title_pixels=20
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, Bram invited through the players and party radials, the wolf hunt taken" \
        "and the wolf killed, a vote from the vote radial, the quest abandoned from the quest radial, a" \
        "trade with Bram from the players radial, out to the main menu and the end; screenshots in" \
        "$artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/socialradials.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

# turned NAME PREVIOUS: a new screenshot NAME shows another page title of the party loot window than
# PREVIOUS.png.
turned() {
    differs "$1" "$2" && (($(area_difference "$1" "$2" "$title_area") > title_pixels))
}

hero_x=15 hero_y=9 cursor_x=15 cursor_y=9

step="the party invite"
open_radial radial-main world F2
open_radial radial-players radial-main Right
open_radial radial-party radial-players Right
wait_input_lock
key Up
wait_for 20 settled world-invite radial-party 6000 || fail "the party radial's up button did not close it"
click_cell 18 12
wait_for 10 sent '> CLP_GROUP_INVITE hero_id=4' || fail "the click on Bram sent no invite"
wait_for 10 sent '< SVP_GROUP_ADD_HERO hero_id=4 ' || fail "Bram did not join the party"
wait_for 10 sent '< SVP_GROUP_UPDATE leader_id=1 ' || fail "the hero does not lead the party"
no_errors
echo "Bram joins the party the hero leads"

step="the quest"
wait_input_lock
click_cell 14 9
wait_for 10 sent '> CLP_ACTION target=700 .*kind=2 ' || fail "the click on the hunter sent no talk"
wait_for 10 sent '< SVP_QUEST_DIALOG_OPEN name="wolf_hunt" dialog=1 ' || fail "the hunter made no offer"
wait_for 20 settled dialog world-invite 6000 || fail "the offer does not show"
wait_input_lock
key F2
wait_for 10 sent '< SVP_UPDATE_QUESTS_PROGRESS name="wolf_hunt" .*stage=1' || fail "the quest did not start"
wait_input_lock
click_cell 16 9
wait_for 10 sent '> CLP_ACTION target=500 .*kind=1 ' || fail "the click on the wolf sent no attack"
wait_for 20 sent '< SVP_KILL_ACTOR actor_id=500 ' || fail "the wolf was not killed"
wait_for 10 sent '< SVP_QUEST_DIALOG_OPEN name="wolf_hunt" dialog=2 ' || fail "no dialog of the done task"
wait_for 10 sent '< SVP_PENDING_LOOT_VOTE .*loot_id=3' || fail "no item was put to the vote"
wait_for 20 settled world-kill dialog 6000 || fail "the world does not settle after the kill"
no_errors
echo "the quest is taken and its task done; the party's items wait"

step="the vote"
open_radial radial-loot-main world-kill F2
wait_input_lock
key Down
wait_for 20 differs loot radial-loot-main || fail "the first main radial's down button did not open the party loot"
wait_input_lock
key Right
wait_for 20 turned vote-page loot || fail "the selector did not turn to the vote page (its title did not change)"
wait_input_lock
key Down
open_radial radial-vote vote-page F2
wait_input_lock
key Up
wait_for 10 sent '> CLP_LOOT_VOTE vote=1 loot_id=3' || fail "the vote radial's up button sent no vote"
wait_for 20 sent '< SVP_PENDING_LOOT_REMOVE list=2 loot_id=3' || fail "the vote was not settled"
wait_input_lock
key F1
wait_for 20 settled world-vote vote-page 6000 || fail "the left soft key did not close the party loot"
no_errors
echo "the hero votes yes on the party's item"

step="the abandoned quest"
open_radial radial-quest-main world-vote F2
open_radial radial-quest-second radial-quest-main F2
wait_input_lock
key Right
wait_for 20 settled list radial-quest-second 6000 || fail "the second main radial's right button did not open the quest list"
open_radial radial-quest list F2
wait_input_lock
key Down
wait_for 20 settled question radial-quest 6000 || fail "the quest radial's down button asked nothing"
wait_input_lock
key F2
wait_for 10 sent '> CLP_ABANDON_QUEST quest="wolf_hunt"' || fail "OK did not abandon the quest"
wait_for 10 sent '< SVP_UPDATE_QUESTS_PROGRESS name="wolf_hunt" .*stage=255' || fail "the quest did not end"
wait_for 20 settled list-empty question 6000 || fail "the question did not close"
wait_input_lock
key F1
wait_for 20 settled world-abandoned list-empty 6000 || fail "the left soft key did not close the quest list"
no_errors
echo "the quest is abandoned"

step="the trade"
open_radial radial-trade-main world-abandoned F2
open_radial radial-trade-players radial-trade-main Right
wait_input_lock
key Up
wait_for 20 settled world-trade radial-trade-players 6000 || fail "the players radial's up button did not close it"
click_cell 18 12
wait_for 10 sent '> CLP_ACTION target=4 .*kind=4 ' || fail "the click on Bram sent no trade invite"
wait_for 10 grep -q 'Bram opens a trade' "$transcript" || fail "Bram did not open a trade"
wait_for 20 settled trade world-trade 6000 || fail "the trade window does not show"
wait_input_lock
key F1
wait_for 20 sent '> CLP_DIALOG_ANSWER answer=0' || fail "closing the trade sent no answer"
wait_for 20 settled world-last trade 6000 || fail "the left soft key did not close the trade"
no_errors
echo "Bram's trade window opens from the players radial"

leave_world world-last
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
