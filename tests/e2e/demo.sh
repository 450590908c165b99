#!/usr/bin/env bash
# The demo played through in a real window: the desktop program with the demo data, on a 24-bit X screen
# beside the test server with the demo scenario itself (tools/testserver/scenarios/demo.scn: Bram, a
# friend, stands a while at (18, 12) and walks about; three wolves pace by the start and come back ten
# seconds after they die; the old hunter at (12, 9) gives the wolf hunt, the road warden at (12, 11) the
# old road). From a prepared configuration (help hints off, the terms accepted), the main menu, the login
# demo / demo (the account's last letter typed on the on-screen keyboard, which the login window's keyboard
# key shows and closes again), the first server and its first hero into the world at (15, 9). There the
# hero opens the locked chest at (13, 9) from the cell beside it (its own cell is blocked) and takes all of
# it into the bag; asks Bram to trade from the players radial and takes his goods; stands on the cell the
# first wolf paces to, so that the wolf waits beside him, and kills it from there before taking the wolf
# hunt from the hunter (whose gold sign turns to the grey one of a quest under way); kills the same wolf
# again once it has come back, hands the hunt in through the hunter's closing words (his gold sign of a task
# to hand in shown before) and is paid, and the hunter's sign is gone; takes the old road from the warden,
# puts the strike on a hotkey from the skills window and strikes a wolf with it from the hotkeys radial,
# kills a second wolf and hands the road in likewise; last invites Bram into a party from the party radial.
# The exit radial leads back to the main menu, whose left soft key ends the program with status 0.
# Every step waits for its packets in the test server's transcript; the log holds no error and the test
# server has no findings. The sound kit's playback record (sounds.txt) must show the location's wind
# starting in the world and its birds singing by the time the hero leaves it, the location's sounds freed
# and the record closed at the program's end.
#
# The hero walks only where the script sends it, to cells beside whom it trades with, talks to or fights
# (the game walks it up to a target further away), so that the view (which follows the hero and the
# cursor) is always known: a wolf is clicked once the transcript has it standing beside the hero, Bram once
# he stands at (18, 12).
#
# usage: demo.sh BUILD_FOLDER ARTEFACT_FOLDER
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
keyboard_key="320 460"  # the login window's keyboard key
keyboard_o="440 250"    # the letter o on the on-screen keyboard
scale=2                # window pixels to a screen pixel
view_w=320 view_h=240  # the screen in the game's pixels
# The middle of the window (the screen drawn at twice its size), where a radial menu's five buttons stand.
cross_area=200x200+220+140
cross_pixels=2000
# Pixels that may change in a settled world: the wolves and Bram step about, a name and a shadow with them.
moving=6000
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the demo world, the chest taken whole, a trade with Bram, a wolf killed from the next" \
        "cell before the wolf hunt and again after it came back, the hunt and the old road handed in through" \
        "their closing words, a wolf struck with the strike from the hotkeys, Bram invited into a party, out" \
        "to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/demo.scn"
record_sounds
start_program
reach_hero_choice "$list_area" "$doll_area" "$keyboard_key" "$keyboard_o"
enter_world
wait_for 10 heard 'open' 'load wind' 'play [0-9]+ wind' || fail "the location's wind did not start: $(cat "$sounds")"
echo "the location's wind plays"

# count PATTERN: the transcript's lines that match the extended regular expression.
count() {
    grep -Ec "$1" "$transcript" || true
}

# more PATTERN N: more than N lines of the transcript match.
more() {
    (($(count "$1") > $2))
}

# screen: the name of the last screenshot, which the next settles against.
screen=world
# settle NAME: the world settles on a new screen NAME.png.
settle() {
    wait_for 20 settled "$1" "$screen" "$moving" || fail "the world does not settle ($1)"
    screen=$1
}

