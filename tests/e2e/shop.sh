#!/usr/bin/env bash
# A purchase in a real window: the desktop program with the demo data, on a 24-bit X screen beside the
# test server in strict mode with the shop scenario (tools/testserver/scenarios/shop.scn: the hero enters
# at (15, 9) with 250 gold and five potions, the shopkeeper beside him). From a prepared configuration
# (help hints off, the terms accepted), the main menu, the login demo / demo, the first server and its first
# hero into the world; the bag from the second main radial. A click on the shopkeeper opens his shop on the
# merchant's goods (the sword first, then the ring and the potions). The player buys the sword at once and
# four potions through the count window, sells his five potions on the second page, takes one potion of
# the basket back on the third and confirms: the deal's packets go in order (the sale, then the purchases,
# then the answer 0) and the server answers with the bag and cash updates; the bag then shows the bought
# items and the new gold. The exit radial leads back to the main menu, whose left soft key ends the program
# with status 0. Every page and the bag are screenshots that must differ from the ones before them; the log
# holds no error and the test server has no findings. The sound kit's playback record (sounds.txt) must
# show the location's wind starting in the world; the location's sounds freed, the shop's door sound and
# its clock started when the shop opens; the door's sound played whole and the coins dropped while the
# shop is open; the location's sounds back with the shop's leaving sound when it closes, that sound played
# whole, the shop's sounds freed once it has ended and none of them heard after; the record closed at the
# program's end.
#
# usage: shop.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, the shopkeeper's goods bought and the potions sold, part of the basket taken" \
        "back, the deal made and shown in the bag, out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/shop.scn"
record_sounds
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world
wait_for 10 heard 'open' 'load wind' 'play [0-9]+ wind' || fail "the location's wind did not start: $(cat "$sounds")"
echo "the location's wind plays"

# press NAME PREVIOUS KEY...: the keys, each after the input lock; the window settles on NAME.png, which
# differs from PREVIOUS.png.
press() {
    local name=$1 previous=$2
    shift 2
    for k in "$@"; do
        wait_input_lock
        key "$k"
    done
    wait_for 20 settled "$name" "$previous" || fail "the keys $* did not change $previous.png"
}

# count NAME PREVIOUS KEY...: the keys in the count window change its number: NAME.png differs from
# PREVIOUS.png in a few pixels at least.
count() {
    local name=$1 previous=$2 changed
    shift 2
    for k in "$@"; do
        wait_input_lock
        key "$k"
    done
    sleep 0.5
    shot "$name" || fail "no screenshot $name.png"
    changed=$(compare -metric AE "$work/$name.png" "$work/$previous.png" null: 2>&1) || true
    [ "${changed%% *}" -gt 0 ] 2>/dev/null || fail "the keys $* did not change the count of $previous.png"
}

# bag PREVIOUS NAME: the bag from the second main radial page's up button (NAME.png), closed again to the
# world (NAME-closed.png).
bag() {
    press "$2-radial-1" "$1" F2
    press "$2-radial-2" "$2-radial-1" F2
    press "$2" "$2-radial-2" Up
    no_errors
    press "$2-closed" "$2" F1
}

step="the bag before"
bag world bag-before
echo "the bag shows the potions"

step="talking to the shopkeeper"
wait_input_lock
vx=$(view_origin 15 15 $((view_w / 2)) $((28 * 24 - view_w)))
vy=$(view_origin 9 9 $((view_h / 2)) $((28 * 24 - view_h)))
xdotool mousemove --window "$window" $(((14 * 24 + 12 - vx) * scale)) $(((9 * 24 + 12 - vy) * scale)) click 1
wait_for 10 sent '> CLP_ACTION target=702 .*kind=2 ' || fail "the click on the shopkeeper sent no talk"
wait_for 10 sent '< SVP_SHOP_ENTER ' || fail "the shopkeeper did not open his shop"
wait_for 20 settled shop-goods bag-before-closed 6000 || fail "the shop does not show"
no_errors
echo "the merchant's goods show"
wait_for 10 heard 'play [0-9]+ wind' 'free wind' 'play [0-9]+ shop_enter' 'play [0-9]+ shop_clock' ||
    fail "entering the shop did not change the sounds: $(cat "$sounds")"
shop_entered=$(wc -l <"$sounds")
echo "the shop's door and clock sound instead of the wind"

step="buying"
press shop-sword shop-goods Down F2
press count-potions shop-sword Right Right F2
count count-four count-potions Right Right Right Right
press shop-bought count-four F2
no_errors
echo "the sword and four potions are in the basket"

