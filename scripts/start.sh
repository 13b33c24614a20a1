#!/usr/bin/env bash
# Installs what is missing, builds the program (not the tests), and starts Valmedo 4 on the
# embedded database, saying on screen which of the three it is doing.
# The shop's files (Valmedo4.pwd, .ini, .log) live in a working folder of their own,
# by default ~/Valmedo4; set VALMEDO_HOME to choose another.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${VALMEDO_BUILD_DIR:-$root/build}
say() { printf '\n== Valmedo 4: %s\n' "$*"; }
say "checking the Debian packages it needs (missing ones are installed)"
bash "$root/scripts/install-deps.sh"
if [ -f "$build/CMakeCache.txt" ]; then
  # A build tree made before: only what changed is built (a changed CMakeLists.txt or a
  # source file added or removed configures it again by itself).
  say "building what changed in $build/valmedo4"
  cmake --build "$build" -j"$(nproc)" --target valmedo4
else
  say "building the program $build/valmedo4 (the first build takes some minutes)"
  bash "$root/scripts/build.sh" valmedo4
fi
work=${VALMEDO_HOME:-$HOME/Valmedo4}
mkdir -p "$work"
cd "$work"
say "starting in $work"
exec "$build/valmedo4" "$@"
