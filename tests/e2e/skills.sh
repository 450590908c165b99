#!/usr/bin/env bash
# The hero's skills in a real window: the desktop program with the demo data, on a 24-bit X screen beside
# the test server in strict mode with the skills scenario (tools/testserver/scenarios/skills.scn: the hero
# enters at (15, 9) where nothing moves, knowing the strike, the aimed shot and a passive skill). From a
# prepared configuration (help hints off, the terms accepted), the main menu, the login demo / demo, the
# first server and its first hero into the world; there the second main radial's skills window, the first
# skill's (the strike's) information scrolled down, the hotkeys window from the skills window's right soft
# key and the strike put on page 1's up hotkey. The hotkeys radial shows its icon on the up button of its
# page 1, and that button selects the strike, whose icon shows on the game screen. The exit radial leads
# back to the main menu, whose left soft key ends the program with status 0; the server's hotkey file then
# holds the binding. The log holds no error and the test server has no findings.
#
# usage: skills.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# The hotkeys radial's up button (the screen drawn at twice its size): 32 pixels square above the centre.
up_button_area=64x64+288+144
# Pixels of the area that must change for an icon to count as shown.
area_pixels=40
# The hotkeys window's five hotkey slots flash three times a second: at most their 120 x 120 area changes
# between two screenshots of the still window.
flashing_slots=$((120 * 120))
# The hero's record in the server's hotkey file: after the 8 bytes of the header, its id (1) and two zero
# bytes, then ten hotkeys of kind and id; hotkey 7 is {1 (skill), 11 (the strike)}.
hotkey_file=dm_Northwind.cfg
hotkey_7="01 00 00 00 0b 00 00 00"
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify od
    run_in_xvfb "$@"
    echo "PASS: into the world, the skills window, a skill's information, the strike put on a hotkey and" \
        "chosen from the hotkeys radial, out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player
start_testserver "$root/tools/testserver/scenarios/skills.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"
enter_world
grep -q '< SVP_UPDATE_SKILLS_PROGRESS' "$transcript" || fail "the server sent no skills"

step="the skills window"
wait_input_lock
key F2
wait_for 20 differs radial-1 world || fail "the right soft key did not open the radial menu"
wait_input_lock
key F2
wait_for 20 differs radial-2 radial-1 || fail "the right soft key did not turn to the second radial page"
wait_input_lock
key Left
wait_for 20 settled skills radial-2 || fail "the radial's left button did not open the skills window"
no_errors
echo "the skills window shows"

step="the strike's information"
wait_input_lock
key Return
wait_for 20 settled skill-info skills || fail "Fire on the first skill did not open its information"
wait_input_lock
key Down
wait_for 20 settled skill-info-down skill-info || fail "Down did not scroll the skill's description"
key F1
wait_for 20 settled skills-again skill-info-down || fail "the left soft key did not close the information"
no_errors
echo "the strike's information shows and scrolls"

step="the strike put on a hotkey"
wait_input_lock
key F2
wait_for 20 settled hotkeys skills-again "$flashing_slots" || fail "the right soft key did not open the hotkeys window"
wait_input_lock
# Both pages are empty, so turning one shows nothing but the flash: the hotkey file checked at the end
# holds the binding on page 1, which only this key reaches.
key F2
sleep 1
wait_input_lock
key Up
wait_for 20 settled skills-bound hotkeys || fail "Up did not bind the hotkey and close the window"
wait_input_lock
key F1
wait_for 20 settled world-again skills-bound || fail "the left soft key did not close the skills window"
no_errors
echo "the strike is on page 1's up hotkey"

step="the hotkeys radial"
wait_input_lock
key F1
wait_for 20 differs hotkeys-radial world-again || fail "the left soft key did not open the hotkeys radial"
wait_input_lock
key F2
wait_for 20 settled hotkeys-radial-1 hotkeys-radial || fail "the right soft key did not turn the radial's page"
(($(area_difference hotkeys-radial-1 hotkeys-radial "$up_button_area") > area_pixels)) ||
    fail "hotkeys-radial-1.png: the up button does not show the strike's icon"
wait_input_lock
key Up
wait_for 20 settled world-selected hotkeys-radial-1 || fail "the radial's up button did not select the strike"
changed=$(compare -metric AE "$work/world-selected.png" "$work/world-again.png" null: 2>&1) || true
[ "${changed%% *}" -gt "$changed_pixels" ] 2>/dev/null ||
    fail "world-selected.png: the game screen does not show the selected skill's icon"
no_errors
echo "the hotkeys radial offers the strike on its up button, and it is selected"

leave_world world-selected
grep -q 'G#[0-9]* closed by the client' "$transcript" || fail "the game server's connection was not closed"
no_errors
echo "left the world for the main menu"

step="the hotkey file"
[ -f "$work/$hotkey_file" ] || fail "no $hotkey_file was written"
record=$(od -An -tx1 -v -j $((8 + 4 + 7 * 8)) -N 8 "$work/$hotkey_file" | tr -s ' ' | sed 's/^ //;s/ $//')
[ "$record" = "$hotkey_7" ] || fail "$hotkey_file: hotkey 7 is '$record', not '$hotkey_7'"
echo "the hotkey file holds the binding"

end_from_main_menu
