#!/usr/bin/env bash
# tools/run-demo.sh (what `tools/dm.sh run` runs) when the game ends with a failure: on a build folder whose
# pack the desktop program refuses, the program stops at start-up with status 1, and run-demo ends with that
# status after printing it, the log's last "ERROR: " line (the shared graphics' assertion) and the log's
# path.
#
# usage: rundemo.sh BUILD_FOLDER ARTEFACT_FOLDER
# Needs xvfb-run and xauth; exits 77 (skipped) without them. A failure leaves run-demo's output and the log
# in ARTEFACT_FOLDER.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
port=15125
# shellcheck source=common.sh
. "$here/common.sh"

# run-demo starts the test server on the built-in master port: in a network of its own where possible.
own_network "$@"
[ "${1:-}" != --own-network ] || shift

if [ "${1:-}" != --inside ]; then
    need_tools xvfb-run xauth
    run_in_xvfb "$@"
    echo "PASS: run-demo reports the program's failed end with the log's last error line and the log's path"
    exit 0
fi

# --- Inside the X server ---
begin_inside "$2" "$3" "$4"

step="a build folder with a refused pack"
fake="$work/build"
mkdir -p "$fake/tools"
cp "$build/duskmere-desktop" "$fake/"
ln -s "$build/tools/dm-packgen" "$fake/tools/dm-packgen"
ln -s "$build/tools/dm-testserver" "$fake/tools/dm-testserver"
printf 'not a pack file' >"$fake/duskmere.pak"
log="$fake/demo/Duskmere_systemlog.txt"

step="run-demo"
output="$work/run-demo.txt"
status=0
timeout 120 "$root/tools/run-demo.sh" "$fake" >"$output" 2>&1 || status=$?
cp -f "$log" "$work/" 2>/dev/null || true
[ "$status" -eq 1 ] || fail "run-demo exited with $status: $(tail -n 5 "$output")"
grep -qxF 'run-demo: duskmere-desktop ended with status 1' "$output" || fail "run-demo does not give the status"
last=$(grep '^ERROR: ' "$log" | tail -n 1)
case "$last" in
    'ERROR: assert failed `game_graphics.Init(&global_data)`'*) ;;
    *) fail "start-up did not stop at the shared graphics: $last" ;;
esac
grep -qxF "run-demo: the log's last error: $last" "$output" || fail "run-demo does not show the log's last error"
grep -qxF "run-demo: the log: $log" "$output" || fail "run-demo does not give the log's path"
