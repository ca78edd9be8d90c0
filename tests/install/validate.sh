#!/bin/sh
# Usage: validate.sh KIND FILE...
# Checks each file with the Debian tool for its kind; a clean file draws no
# message. Exits 77 (skipped) when the tool is not installed
# (scripts/deps.sh test installs them all).
kind=$1
shift
case "$kind" in
  desktop) tool=desktop-file-validate ;;
  metainfo) tool=appstreamcli ;;
  man) tool=mandoc ;;
  man-groff) tool=man ;;
  xml) tool=xmllint ;;
  *) echo "unknown kind $kind"; exit 2 ;;
esac
if ! command -v "$tool" >/dev/null; then
  echo "SKIP: $tool is not installed (sh scripts/deps.sh test installs it)"
  exit 77
fi
if [ $# -eq 0 ]; then
  echo "SKIP: no $kind files to check"
  exit 77
fi

status=0
for f in "$@"; do
  case "$kind" in
    # appstreamcli says "Validation was successful" on a clean file.
    metainfo) out=$(appstreamcli validate --no-net "$f" 2>&1) || status=1; echo "$f: $out"; continue ;;
    desktop) out=$(desktop-file-validate "$f" 2>&1) ;;
    man) out=$(mandoc -T lint "$f" 2>&1) ;;
    # What lintian runs: groff's warnings, the formatted page thrown away.
    man-groff) out=$(man --warnings -E UTF-8 -l -Tutf8 -Z "$f" 2>&1 >/dev/null) ;;
    xml) out=$(xmllint --noout "$f" 2>&1) ;;
  esac
  if [ $? -ne 0 ] || [ -n "$out" ]; then
    echo "FAIL: $f"
    echo "$out"
    status=1
  else
    echo "ok: $f"
  fi
done
exit $status
