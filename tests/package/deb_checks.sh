#!/usr/bin/env bash
# Checks of the Debian package: deb_checks.sh STEP SOURCE_DIR WORK_DIR
#   build     a fresh package build (scripts/package.sh from a clean configure)
#   lintian   no errors (warnings are printed)
#   contents  every file in its place, owned by root, nothing outside /usr
#   start     the unpacked program, offscreen, with a HOME of its own
set -euo pipefail
step=$1
source_dir=$2
work=$3
deb() {
    local found=("$work"/build/pelorin_*.deb)
    [ -f "${found[0]}" ] || { echo "no package in $work/build: the build step failed" >&2; exit 1; }
    echo "${found[0]}"
}

case "$step" in
build)
    rm -rf "$work"
    mkdir -p "$work"
    PELORIN_PACKAGE_DIR="$work/build" "$source_dir/scripts/package.sh"
    ;;

lintian)
    # As root lintian says so on stderr; that is no finding.
    lintian --fail-on error --no-tag-display-limit "$(deb)"
    ;;

contents)
    listing=$(dpkg-deb --contents "$(deb)")
    echo "$listing"
    id=io.github.pelorin.Pelorin
    expected=(
        "-rwxr-xr-x ./usr/bin/pelorin"
        "-rw-r--r-- ./usr/libexec/pelorin/pelorin-hamlog-bridge.exe"
        "-rw-r--r-- ./usr/share/applications/$id.desktop"
        "-rw-r--r-- ./usr/share/metainfo/$id.metainfo.xml"
        "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/$id.svg"
        "-rw-r--r-- ./usr/share/man/man1/pelorin.1.gz"
        "-rw-r--r-- ./usr/share/doc/pelorin/README.md"
        "-rw-r--r-- ./usr/share/doc/pelorin/copyright"
        "-rw-r--r-- ./usr/share/doc/pelorin/changelog.gz"
    )
    for size in 16 22 24 32 48 64 128 256; do
        expected+=("-rw-r--r-- ./usr/share/icons/hicolor/${size}x${size}/apps/$id.png")
    done
    # Mode and path of every file that is not a folder, and nothing more.
    actual=$(awk '$1 !~ /^d/ { print $1, $6 }' <<<"$listing" | sort)
    wanted=$(printf '%s\n' "${expected[@]}" | sort)
    if [ "$actual" != "$wanted" ]; then
        echo "files differ from the expected list (< package, > expected):" >&2
        diff <(echo "$actual") <(echo "$wanted") >&2 || true
        exit 1
    fi
    if awk '$2 != "root/root" || $6 !~ /^\.\/usr\// && $6 != "./"' <<<"$listing" | grep .; then
        echo "owned by another than root/root, or outside /usr" >&2
        exit 1
    fi
    # The metadata names the release being packaged.
    version=$(dpkg-deb --field "$(deb)" Version)
    grep -q "<release version=\"$version\"" "$source_dir/packaging/$id.metainfo.xml" || {
        echo "the metainfo has no release $version" >&2
        exit 1
    }
    ;;

start)
    exec bash "$(dirname "$0")/unpacked_start_test.sh" "$(deb)" "$work/start"
    ;;

*)
    echo "unknown step $step" >&2
    exit 2
    ;;
esac
