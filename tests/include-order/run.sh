#!/usr/bin/env bash
# Compiles the small tree beside this script as the build compiles the libraries, writing the
# dependency files where the build writes them, then runs the include check on it: it must
# refuse exactly the includes listed in refused.txt, each once, and nothing else.
#   run.sh COMPILER CHECK
set -euo pipefail
compiler=$1
check=$2
tree=$(cd "$(dirname "$0")" && pwd)
build=$(mktemp -d)
trap 'rm -rf "$build"' EXIT
library() {
  case "$1" in
    core/database/*) echo valmedo4database ;;
    core/*) echo valmedo4core ;;
    catalogue/*) echo valmedo4catalogue ;;
    rental/*) echo valmedo4rental ;;
    app/*) echo valmedo4app ;;
  esac
}
cd "$tree"
for source in $(find . -name '*.cpp' | sed 's|^\./||' | sort); do
  depfile="$build/CMakeFiles/$(library "$source").dir/$source.o.d"
  mkdir -p "$(dirname "$depfile")"
  "$compiler" -std=c++20 -E -MD -MF "$depfile" -I "$tree" "$tree/$source" -o /dev/null
done
if python3 "$check" "$build" "$tree" 2>"$build/refused.txt"; then
  echo "the check refused nothing"
  exit 1
fi
diff -u "$tree/refused.txt" "$build/refused.txt"
