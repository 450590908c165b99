#!/usr/bin/env bash
# Chat lines and the server's questions in a real window: the desktop program with the demo data, in
# Russian, on a 24-bit X screen beside the test server in strict mode with the chat scenario
# (tools/testserver/scenarios/chat.scn: as the hero enters, a chat line, a system line and a question
# arrive). From a prepared configuration (language 1, help hints off, the terms accepted), the main menu,
# the login demo / demo, the first server and its first hero into the world; there both lines show in the
# game screen's chat console, the question's box shows, its right soft key (F2) sends the answer 1, the
# second question's left soft key (F1) the answer 0; the lines fade. The chat window hides the world under
# it; a click of its keyboard key shows the on-screen keyboard with the English captions (keyboard.png), a
# click of the keyboard's language key the Russian ones (keyboard-russian.png), clicks of three keys type
# "мир" and the right soft key sends it: the test server's transcript shows the line. The exit radial leads
# back to the main menu and its left soft key ends the program with status 0. The log holds no error and
# the test server no finding.
#
# usage: chat.sh BUILD_FOLDER ARTEFACT_FOLDER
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
# The chat console's two newest lines in the window (the older above the newer): the lowest rows of the
# screen above its bottom gap, right of the left soft key, below the question's box.
console_area=300x64+84+376
older_row=300x32+84+376
newer_row=300x32+84+408
# The chat window's history below its two lines, above its edit strip: its own ground alone, the world and
# the game screen's chat lines hidden under it.
history_area=560x96+20+300
# The chat window's keyboard key, bottom middle; the keyboard's big keys (24 x 24, drawn at twice their
# size) stand 12 to a row from (16, 33) of the screen: key k's middle is at
# (2 * (16 + 24 * (k % 12) + 12), 2 * (33 + 24 * (k / 12) + 12)) in the window. The language key is the
# fifth row's first; the Russian layout's м, и and р are keys 27, 28 and 17.
keyboard_key="320 464"
language_key="56 282"
russian_keys=("200 186" "248 186" "296 138")
# The first key's caption: "1" in the English layout, "й" in the Russian one.
first_caption=44x44+34+70
# The chat window's typing row.
edit_row=620x40+10+400
# shellcheck source=common.sh
. "$here/common.sh"

own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth xdotool import convert compare identify
    run_in_xvfb "$@"
    echo "PASS: chat lines in the console, two questions answered with F2 and F1, a Russian line typed on the" \
        "chat window's keyboard, out to the main menu and the end; screenshots in $artefacts"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

prepare_returning_player 1
start_testserver "$root/tools/testserver/scenarios/chat.scn"
start_program
reach_hero_choice "$list_area" "$doll_area"

# bright_pixels NAME AREA: how many pixels of that area (WxH+X+Y) of NAME.png are as bright as the chat
# font's colours (a channel above 80%); the world's grass and path, dimmed or not, have none.
bright_pixels() {
    convert "$work/$1.png" -crop "$2" +repage -fx 'max(r,max(g,b)) > 0.8' -format '%[fx:int(mean*w*h+0.5)]' info:
}

step="the world with the first question"
wait_input_lock
key Return
wait_for 30 sent '< SVP_ENTER_LOCATION' || fail "the game server did not let the hero in"
wait_for 10 sent '< SVP_DLG_FORMATTED dialog_id=4' || fail "the first question was not sent"
wait_for 20 settled question hero-choice || fail "the world with the question does not settle"
grep -q '< SVP_CHAT_MSG ' "$transcript" || fail "the chat line was not sent"
grep -q '< SVP_FORMATTED_CHAT_MSG string_id=2' "$transcript" || fail "the system line was not sent"
no_errors
echo "the world shows with the question"

step="answering"
wait_input_lock
key F2
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=1' || fail "F2 did not send the answer 1"
wait_for 10 sent '< SVP_DLG_FORMATTED dialog_id=0' || fail "the second question was not sent"
wait_for 20 settled second-question question || fail "the second question does not settle"
wait_input_lock
key F1
wait_for 10 sent '> CLP_DIALOG_ANSWER answer=0' || fail "F1 did not send the answer 0"
wait_for 20 settled answered second-question || fail "the world does not settle once the questions are answered"
no_errors
echo "the questions were answered with 1 and 0"

step="the chat console"
# Each line lives 240 updates (8 seconds) in the console: the shot of the first question shows both, one
# in each row of the console's area; once they have faded the area shows the world alone.
for row in "$newer_row" "$older_row"; do
    count=$(bright_pixels question "$row")
    ((count >= 40)) || fail "question.png: $count pixels of chat text in $row"
done
sleep 9
shot faded || fail "no screenshot of the faded console"
count=$(bright_pixels faded "$console_area")
((count == 0)) || fail "faded.png: $count pixels of chat text after the lines' life"
echo "both chat lines showed in the console and faded"

step="the chat window"
for radial_key in F2 F2 Return; do
    wait_input_lock
    key "$radial_key"
done
wait_for 20 settled chat-window faded || fail "the second radial page's centre did not open the chat window"
colours=$(area_colours chat-window "$history_area")
((colours <= 2)) || fail "chat-window.png: $colours colours below the history: what lies under the window shows"
echo "the chat window hides the world under it"

step="the chat window's keyboard"
wait_input_lock
# shellcheck disable=SC2086
click $keyboard_key
wait_for 10 settled keyboard chat-window || fail "the keyboard key did not show the keyboard"
# shellcheck disable=SC2086
click $language_key
wait_for 10 settled keyboard-russian keyboard || fail "the language key changed nothing"
changed=$(area_difference keyboard keyboard-russian "$first_caption")
((changed > 20)) || fail "keyboard-russian.png: the first key's caption changed in $changed pixels only"
for letter in "${russian_keys[@]}"; do
    # Each key's press holds the window's input for a few updates.
    sleep 0.5
    # shellcheck disable=SC2086
    click $letter
done
sleep 1
shot typed || fail "no screenshot of the typed line"
changed=$(area_difference typed keyboard-russian "$edit_row")
((changed > 40)) || fail "typed.png: the typing row changed in $changed pixels only"
key F2
wait_for 10 sent '> CLP_CHAT_MSG .*"мир"' ||
    fail "the line typed on the keyboard did not arrive: $(grep -m 1 'CLP_CHAT_MSG' "$transcript")"
wait_input_lock
key F1
wait_for 20 settled world-after-chat typed || fail "the left soft key did not close the chat window"
no_errors
echo "a Russian line typed on the chat window's keyboard with the mouse arrived"

leave_world world-after-chat
no_errors

step="the end"
wait_input_lock
key F1
ends_cleanly "the main menu's left soft key"
no_errors
if grep -q '^!! ' "$transcript"; then
    fail "the test server has findings: $(grep -m 3 '^!! ' "$transcript")"
fi
grep -q 'unfinished' "$transcript" && fail "the scenario did not finish"
echo "the program ended with status 0"
cp -f "$work"/*.png "$transcript" "$log" "$kept/"
