#!/usr/bin/env bash
# A trade in a real window: the desktop program with the demo data, on a 24-bit X screen beside the test
# server in strict mode with the trade scenario (tools/testserver/scenarios/trade.scn: the hero enters at
# (15, 9) where nothing moves, Bram opens a trade eight seconds after the hero's choice). From a prepared
# configuration (help hints off, the terms accepted), the main menu, the login demo / demo, the first server
# and its first hero into the world; there the trade window: three potions put into the first slot through
# the trade item and count windows, the dagger into the second, 30 gold typed, the offer sent, the trade
# accepted once Bram confirms, and the goods exchanged; each state's screen differs from the one before.
# The trade closed, the bag from the second main radial holds Bram's goods. The exit radial leads back to
# the main menu, whose left soft key ends the program with status 0. The log holds no error and the test
# server has no findings.
#
# usage: trade.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# Window rectangles (the screen drawn at twice its size): the count window's number, the hero's row of
# five trade slots, and the line of the gold left and the gold given below it.
count_area=236x24+202+287
my_slots_area=336x60+152+274
gold_area=280x30+200+352
# Pixels of a rectangle that must change for a number or a slot to count as changed.
area_pixels=20
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, a trade with Bram filled, sent, accepted and closed, his goods in the bag," \
        "out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

# shown NAME OTHER AREA: the window shows the same screen twice a third of a second apart (NAME.png), and
# its AREA differs from OTHER.png's in more than area_pixels pixels: a small change that settled.
shown() {
    local changed
    shot "$1-before" || return 1
    sleep 0.3
    shot "$1" || return 1
    changed=$(compare -metric AE "$work/$1.png" "$work/$1-before.png" null: 2>&1) || true
    [ "${changed%% *}" -le "$changed_pixels" ] 2>/dev/null &&
        (($(area_difference "$1" "$2" "$3") > area_pixels))
}

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/trade.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world

step="the trade opens"
wait_for 30 grep -q 'Bram opens a trade' "$transcript" || fail "Bram did not open a trade"
wait_for 20 settled trade world || fail "the trade window does not show"
no_errors
echo "the trade window shows Bram's offer"

step="a stack through the count window"
wait_input_lock
key Return
wait_for 20 settled trade-items trade || fail "Fire on the first trade slot did not open the trade items"
wait_input_lock
key Return
wait_for 20 settled count trade-items || fail "Fire on the potions did not open the count window"
# Each Right presses the selector's arrow, and the window takes no key until the press is over.
for _ in 1 2 3; do
    wait_input_lock
    key Right
done
wait_for 20 shown count-3 count "$count_area" || fail "Right did not raise the count"
key F2
wait_for 20 settled trade-1 count-3 || fail "the count did not go into the first trade slot"
(($(area_difference trade-1 trade "$my_slots_area") > area_pixels)) ||
    fail "trade-1.png: the first slot does not show the potions"
no_errors
echo "three potions are in the first slot"

step="a single item"
wait_input_lock
key Right Return
wait_for 20 settled trade-items-2 trade-1 || fail "Fire on the second trade slot did not open the trade items"
wait_input_lock
key Right Return
wait_for 20 settled trade-2 trade-items-2 || fail "the dagger did not go into the second trade slot"
(($(area_difference trade-2 trade-1 "$my_slots_area") > area_pixels)) ||
    fail "trade-2.png: the second slot does not show the dagger"
no_errors
echo "the dagger is in the second slot"

step="the gold typed"
wait_input_lock
key Down
xdotool type --window "$window" --delay 60 30
key Up
wait_for 20 shown trade-gold trade-2 "$gold_area" || fail "the typed gold does not show"
no_errors
echo "30 gold are given"

step="the offer sent"
wait_input_lock
key F2
wait_for 20 sent '> CLP_TRADE_OFFER gold=30 items=80:3,5:15$' ||
    fail "the offer was not sent with three potions, the dagger of slot 15 and 30 gold"
wait_for 20 sent '< SVP_TRADE_COMMAND command=1' || fail "Bram did not confirm"
wait_for 20 settled trade-confirm trade-gold || fail "the confirmed trade does not show"
no_errors
echo "the offer is sent and both offers stand"

step="the trade accepted"
wait_input_lock
key F2
wait_for 20 sent '> CLP_DIALOG_ANSWER answer=1' || fail "the trade was not accepted"
wait_for 20 sent '< SVP_TRADE_COMMAND command=0' || fail "the trade did not end"
wait_for 20 settled trade-ended trade-confirm || fail "the ended trade does not show"
sent '< SVP_MY_BAG_UPDATE item_id=22 ' || fail "Bram's helmet did not come into the bag"
sent '< SVP_MY_BAG_UPDATE item_id=80 count=14 slot_id=14 ' || fail "the potions are not 12 - 3 + 5"
sent '< SVP_CASH_UPDATE gold=260 ' || fail "the gold is not 250 - 30 + 40"
no_errors
echo "the goods changed hands"

step="the trade closed"
wait_input_lock
key F1
wait_for 20 sent '> CLP_DIALOG_ANSWER answer=0' || fail "closing the trade sent no answer"
wait_for 20 settled world-after trade-ended || fail "the left soft key did not close the trade"
no_errors

step="the bag"
wait_input_lock
key F2
wait_for 20 differs radial-1 world-after || fail "the right soft key did not open the radial menu"
wait_input_lock
key F2
wait_for 20 differs radial-2 radial-1 || fail "the right soft key did not turn to the second radial page"
wait_input_lock
key Up
wait_for 20 settled bag radial-2 || fail "the radial's up button did not open the bag"
wait_input_lock
key F1
wait_for 20 settled world-last bag || fail "the left soft key did not close the bag"
no_errors
echo "the bag holds Bram's goods"

leave_world world-last
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
