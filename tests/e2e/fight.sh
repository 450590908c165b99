#!/usr/bin/env bash
# A fight in a real window: the desktop program with the demo data, on a 24-bit X screen beside the test
# server in strict mode with the fight scenario (tools/testserver/scenarios/fight.scn: the hero enters at
# (15, 9), a wolf stands still at (17, 9), three blows kill it). From a prepared configuration (help hints
# off, the terms accepted: the road checks the first run itself), the main menu, the login demo / demo,
# the first server and its first hero into the world; there the hero walks with the direction keys and
# then where the mouse clicks, attacks the wolf with a click on it until it dies, and its corpse lies on
# its cell. The exit radial leads back to the main menu, whose left soft key ends the program with status
# 0. Every step waits for its packets in the test server's transcript; every screenshot of the world is
# checked where the state puts the hero, the wolf and its corpse; the hero choice must show the first
# hero's face and its faction's icon, and the radial menu an icon on each button; the log holds no error.
#
# With DM_FIGHT_HANDHELD=1 the handheld program fights on its emulated device instead: a 240 x 320 window
# at the screen's own size, the same keys (the device's key list gives the arrows, Return, F1 and F2 the
# same roles) and the mouse as its stylus.
#
# usage: fight.sh BUILD_FOLDER ARTEFACT_FOLDER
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
face_area=32x20+182+58      # the first hero's head in the hero choice
faction_area=40x40+430+58   # its faction's icon
# The first radial page's buttons that carry an icon, 32 pixels square in a cross centred on the screen
# (64 x 64 at twice the size): right, up, down and centre (the left one has none on this page).
radial_slots="352,208 288,144 288,272 288,208"
disabled_slot="224,208"  # the left one, disabled on this page
changed_pixels=200
scale=2                # window pixels to a screen pixel
view_w=320 view_h=240  # the screen in the game's pixels
if [ "${DM_FIGHT_HANDHELD:-}" = 1 ]; then
    program=duskmere-handheld
    window_size=240x320
    list_area=190x200+20+40
    doll_area=40x40+38+58
    face_area=12x10+53+69
    faction_area=20x20+176+70
    radial_slots="136,144 104,112 104,176 104,144"
    disabled_slot="72,144"
    changed_pixels=50
    scale=1 view_w=240 view_h=320
    export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
fi
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: into the world, a walk by keys and by mouse, the wolf fought to its corpse, out to the main" \
        "menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/fight.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"

# The first hero's doll shows its face (its faction's skin tone where the head stands), and the Clans'
# own icon, a red shield, stands beside it.
step="hero choice pictures"
face=$(colour_pixels hero-choice "$face_area" '#CF936F')
((face >= 10 * scale * scale)) || fail "hero-choice.png: $face pixels of the hero's face where its head stands"
shield=$(colour_pixels hero-choice "$faction_area" '#CF3F3F')
((shield >= 50 * scale * scale)) || fail "hero-choice.png: $shield pixels of the Clans' red shield where the faction shows"
echo "the hero choice shows the hero's face and its faction's icon"
enter_world

# --- The world ---
# Cells are 24 pixels, drawn at twice their size. The view's origin follows the hero: centred on it less
# half a cell, moved half-way towards the cursor (the hero stands on the middle of its cell, the cursor on
# its top-left corner), and kept inside the location (28 cells of 24 pixels on a 320 x 240 view). Shot NAME is taken once the hero stands on cell
# hero_x, hero_y and the cursor on cursor_x, cursor_y; view_x and view_y keep its origin for its checks.
declare -A view_x view_y

# remember NAME: the view of shot NAME, from where the hero and the cursor stand now.
remember() {
    view_x[$1]=$(view_origin "$hero_x" "$cursor_x" $((view_w / 2)) $((28 * 24 - view_w)))
    view_y[$1]=$(view_origin "$hero_y" "$cursor_y" $((view_h / 2)) $((28 * 24 - view_h)))
}

