#!/bin/sh
# Usage: help_and_man.sh MAN_PAGE PROGRAM
# The options PROGRAM's --help text names and those its man page's OPTIONS
# section lists (the tag of each .TP entry) are the same: every option the
# help text names (short and long, anywhere in it) has its entry in the man
# page, and every option an entry lists is named in the help text. -h and
# -? ask for that text and are only in the man page: the help text (kept
# as hueloom had it) names --help alone.
set -u
page=$1
prog=$2
name=${prog##*/}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "FAIL: $name: $*"; status=1; }

# Option words: one or two dashes, then a letter or '?', at the start or
# after a blank, quote or parenthesis ("implies -q)" names -q; "x-size" and
# "'-'" name nothing).
words() {
  grep -oE '(^|[ "(])--?[A-Za-z?][A-Za-z0-9?-]*' | sed 's/^[ "(]//' | sort -u
}

if ! env -u DISPLAY -u WAYLAND_DISPLAY "$prog" --help >"$work/help" 2>"$work/err"; then
  fail "--help failed: $(cat "$work/err")"
  exit 1
fi
words <"$work/help" >"$work/help.words"

# The OPTIONS section, roff escapes of dashes and fonts undone, then the
# line after each .TP.
sed -n '/^\.SH OPTIONS/,/^\.SH /p' "$page" | sed 's/\\-/-/g; s/\\f[BIRP]//g' |
  awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' >"$work/tags"
[ -s "$work/tags" ] || fail "$page has no OPTIONS entries"
words <"$work/tags" >"$work/man.words"

while read -r w; do
  grep -qxF -- "$w" "$work/man.words" || fail "--help names $w, $page has no entry for it"
done <"$work/help.words"
while read -r w; do
  case $w in -h | -\?) continue ;; esac
  grep -qxF -- "$w" "$work/help.words" || fail "$page lists $w, --help does not name it"
done <"$work/man.words"

[ $status -eq 0 ] && echo "ok: $name: $(wc -l <"$work/help.words") options in --help and $page"
exit $status
