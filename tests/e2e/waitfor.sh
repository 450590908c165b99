#!/usr/bin/env bash
# wait_for's second press after a `settled` wait that timed out, with the screenshots, the comparison and
# xdotool stubbed: the keys are pressed again when the screen changed by no more than the wait's allowance
# (a caret's blink and the MOVING pixels of walking figures), and not when it changed by more.
#
# usage: waitfor.sh (needs only bash: nothing is built or shown)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=common.sh
. "$here/common.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
window=1
changed_pixels=200

# The stubs: every screenshot succeeds, the comparison reports $difference pixels, the screen never settles
# and xdotool counts its presses.
difference=0
presses=0
shot() { :; }
compare() { echo "$difference"; }
settled() { return 1; }
xdotool() { presses=$((presses + 1)); }

failures=0
# check DIFFERENCE MOVING PRESSES: a wait for `settled` with MOVING pixels after a key, the screen differing
# from the previous picture by DIFFERENCE pixels, presses the key PRESSES times again.
check() {
    difference=$1 presses=0
    keys_after_lock=(F1)
    wait_for 1 settled next previous ${2:+"$2"} 2>/dev/null || true
    if [ "$presses" -ne "$3" ]; then
        echo "FAIL: a difference of $1 pixels with MOVING '${2}' pressed the key $presses times, not $3"
        failures=$((failures + 1))
    fi
}

check 150 "" 1    # a caret's blink: the key brought nothing
check 900 "" 0    # a window opened and not settled yet
check 2500 3000 1 # walking figures alone in a world scene
check 3150 3000 1 # below the allowance
check 3200 3000 1 # at the allowance: no more than it
check 3300 3000 0 # more than the figures: the key's window
((failures == 0)) || exit 1
echo "PASS"
