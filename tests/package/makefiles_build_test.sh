#!/usr/bin/env bash
# Configures a fresh tree with CMake's default generator (Unix Makefiles)
# and builds the MinGW-w64 programs: their object folders must be made by
# the rules themselves, not by Ninja.
set -euo pipefail
source_dir=$1
build=$2
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
rm -rf "$build"
cmake -S "$source_dir" -B "$build" -G "Unix Makefiles" "${launcher[@]}" -DPELORIN_BUILD_GUI=OFF \
    -DPELORIN_BUILD_TESTS=OFF -DPELORIN_BUILD_BENCH=OFF -DPELORIN_BUILD_TOOLS=ON >/dev/null
cmake --build "$build" --parallel 2 --target pelorin_hamlog_bridge substitute_hamlog
for exe in pelorin-hamlog-bridge.exe substitute_hamlog.exe; do
    if [ ! -s "$build/bin/$exe" ]; then
        echo "missing: $build/bin/$exe" >&2
        exit 1
    fi
done
rm -rf "$build"