step="selling"
press shop-mine shop-bought Up Right
press count-sale shop-mine Down Left Left F2
press shop-sold count-sale F2
no_errors
echo "the five potions are for sale"

step="taking back"
press shop-basket shop-sold Up Right
press count-back shop-basket Down Right F2
count count-one count-back Left Left Left
press shop-taken count-one F2
press shop-sales shop-taken Up Right
no_errors
echo "one potion of the basket is taken back"

step="the shop's sounds"
wait_for 10 heard 'play [0-9]+ shop_enter' 'end [0-9]+ shop_enter' ||
    fail "the door's sound did not play to its end in the shop: $(cat "$sounds")"
wait_for 10 heard 'play [0-9]+ shop_enter' 'play [0-9]+ shop_coins' ||
    fail "no coins dropped in the shop: $(cat "$sounds")"
echo "the door's sound ends and the coins drop in the shop"

step="the deal"
wait_input_lock
key F1
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=0' || fail "the left soft key sent no answer"
# The sale, then the purchases, then the answer; then the bag and the gold.
grep -E '> CLP_(SHOP_SELL|SHOP_BUY|DIALOG_ANSWER) ' "$transcript" | tail -n 4 >"$work/deal.txt"
grep -Eq '> CLP_SHOP_SELL count=5 item_id=80 inv_index=14' <(sed -n 1p "$work/deal.txt") ||
    fail "the deal does not start with the sale: $(cat "$work/deal.txt")"
grep -Eq '> CLP_SHOP_BUY item_id=1 count=1' <(sed -n 2p "$work/deal.txt") ||
    fail "the sword is not the first purchase: $(cat "$work/deal.txt")"
grep -Eq '> CLP_SHOP_BUY item_id=80 count=3' <(sed -n 3p "$work/deal.txt") ||
    fail "the potions are not the second purchase: $(cat "$work/deal.txt")"
# 250 + 5 x 2 - 15 - 3 x 6
wait_for 10 sent '< SVP_CASH_UPDATE gold=227 ' || fail "the deal was not made"
wait_for 20 settled world-deal shop-sales 6000 || fail "the shop did not close"
no_errors
echo "the deal is made"
# From the shop's opening on: the location's sounds loaded with the leaving sound, the wind playing again,
# and the shop's sounds freed once the leaving sound has ended.
left_shop() {
    tail -n +"$((shop_entered + 1))" "$work/sounds.txt" >"$work/sounds-after-shop.txt"
    sounds="$work/sounds-after-shop.txt" heard 'load wind' 'play [0-9]+ shop_leave' 'play [0-9]+ wind' \
        'end [0-9]+ shop_leave' 'free shop_clock' 'free shop_leave'
}
wait_for 10 left_shop || fail "leaving the shop did not bring the wind back: $(cat "$work/sounds.txt")"
# The shop's sounds end with its leaving sound: neither door sound is cut short, nothing of the shop is
# freed before the leaving sound has ended, and nothing of it sounds after it is freed.
awk '/^stop [0-9]+ shop_(enter|leave)$/ { print "cut short: " $0; bad = 1 }
    /^end [0-9]+ shop_leave$/ { left = NR }
    /^free shop_/ { if (!left) { print "freed before the leaving sound ended: " $0; bad = 1 }; freed = NR; next }
    / shop_/ { last = NR; line = $0 }
    END {
        if (last > freed) { print "after the shop was freed: " line; bad = 1 }
        exit bad
    }' "$work/sounds.txt" >&2 || fail "the shop's sounds do not end with its leaving sound: $(cat "$work/sounds.txt")"
echo "the shop's leaving sound plays whole, then the wind again; the shop's sounds end with it"

step="the bag after"
bag world-deal bag-after
changed=$(compare -metric AE "$work/bag-after.png" "$work/bag-before.png" null: 2>&1) || true
[ "${changed%% *}" -gt "$changed_pixels" ] 2>/dev/null || fail "bag-after.png: the bag looks as before the deal"
echo "the bag shows the bought items and the new gold"

leave_world bag-after-closed
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
heard 'free wind' 'close' && [ "$(tail -n 1 "$work/sounds.txt")" = close ] ||
    fail "the sound record does not end with the location's sounds freed and the speaker closed"
cp -f "$work/sounds.txt" "$kept/"
echo "the sound record: $kept/sounds.txt"
