#!/usr/bin/env bash
# Builds the Debian package of an installed Pelorin: settings in the user's
# folder, one instance per user, no default service address. The build goes
# to build-package/ (or $PELORIN_PACKAGE_DIR); arguments go to cmake. Prints
# the package's path last.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${PELORIN_PACKAGE_DIR:-$root/build-package}

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)

# Debian's hardening flags, less -g: the program is stripped anyway.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cxxflags="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
cxxflags=$(sed -e 's/\(^\| \)-g\( \|$\)/ /' -e 's/-ffile-prefix-map=[^ ]*//' <<<"$cxxflags")

cmake -S "$root" -B "$build" "${generator[@]}" "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$cxxflags" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" \
    -DCMAKE_INSTALL_PREFIX=/usr -DPELORIN_PORTABLE=OFF \
    -DPELORIN_BUILD_TESTS=OFF -DPELORIN_BUILD_BENCH=OFF -DPELORIN_BUILD_TOOLS=OFF "$@"
cmake --build "$build" --parallel "$(nproc)"
if [ ! -f "$build/bin/pelorin-hamlog-bridge.exe" ]; then
    echo "The Hamlog bridge was not built: install g++-mingw-w64-x86-64-posix." >&2
    exit 1
fi
(cd "$build" && cpack -G DEB >&2)
ls "$build"/pelorin_*.deb
