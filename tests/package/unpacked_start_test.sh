#!/usr/bin/env bash
# The package unpacked into a temporary root, its program started from there
# offscreen with a HOME of its own: it names its bridge helper in libexec,
# keeps one instance per user, and writes its settings to
# $HOME/.config/pelorin/pelorin.ini (0600, folder 0700) and nothing into the
# unpacked tree.
set -euo pipefail
deb=$1
work=$2
rm -rf "$work"
mkdir -p "$work/root" "$work/other"
mkdir -m 0700 "$work/home" "$work/runtime"
dpkg-deb -x "$deb" "$work/root"
exe=$work/root/usr/bin/pelorin
before=$(cd "$work/root" && find . | sort)

pids=()
finish() {
    for pid in "${pids[@]}"; do
        # Each started program leads its own process group: its browser
        # helpers end with it.
        kill -KILL -- "-$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
}
trap finish EXIT
fail() {
    echo "FAIL: $*" >&2
    for log in "$work"/*.log; do
        [ -f "$log" ] && { echo "--- $log"; tail -n 20 "$log"; } >&2
    done
    exit 1
}

# A clean environment: nothing of the caller's decides where files go. (An
# array, not a function: "$!" must be the program's own process id.)
run=(env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime"
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8)

version=$("${run[@]}" "$exe" --version) || fail "--version did not succeed"
echo "$version"
grep -qxF "Hamlog bridge: $work/root/usr/libexec/pelorin/pelorin-hamlog-bridge.exe" <<<"$version" ||
    fail "the bridge helper is not the one in libexec"
grep -qxF "Settings: $work/home/.config/pelorin/pelorin.ini" <<<"$version" ||
    fail "the settings are not in \$HOME/.config/pelorin"

"${run[@]}" setsid "$exe" >"$work/first.log" 2>&1 &
first=$!
pids+=("$first")
# Listening means the window is up and the settings are loaded.
for _ in $(seq 300); do
    compgen -G "$work/runtime/*.sock" >/dev/null && break
    kill -0 "$first" 2>/dev/null || fail "the program ended at start"
    sleep 0.1
done
compgen -G "$work/runtime/*.sock" >/dev/null || fail "the program did not come up in 30 s"

# One per user: a copy elsewhere only raises the running one and ends.
cp "$exe" "$work/other/pelorin"
status=0
"${run[@]}" timeout 20 "$work/other/pelorin" >"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || fail "a second start from another path ended with $status, not 1"

kill -TERM "$first"
status=0
for _ in $(seq 300); do
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
wait "$first" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with $status on SIGTERM"

ini=$work/home/.config/pelorin/pelorin.ini
[ -f "$ini" ] || fail "no $ini"
[ "$(stat -c %a "$ini")" = 600 ] || fail "$ini has mode $(stat -c %a "$ini")"
[ "$(stat -c %a "$work/home/.config/pelorin")" = 700 ] || fail "the settings folder is not 0700"
after=$(cd "$work/root" && find . | sort)
[ "$before" = "$after" ] || fail "files appeared in the unpacked tree: $(comm -13 <(echo "$before") <(echo "$after"))"
echo "settings: $ini ($(stat -c %a "$ini")), unpacked tree unchanged"
