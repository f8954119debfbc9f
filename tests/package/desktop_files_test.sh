#!/usr/bin/env bash
# The desktop entry and the AppStream metadata pass their validators with
# nothing to say (desktop-file-validate exits 0 on warnings, so its output
# must be empty too).
set -euo pipefail
desktop=$1
metainfo=$2
out=$(desktop-file-validate "$desktop" 2>&1) || { echo "$out"; exit 1; }
[ -z "$out" ] || { echo "$out"; exit 1; }
appstreamcli validate --no-net --explain "$metainfo"
