#!/usr/bin/env bash
# Configures and builds into build/ beside the sources: every target, or only the one
# named (scripts/start.sh builds the program alone: valmedo4).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VALMEDO_BUILD_DIR:-$root/build}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" ${1:+--target "$1"}