# walk X Y: a click on free cell X, Y walks the hero there; the server has it there and the world settles.
walk() {
    local moves
    moves=$(count "< SVP_MOVE actor_id=1 dest_pos=$1,$2 ")
    wait_input_lock
    click_cell "$1" "$2"
    wait_for 10 more "< SVP_MOVE actor_id=1 dest_pos=$1,$2 " "$moves" || fail "the hero did not walk to $1, $2"
    hero_x=$1 hero_y=$2
    settle "walk-$1-$2"
}

# come_back MOVES: when the hero walked since the transcript held MOVES of its moves (a click that missed
# its target walks it there), it walks back to where it stood.
come_back() {
    local x=$hero_x y=$hero_y last
    (($(count '< SVP_MOVE actor_id=1 ') > $1)) || return 0
    last=$(grep -E '< SVP_MOVE actor_id=1 ' "$transcript" | tail -n 1)
    last=${last#*dest_pos=}
    hero_x=${last%%,*}
    last=${last#*,}
    hero_y=${last%% *}
    echo "the hero walked to $hero_x, $hero_y instead: back to $x, $y" >&2
    wait_for 20 settled "walked-away" "$screen" "$moving" || true
    screen=walked-away
    walk "$x" "$y"
}

# stands ID X Y: the transcript's last word of monster ID puts it on cell X, Y (its arrival or its last
# step), and it is alive.
stands() {
    local last
    last=$(grep -E "< SVP_(ADD_MONSTER|MOVE|KILL_ACTOR) actor_id=$1 " "$transcript" | tail -n 1)
    [[ $last != *SVP_KILL_ACTOR* && $last == *"dest_pos=$2,$3 "* ]]
}

# click_monster ID X Y KIND: once monster ID stands on X, Y (a second after it got there, so that the
# window shows it there), a click on it sends CLP_ACTION of that kind on it; tried again when the monster
# stepped away just before the click.
click_monster() {
    local actions moves attempt
    actions=$(count "> CLP_ACTION target=$1 .*kind=$4 ")
    for attempt in 1 2 3; do
        wait_for 30 stands "$1" "$2" "$3" || fail "monster $1 does not come to $2, $3"
        sleep 1
        stands "$1" "$2" "$3" || continue
        moves=$(count '< SVP_MOVE actor_id=1 ')
        click_cell "$2" "$3"
        wait_for 10 more "> CLP_ACTION target=$1 .*kind=$4 " "$actions" && return 0
        echo "the click on monster $1 at $2, $3 (attempt $attempt) sent nothing" >&2
        come_back "$moves"
    done
    fail "no click on monster $1 at $2, $3 sent an action of kind $4"
}

# walked_up WALKS: when the transcript holds more than WALKS of the server's notes of the hero walking up to
# a target (a monster that no longer stood beside it as the fight began, on a diagonal say: the game walks
# the hero up to it), the hero stands on the last one's cell; the view follows the hero there.
walked_up() {
    local last
    (($(count 'hero 1 walks up to ') > $1)) || return 0
    last=$(grep -E 'hero 1 walks up to ' "$transcript" | tail -n 1)
    last=${last##* to }
    hero_x=${last%%,*} hero_y=${last##*,}
    echo "the hero walked up to $hero_x, $hero_y" >&2
}

# kill ID X Y: the hero beside cell X, Y attacks monster ID there until it dies.
kill_monster() {
    local walks
    walks=$(count 'hero 1 walks up to ')
    click_monster "$1" "$2" "$3" 1
    wait_for 30 sent "world -- monster $1 is killed by hero 1" || fail "monster $1 was not killed"
    walked_up "$walks"
    settle "killed-$1"
}

# bram_stands: the transcript's last word of Bram has him at (18, 12): just come back, or standing there
# for a leg (a leg from there to there).
bram_stands() {
    local last
    last=$(grep -E "< SVP_MOVE actor_id=4 |world -- hero 4 (enters|leaves)" "$transcript" | tail -n 1)
    [[ $last == *"hero 4 enters"* || $last == *"dest_pos=18,12 second_pos=18,12 "* ]]
}

# click_bram PATTERN: once Bram stands at (18, 12), a click on him sends what PATTERN matches.
click_bram() {
    local sent_before moves attempt
    sent_before=$(count "$1")
    for attempt in 1 2 3; do
        wait_for 40 bram_stands || fail "Bram does not come to 18, 12"
        sleep 1
        bram_stands || continue
        moves=$(count '< SVP_MOVE actor_id=1 ')
        click_cell 18 12
        wait_for 10 more "$1" "$sent_before" && return 0
        echo "the click on Bram (attempt $attempt) sent nothing" >&2
        come_back "$moves"
    done
    fail "no click on Bram sent $1"
}

# talk ID X Y NAME: from a cell beside it, a click on the character ID at X, Y opens its quest dialog.
talk() {
    local talks
    talks=$(count "> CLP_ACTION target=$1 .*kind=2 ")
    wait_input_lock
    click_cell "$2" "$3"
    wait_for 10 more "> CLP_ACTION target=$1 .*kind=2 " "$talks" || fail "the click on $4 sent no talk"
}

# sign_pixels SHOT X Y COLOUR...: how many pixels of SHOT.png show one of the colours (within 4%) where
# the sign of the character on cell X, Y is drawn (a round picture 11 pixels wide whose middle lies 5 pixels
# right of and 31 above the character's), in the view of the hero on (hero_x, hero_y) and the cursor on
# (cursor_x, cursor_y).
sign_pixels() {
    local shot=$1 x y colour total=0
    read -r x y <<<"$(cell_point "$2" "$3")"
    x=$((x + 5 * scale - 14))
    y=$((y - 31 * scale - 14))
    shift 3
    for colour in "$@"; do
        total=$((total + $(colour_pixels "$shot" "28x28+$x+$y" "$colour" 4%)))
    done
    echo "$total"
}

# The gold of the signs of an offer and of a task to hand in, and the grey of the sign of a quest under
# way, in both phases of their pulse.
gold_sign=('#D2AA28' '#FFDC5A')
grey_sign=('#787882' '#AAAAB4')

# hand_in ID X Y NAME QUEST: from a cell beside it, a click on the giver ID at X, Y, whose quest's task is
# done and who shows its sign, opens his closing words (QUEST-end.png); the right soft key accepts them,
# the quest is completed, and the world settles with the giver showing no sign (QUEST-done.png).
hand_in() {
    local before
    before=$(sign_pixels "$screen" "$2" "$3" "${gold_sign[@]}")
    ((before >= 100)) || fail "$screen.png: $4 shows no sign of a task to hand in ($before pixels)"
    talk "$1" "$2" "$3" "$4"
    wait_for 10 sent "< SVP_QUEST_DIALOG_OPEN name=\"$5\" dialog=3 .*can_accept=1" ||
        fail "$4 did not say his closing words"
    settle "$5-end"
    wait_input_lock
    key F2
    wait_for 10 sent '> CLP_DIALOG_ANSWER answer=1' || fail "the closing words were not accepted"
    wait_for 10 sent "$5 at stage 254\$" || fail "$5 was not completed"
    wait_for 10 sent "< SVP_UPDATE_NPC_ROLE actor_id=$1 role=0\$" || fail "the server left $4 a sign"
    settle "$5-done"
    local after
    after=$(sign_pixels "$screen" "$2" "$3" "${gold_sign[@]}")
    ((after < 10)) || fail "$screen.png: $4 still shows a sign ($after pixels)"
}

hero_x=15 hero_y=9 cursor_x=15 cursor_y=9

step="the chest"
# The chest's cell is blocked: a click on it from the cell beside it opens it where the hero stands.
walk 14 9
wait_input_lock
click_cell 13 9
wait_for 10 sent '> CLP_ACTION target=600 .*kind=3 ' || fail "the click on the chest sent no use"
wait_for 10 sent '< SVP_COMMAND command=4' || fail "the chest did not open"
wait_for 20 settled chest "$screen" "$moving" || fail "the chest's loot window does not show"
wait_input_lock
key Return
wait_for 10 sent '> CLP_LOOT_TAKE index=9 ' || fail "take-all did not reach the chest's last stack"
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=1' || fail "the emptied chest was not answered"
(($(count '> CLP_LOOT_TAKE ') == 10)) || fail "the chest's ten stacks were not all taken"
screen=chest
settle world-looted
sent '< SVP_MOVE actor_id=1 dest_pos=13,9 ' && fail "the hero walked onto the chest's cell"
no_errors
echo "the chest is taken whole into the bag"

step="the trade"
# Beside Bram's place, so that the hero need not walk up to him.
walk 17 12
open_radial radial-main "$screen" F2
open_radial radial-players radial-main Right
wait_input_lock
key Up
settle world-trade-mode
click_bram '> CLP_ACTION target=4 .*kind=4 '
wait_for 10 grep -q 'Bram opens a trade' "$transcript" || fail "Bram did not open a trade"
wait_for 20 settled trade "$screen" "$moving" || fail "the trade window does not show"
# Bram may walk on behind the window while the trade goes on.
wait_input_lock
key F2
wait_for 20 sent '< SVP_TRADE_COMMAND command=1' || fail "Bram did not confirm the offer"
wait_for 20 settled trade-confirm trade "$moving" || fail "the confirmed trade does not show"
wait_input_lock
key F2
wait_for 20 sent '< SVP_TRADE_COMMAND command=0' || fail "the trade did not end"
sent '< SVP_MY_BAG_UPDATE item_id=22 ' || fail "Bram's helmet did not come into the bag"
sent '< SVP_CASH_UPDATE gold=290 ' || fail "Bram's 40 gold did not come to the hero's 250"
wait_for 20 settled trade-ended trade-confirm "$moving" || fail "the ended trade does not show"
wait_input_lock
key F1
screen=trade-ended
settle world-traded
no_errors
echo "Bram traded his goods from the players radial"

step="a wolf before the wolf hunt"
# The hero steps onto the cell the wolf paces to while it stands on the other one: it waits beside him,
# and a click on it attacks it.
wait_for 30 stands 500 17 9 || fail "the wolf does not come to 17, 9"
walk 17 10
wait_for 20 sent 'world -- monster 500 waits: 17,10 is taken' || fail "the wolf did not wait beside the hero"
stands 500 17 9 || fail "the wolf stepped onto the hero's cell"
kill_monster 500 17 9
grep -q 'wolf_hunt at stage' "$transcript" && fail "a quest advanced before it was taken"
no_errors
echo "the first wolf waits beside the hero and is killed from the next cell before any quest"

step="the wolf hunt"
walk 12 10
talk 700 12 9 "the hunter"
wait_for 10 sent '< SVP_QUEST_DIALOG_OPEN name="wolf_hunt" dialog=1 ' || fail "the hunter made no offer"
settle hunt-offer
wait_input_lock
key F2
wait_for 10 sent 'wolf_hunt at stage 1$' || fail "the wolf hunt did not start"
wait_for 10 sent '< SVP_UPDATE_NPC_ROLE actor_id=700 role=2$' || fail "the server gave the hunter no new sign"
settle hunt-taken
under_way=$(sign_pixels hunt-taken 12 9 "${grey_sign[@]}")
((under_way >= 100 && $(sign_pixels hunt-taken 12 9 "${gold_sign[@]}") < 10)) ||
    fail "hunt-taken.png: the hunter does not show the sign of a quest under way ($under_way pixels)"
wait_for 30 sent 'world -- monster 500 comes back as 50000 at 17,9' || fail "the wolf did not come back"
walk 16 9
kill_monster 50000 17 9
wait_for 10 sent 'wolf_hunt at stage 2$' || fail "the wolf that came back did not finish the hunt's task"
walk 12 10
hand_in 700 12 9 "the hunter" wolf_hunt
sent '< SVP_CASH_UPDATE gold=340 second_amount=12$' || fail "the hunt did not pay its 50 gold"
no_errors
echo "the wolf hunt is handed in with the wolf that came back; the hunter's sign is gone"

step="the old road"
talk 701 12 11 "the warden"
wait_for 10 sent '< SVP_QUEST_DIALOG_OPEN name="old_road" dialog=1 ' || fail "the warden made no offer"
settle road-offer
wait_input_lock
key F2
wait_for 10 sent 'old_road at stage 1$' || fail "the old road did not start"
settle road-taken
no_errors
echo "the old road is taken"

step="the strike on a hotkey"
open_radial radial-1 "$screen" F2
open_radial radial-2 radial-1 F2
wait_input_lock
key Left
wait_for 20 settled skills radial-2 || fail "the second radial's left button did not open the skills window"
# The first skill (toughness, passive) has the focus; the next is the strike.
wait_input_lock
key Right
wait_input_lock
key F2
wait_for 20 differs hotkeys skills || fail "the skills window's right soft key did not open the hotkeys window"
wait_input_lock
key Up
wait_for 20 differs skills-bound hotkeys || fail "Up did not put the strike on the hotkey"
wait_input_lock
key F1
screen=skills-bound
settle world-bound
no_errors
echo "the strike is on the hotkeys' up button"

step="the strike from the hotkeys"
wait_for 30 sent 'world -- monster 500 comes back as 50001 at 17,9' || fail "the wolf did not come back again"
walk 16 9
open_radial hotkeys-radial "$screen" F1
wait_input_lock
key Up
settle strike-selected
road_steps=$(count 'old_road at stage 1$')
walks=$(count 'hero 1 walks up to ')
click_monster 50001 17 9 0
wait_for 10 sent '> CLP_ACTION target=50001 .*kind=0 skill=11 ' || fail "the strike was not used on the wolf"
wait_for 10 sent '< SVP_USE_ACTION_MULTIEFFECTS caller_actor_id=1 effects_count=1 action_id=0 skill_id=11' ||
    fail "the server did not answer the strike"
wait_for 10 sent '< SVP_UPDATE_SKILLS_PROGRESS count=1 skills=11:' || fail "the strike's cooldown was not sent"
# The wolf is the hero's target now: the hero fights on until it dies.
wait_for 30 sent 'world -- monster 50001 is killed by hero 1' || fail "the struck wolf was not killed"
walked_up "$walks"
settle killed-50001
wait_for 10 more 'old_road at stage 1$' "$road_steps" || fail "the wolf did not count for the old road"
no_errors
echo "the strike from the hotkeys struck the wolf"

step="the second wolf of the old road"
walk 19 6
kill_monster 501 20 6
wait_for 10 sent 'old_road at stage 2$' || fail "the second wolf did not finish the old road's task"
walk 16 9
walk 12 10
hand_in 701 12 11 "the warden" old_road
wait_for 10 sent '< SVP_UPDATE_MY_REPUTATION reputation=505$' || fail "the old road did not pay its reputation"
no_errors
echo "the old road is handed in"

step="the party invite"
walk 17 12
open_radial radial-party-main "$screen" F2
open_radial radial-party-players radial-party-main Right
open_radial radial-party radial-party-players Right
wait_input_lock
key Up
settle world-invite-mode
click_bram '> CLP_GROUP_INVITE hero_id=4$'
wait_for 10 sent '< SVP_GROUP_ADD_HERO hero_id=4 ' || fail "Bram did not join the party"
wait_for 10 sent '< SVP_GROUP_UPDATE leader_id=1 ' || fail "the hero does not lead the party"
settle world-party
no_errors
echo "Bram joins the party"

heard 'play [0-9]+ wind' 'play [0-9]+ birds' || fail "the location's birds were not heard: $(cat "$sounds")"
echo "the location's birds sing"

leave_world "$screen"
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
heard 'free wind' 'close' && [ "$(tail -n 1 "$work/sounds.txt")" = close ] ||
    fail "the sound record does not end with the location's sounds freed and the speaker closed"
cp -f "$work/sounds.txt" "$kept/"
echo "the sound record: $kept/sounds.txt"
