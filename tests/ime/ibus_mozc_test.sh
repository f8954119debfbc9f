#!/bin/bash
# Types into the real program through ibus and Mozc under Xvfb, with real key
# events, then ends it with SIGTERM and reads what it saved.
#   ibus_mozc_test.sh <pelorin executable>
# Mozc refuses to run as root: when run as root, the session bus, ibus, Mozc
# and the program run as nobody; Xvfb, openbox and xdotool stay root.
# Exit 77 (skipped) only when ibus or Mozc is not installed.
set -u
program=$1

need() { command -v "$1" >/dev/null 2>&1 || [ -x "$1" ]; }
for tool in ibus-daemon ibus /usr/lib/mozc/mozc_server /usr/lib/ibus-mozc/ibus-engine-mozc; do
    if ! need "$tool"; then
        echo "SKIPPED: $tool is missing; install ibus and ibus-mozc (scripts/install-deps.sh)"
        exit 77
    fi
done
for tool in Xvfb openbox xdotool dbus-daemon dbus-send iconv; do
    need "$tool" || { echo "FAIL: $tool is missing"; exit 1; }
done

work=$(mktemp -d /tmp/pelorin-ime.XXXXXX)
chmod 755 "$work"
pids=()
cleanup() {
    # Everything this test started, by process id, the program first, so that
    # ibus-daemon can end the engines it started itself.
    for ((i = ${#pids[@]} - 1; i >= 0; i--)); do
        kill -TERM "${pids[i]}" 2>/dev/null
        for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "${pids[i]}" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "${pids[i]}" 2>/dev/null
        wait "${pids[i]}" 2>/dev/null
    done
    # Mozc's server and renderer detach from ibus: they are found by the
    # marker in their environment.
    for pid in $(grep -lsz "^PELORIN_IME_TEST=$work\$" /proc/[0-9]*/environ | cut -d/ -f3); do
        [ "$pid" != "$$" ] && [ "$pid" != "$BASHPID" ] && kill -KILL "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# A prefix, not a function: "$!" after "${as_user[@]}" cmd & is cmd's own id.
as_user=()
if [ "$(id -u)" = 0 ]; then
    chown 65534:65534 "$work"
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
mkdir_user() { "${as_user[@]}" mkdir -p -m 700 "$@"; }
mkdir_user "$work/home" "$work/config" "$work/cache" "$work/runtime" "$work/bus" "$work/app"

# The display.
for n in $(seq 90 140); do [ -e /tmp/.X11-unix/X$n ] || [ -e /tmp/.X$n-lock ] || break; done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.05; done
export DISPLAY=":$n"
# A window manager, so that the program's window can be activated for real.
openbox --sm-disable >"$work/openbox.log" 2>&1 &
pids+=($!)

# A private session bus that starts nothing on its own.
cat >"$work/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$work/bus</listen>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
export PELORIN_IME_TEST="$work"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
export XDG_RUNTIME_DIR="$work/runtime" GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1
export QT_IM_MODULE=ibus XMODIFIERS=@im=ibus GTK_IM_MODULE=ibus
"${as_user[@]}" dbus-daemon --config-file="$work/bus.conf" --nofork --print-address=4 4>"$work/bus.address" &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/bus.address" ] && break; sleep 0.05; done
DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS

"${as_user[@]}" ibus-daemon --panel=/usr/libexec/ibus-ui-gtk3 --config=/usr/libexec/ibus-memconf \
    --emoji-extension=disable >"$work/ibus.log" 2>&1 &
pids+=($!)
engine=""
for _ in $(seq 100); do
    # Its exit code is not to be trusted here: ask which engine runs.
    "${as_user[@]}" ibus engine mozc-jp >/dev/null 2>&1
    engine=$("${as_user[@]}" ibus engine 2>/dev/null)
    [ "$engine" = mozc-jp ] && break
    sleep 0.1
done
[ "$engine" = mozc-jp ] || { echo "FAIL: ibus does not take the Mozc engine"; cat "$work/ibus.log"; exit 1; }

# The program, in a folder of its own so that its settings are written
# beside it.
cp "$program" "$work/app/pelorin"
chown --reference="$work/app" "$work/app/pelorin"
ini="$work/app/pelorin.ini"

# One run of the program: type, end it, check what it saved.
session() {
    QTWEBENGINE_DISABLE_SANDBOX=1 QT_QPA_PLATFORM=xcb \
        "${as_user[@]}" "$work/app/pelorin" --service http://127.0.0.1:1 >"$work/pelorin.log" 2>&1 &
    app=$!
    pids+=($app)
    window=""
    for _ in $(seq 300); do
        window=$(xdotool search --onlyvisible --name "Pelorin" 2>/dev/null | head -n1)
        [ -n "$window" ] && break
        sleep 0.1
    done
    [ -n "$window" ] || { echo "FAIL: no window"; cat "$work/pelorin.log"; return 1; }
    # Let the window and its browser settle before the first key.
    sleep 2
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 1

    # Mozc answers each key over the bus: give it time, also on a busy machine.
    key() { xdotool key --delay 120 "$@"; sleep 0.5; }
    type_() { xdotool type --delay 120 "$1"; sleep 0.5; }

    # Clicks into a field of the panel (window coordinates of its text).
    click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.5; }

    # Into QTH, then Mozc's hiragana input.
    click 360 37
    # The program reaches ibus on its own time: until its input context has the
    # focus, keys go past the input method.
    bus=$("${as_user[@]}" ibus address)
    focused=""
    for _ in $(seq 300); do
        focused=$("${as_user[@]}" dbus-send --bus="$bus" --print-reply --dest=org.freedesktop.IBus \
            /org/freedesktop/IBus org.freedesktop.IBus.CurrentInputContext 2>/dev/null | grep "object path")
        [ -n "$focused" ] && break
        sleep 0.1
    done
    [ -n "$focused" ] || { echo "FAIL: the program's input context never got the focus"; return 1; }
    # Chosen again now that a field with an input method has the focus: an
    # input context made after the choice starts without Mozc.
    "${as_user[@]}" ibus engine mozc-jp >/dev/null 2>&1
    # Keys sent before Mozc's server is up are passed through unconverted.
    mozc_up=""
    for _ in $(seq 200); do
        for pid in $(grep -lsz "^PELORIN_IME_TEST=$work\$" /proc/[0-9]*/environ | cut -d/ -f3); do
            [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = mozc_server ] && mozc_up=$pid
        done
        [ -n "$mozc_up" ] && break
        sleep 0.1
    done
    [ -n "$mozc_up" ] || { echo "FAIL: Mozc's server did not start"; cat "$work/ibus.log"; return 1; }
    sleep 2
    key Hiragana_Katakana
    # QTH: 東京都 committed, then く started and emptied with BackSpace.
    type_ toukyouto
    key space
    key Return
    type_ ku
    key BackSpace
    key Return                 # checks the QTH, moves on to the comment
    # Comment: 信号強度 committed, then しんごう started and cancelled.
    type_ shingoukyoudo
    key space
    key Return
    type_ shingou
    key Escape
    key Tab                    # leaves the comment without its Enter action
    key shift+Tab              # back to the comment
    key Return                 # checks the comment, moves on to the password
    # Password and then frequency with the input method still on.
    type_ pw
    key Return                 # on to the Kumovi button
    click 160 37               # the frequency
    type_ 7012.5
    key Return
    sleep 0.5

    kill -TERM "$app"
    for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
    wait "$app"
    code=$?

    value() { # <section> <key>: the saved value as UTF-8
        iconv -f CP932 -t UTF-8 "$ini" | tr -d '\r' |
            awk -v s="[$1]" -v k="$2" '/^\[/{in_s=($0==s)} in_s && index($0,k"=")==1{print substr($0,length(k)+2)}'
    }
    failed=0
    check() { # <what> <expected> <actual>
        if [ "$2" = "$3" ]; then
            echo "ok: $1 is '$3'"
        else
            echo "FAIL: $1 is '$3', expected '$2'"
            failed=1
        fi
    }
    check "exit code" 0 "$code"
    check "QTH" "東京都" "$(value Main Qth)"
    check "QTH history" '東京都\r\n' "$(value Log Qth)"
    check "comment" "信号強度" "$(value Main Comments)"
    check "comment history" '信号強度\r\n' "$(value Log Comments)"
    check "password" "pw" "$(value Main Pass)"
    check "frequency" "7012.5" "$(value Main Freq)"
    if [ $failed != 0 ]; then
        echo "--- program output"; cat "$work/pelorin.log"
    fi
    return $failed
}

# A fault fails every run; a busy machine (a key lost while the program
# starts) gets one more try with a fresh program.
app=""
for attempt in 1 2; do
    rm -f "$ini"
    session && exit 0
    echo "--- attempt $attempt failed"
    kill -KILL "$app" 2>/dev/null
    wait "$app" 2>/dev/null
done
exit 1
