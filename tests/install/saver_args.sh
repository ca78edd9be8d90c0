#!/bin/sh
# Usage: saver_args.sh SETTINGS_DIR PROGRAM...
# Each program's xscreensaver settings file names it, and every command
# line the settings dialog can make from it is one the program takes: each
# choice and each box to tick, and each number at its lowest, highest and default, run headless
# for two frames. No choice is a bare --fps (xscreensaver's "show frame
# rate", which our --fps N would take for a rate). Exits 77 (skipped)
# without xmllint.
set -u
dir=$1
shift
if ! command -v xmllint >/dev/null; then
  echo "SKIP: xmllint is not installed (sh scripts/deps.sh test installs it)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }
xpath() { xmllint --xpath "$2" "$1" 2>/dev/null; }
# arg_sets XML ELEMENT: the arg-set of each such element, one a line.
arg_sets() {
  n=$(xpath "$1" "count(//$2[@arg-set])")
  i=1
  while [ "$i" -le "$n" ]; do
    printf '%s\n' "$(xpath "$1" "string((//$2[@arg-set])[$i]/@arg-set)")"
    i=$((i + 1))
  done
}

for prog in "$@"; do
  prog=$(realpath "$prog")
  name=${prog##*/}
  xml=$dir/$name.xml
  [ -f "$xml" ] || { fail "no $xml"; continue; }
  [ "$(xpath "$xml" 'string(/screensaver/@name)')" = "$name" ] || fail "$xml does not name $name"
  [ "$(xpath "$xml" 'string(/screensaver/command/@arg)')" = "--root" ] || fail "$xml: command is not --root"
  lines=$work/lines
  : >"$lines"
  arg_sets "$xml" option >>"$lines"
  arg_sets "$xml" boolean >>"$lines"
  n=$(xpath "$xml" 'count(//number)')
  i=1
  while [ "$i" -le "$n" ]; do
    arg=$(xpath "$xml" "string((//number)[$i]/@arg)")
    for at in low high default; do
      v=$(xpath "$xml" "string((//number)[$i]/@$at)")
      echo "$arg" | sed "s/%/$v/" >>"$lines"
    done
    i=$((i + 1))
  done
  if grep -qx -- '--fps' "$lines" || [ "$(xpath "$xml" 'count(//boolean[@arg-set="--fps"])')" != 0 ]; then
    fail "$xml offers a bare --fps"
  fi
  while IFS= read -r args; do
    # shellcheck disable=SC2086
    if ! out=$(cd "$work" && HUELOOM="$work/" "$prog" --headless --frames 2 $args 2>&1 >/dev/null); then
      fail "$name $args: $out"
    fi
  done <"$lines"
  [ $status -eq 0 ] && echo "ok: $xml ($(wc -l <"$lines") command lines)"
done
exit $status