# cell_area NAME X Y TOP HEIGHT: the window's rectangle (WxH+X+Y) where shot NAME draws the rows TOP to
# TOP + HEIGHT of cell X, Y (counted from the cell's top; a standing figure reaches 12 pixels above it).
cell_area() {
    echo "$((24 * scale))x$(($5 * scale))+$((($2 * 24 - view_x[$1]) * scale))+$((($3 * 24 - view_y[$1] + $4) * scale))"
}

# hero_pixels NAME X Y TOP HEIGHT: how many pixels of those rows of cell X, Y in shot NAME have the hero's
# skin (its faction's two tones as a 24-bit screen shows them).
hero_pixels() {
    convert "$work/$1.png[$(cell_area "$@")]" -fuzz 2% -fill black -opaque '#CF936F' -opaque '#9F634F' \
        -fill white +opaque black -format '%[fx:int((1-mean)*w*h+0.5)]' info:
}

# fur_pixels NAME X Y TOP HEIGHT: ... are grey as the wolf's fur, at any brightness a tint gives it (a
# target's, or the pulse of the hero's own corpse); the grass, the path and the hero have none.
fur_pixels() {
    convert "$work/$1.png[$(cell_area "$@")]" \
        -fx 'max(r,max(g,b)) - min(r,min(g,b)) < 0.07 && (r+g+b)/3 > 0.35 && (r+g+b)/3 < 0.9' \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# The rows of a cell where the hero stands (from its head down its feet), where it does not reach from
# the cell below, where the wolf stands up and where its corpse lies.
hero_rows="-12 36" clear_rows="-12 24" upright_rows="-12 16" lying_rows="4 16"

# shows NAME WHO X Y ROWS: at least 40 pixels of the hero's or the wolf's colours (WHO: hero or fur) in
# those rows of cell X, Y in shot NAME; shows_no: none.
shows() {
    local count
    count=$("$2_pixels" "$1" "$3" "$4" $5)
    ((count >= 10 * scale * scale)) || fail "$1.png: $count pixels of the $2's colours on cell $3, $4 (rows $5)"
}
shows_no() {
    local count
    count=$("$2_pixels" "$1" "$3" "$4" $5)
    ((count == 0)) || fail "$1.png: $count pixels of the $2's colours on cell $3, $4 (rows $5)"
}

# corpse_lies: a new shot (corpse.png) shows the wolf's fur lying on its cell and none above.
corpse_lies() {
    shot corpse || return 1
    (($(fur_pixels corpse "$wolf_x" "$wolf_y" $lying_rows) >= 10 * scale * scale)) &&
        (($(fur_pixels corpse "$wolf_x" "$wolf_y" $upright_rows) == 0))
}

# click NAME X Y: a click of the mouse's first button on the middle of cell X, Y in the view of shot NAME.
click() {
    xdotool mousemove --window "$window" $((($2 * 24 + 12 - view_x[$1]) * scale)) $((($3 * 24 + 12 - view_y[$1]) * scale)) \
        click 1
}

# arrives NAME PREVIOUS X Y: the move to cell X, Y is sent and answered, and the window settles on a new
# screen (NAME.png, different from PREVIOUS.png) where the hero stands there, and no longer where it stood,
# and the wolf still stands.
arrives() {
    wait_for 10 sent "> CLP_MOVE dest=$3,$4 start=$3,$4 " || fail "no move to $3, $4 was sent"
    wait_for 10 sent "< SVP_MOVE actor_id=1 dest_pos=$3,$4 " || fail "the server did not move the hero"
    local from_x=$hero_x from_y=$hero_y
    hero_x=$3 hero_y=$4 cursor_x=$3 cursor_y=$4
    wait_for 20 settled "$1" "$2" || fail "the hero's walk does not settle"
    remember "$1"
    shows "$1" hero "$3" "$4" "$hero_rows"
    shows_no "$1" hero "$from_x" "$from_y" "$clear_rows"
    shows "$1" fur "$wolf_x" "$wolf_y" "$upright_rows"
    no_errors
    echo "walked to $3, $4"
}

wolf_x=17 wolf_y=9
hero_x=15 hero_y=9 cursor_x=15 cursor_y=9
remember world
grep -q 'SVP_ADD_MONSTER actor_id=500 .*curr_pos=17,9' "$transcript" || fail "the wolf was not sent"
shows world hero 15 9 "$hero_rows"
shows world fur 17 9 "$upright_rows"
no_errors
echo "world entered; hero on 15, 9, wolf on 17, 9"

step="walking with the keys"
# Down held for a quarter of a second moves the cursor down a cell or a few; OK sends the hero where the
# cursor stops. A stalled program takes the key's press and release within one update, where they count
# for nothing, as they would for a player: then the key is held again.
moved=""
for attempt in 1 2 3; do
    xdotool keydown --window "$window" Down
    sleep 0.25
    xdotool keyup --window "$window" Down
    if wait_for 5 settled cursor world; then
        moved=$attempt
        break
    fi
done
[ -n "$moved" ] || fail "Down did not move the cursor in three holds"
key Return
wait_for 10 sent '> CLP_MOVE dest=15,[0-9]+ ' || fail "no move down was sent"
line=$(grep -Em 1 '> CLP_MOVE dest=' "$transcript")
goal=${line#*dest=15,}
goal=${goal%% *}
((goal > 9 && goal < 17)) || fail "the keys sent the hero to 15, $goal"
arrives walked-keys cursor 15 "$goal"

step="walking with the mouse"
click walked-keys 16 9
arrives walked-mouse walked-keys 16 9

step="attacking the wolf"
click walked-mouse 17 9
wait_for 10 sent '> CLP_ACTION target=500 .*kind=1 ' || fail "the click on the wolf sent no attack"
cursor_x=17 cursor_y=9
wait_for 20 sent '< SVP_KILL_ACTOR actor_id=500 corpse_id=500 owner_id=1 cell=17,9' || fail "the wolf was not killed"
blows=$(grep -c '< SVP_EFFECT actor_id=500 effect_id=1 ' "$transcript")
((blows == 3)) || fail "$blows blows killed the wolf, not 3"
grep -q 'monster 500 is killed by hero 1' "$transcript" || fail "the transcript does not name the kill"

step="the corpse"
# The hero's own corpse pulses brighter and back: the window never settles; the wolf's cell shows it.
hero_x=16 hero_y=9 cursor_x=17 cursor_y=9
remember corpse
wait_for 20 corpse_lies || fail "no corpse lies on 17, 9 after the kill"
sleep 1
corpse_lies || fail "the corpse did not stay on 17, 9"
shows corpse hero 16 9 "$hero_rows"
no_errors
echo "the wolf lies as a corpse on 17, 9"

step="the radial menu"
# Its buttons show their icons through their frames: each more than a plain square's colours.
wait_input_lock
key F2
wait_for 20 differs radial corpse || fail "the right soft key did not open the radial menu"
sleep 1
shot radial || fail "no screenshot of the radial menu"
for slot in $radial_slots; do
    colours=$(convert "$work/radial.png" -crop "$((12 * scale))x$((12 * scale))+$((${slot%,*} + 10 * scale))+$((${slot#*,} + 10 * scale))" +repage \
        -format '%k' info:)
    ((colours >= 3)) || fail "radial.png: the button at $slot shows $colours colours, no icon"
done
# The disabled button is a dimmed button, not a black hole: its middle stays lighter than black.
lightness=$(convert "$work/radial.png" -crop "$((12 * scale))x$((12 * scale))+$((${disabled_slot%,*} + 10 * scale))+$((${disabled_slot#*,} + 10 * scale))" \
    +repage -colorspace Gray -format '%[fx:int(mean*255+0.5)]' info:)
((lightness >= 24)) || fail "radial.png: the disabled button is drawn black ($lightness)"
key F1
wait_input_lock
echo "the radial menu's buttons show their icons"

leave_world corpse
changed=$(compare -metric AE "$work/main-menu-again.png" "$work/main-menu.png" null: 2>&1) || true
[ "${changed%% *}" -le "$changed_pixels" ] 2>/dev/null || fail "the main menu looks different after the world"
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

end_from_main_menu
