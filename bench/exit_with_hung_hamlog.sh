#!/bin/bash
# Measures how long the program takes to end after its window is closed while
# a Hamlog query hangs (a figure, not a test):
#   bench/exit_with_hung_hamlog.sh <pelorin> <bridge.exe> <substitute_hamlog.exe> <wine prefix> <hung windows>
# Starts <hung windows> substitute Hamlogs that never answer (none: set
# PELORIN_WINE to a command that never starts the bridge instead), the program
# under Xvfb and openbox, presses the Hamlog button, closes the window with
# Alt+F4 and prints the time from the close to the end of the process. Run it
# on the program before and after a change to compare. Everything it starts
# is ended by process id; the prefix's wineserver is ended with wineserver -k.
set -u
program=$1 bridge=$2 substitute=$3 prefix=$4 count=$5
work=$(mktemp -d /tmp/pelorin-exit.XXXXXX)
pids=()
cleanup() {
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill -KILL "${pids[i]}" 2>/dev/null; wait "${pids[i]}" 2>/dev/null; done
    WINEPREFIX=$prefix wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
printf 'input hang=60000 text=late\n' >"$work/scenario.txt"
for i in $(seq "$count"); do
    wine "$substitute" --title "Hamlog Ver5.30" --scenario "Z:$work/scenario.txt" --log "Z:$work/log$i" </dev/null >/dev/null 2>&1 &
    pids+=($!)
done
sleep 3
for n in $(seq 150 190); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 & pids+=($!)
sleep 1
export DISPLAY=":$n"
openbox >/dev/null 2>&1 & pids+=($!)
mkdir -m 700 "$work/rt" "$work/app"
cp "$program" "$work/app/pelorin"; cp "$bridge" "$work/app/pelorin-hamlog-bridge.exe"
XDG_RUNTIME_DIR=$work/rt QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb "$work/app/pelorin" --service http://127.0.0.1:1 >"$work/out" 2>&1 &
app=$!; pids+=($app)
for _ in $(seq 300); do w=$(xdotool search --onlyvisible --name "Pelorin v" 2>/dev/null | head -n1); [ -n "$w" ] && break; sleep 0.1; done
sleep 1
xdotool windowactivate --sync "$w"
[ "${NOCLICK:-}" ] || xdotool mousemove --window "$w" 775 37 click 1
[ "$count" = 0 ] || for _ in $(seq 300); do cat "$work"/log* 2>/dev/null | grep -q . && break; sleep 0.05; done
sleep 0.5
xdotool windowactivate --sync "$w"
start=$(date +%s%N)
xdotool key --window "$w" alt+F4
while kill -0 "$app" 2>/dev/null && [ -z "$(ps -o stat= -p "$app" | grep Z)" ]; do sleep 0.01; done
end=$(date +%s%N)
wait "$app"; code=$?
echo "hung windows: $count, exit code $code, window close to process end: $(( (end - start) / 1000000 )) ms"
