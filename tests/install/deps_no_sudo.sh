#!/bin/sh
# Usage: deps_no_sudo.sh SOURCE_DIR
# scripts/deps.sh run by a user who is not root, on a machine without sudo,
# with packages missing: it names them and the command to run as root, and
# ends with status 1, installing nothing. The user is nobody when this runs
# as root (runuser); the machine's packages all look missing and sudo
# absent through a PATH of its own. Exits 77 (skipped) where that cannot be
# set up.
set -u
src=$1
work=$(mktemp -d)
chmod 755 "$work"
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
for tool in sh dirname id grep cmp cat head awk tee; do
  path=$(command -v "$tool") || { echo "SKIP: no $tool"; exit 77; }
  ln -s "$path" "$work/bin/$tool"
done
# Nothing is installed, as far as deps.sh can tell.
printf '#!/bin/sh\nexit 1\n' >"$work/bin/dpkg-query"
chmod 755 "$work/bin/dpkg-query"
as=""
if [ "$(id -u)" -eq 0 ]; then
  if ! command -v runuser >/dev/null || ! id nobody >/dev/null 2>&1; then
    echo "SKIP: running as root without runuser or the user nobody"
    exit 77
  fi
  as="runuser -u nobody --"
fi
# shellcheck disable=SC2086
$as env PATH="$work/bin" sh "$src/scripts/deps.sh" build >"$work/out" 2>"$work/err"
status=$?
fail=0
[ "$status" -eq 1 ] || { echo "FAIL: status $status, not 1"; fail=1; }
grep -q '^deps.sh: missing Debian packages: .*libsdl2-dev' "$work/err" ||
  { echo "FAIL: the missing packages are not named"; fail=1; }
grep -q '^deps.sh: run as root: apt-get update && apt-get install --no-install-recommends .*cmake' "$work/err" ||
  { echo "FAIL: the command to run as root is not named"; fail=1; }
grep -q 'not found' "$work/err" && { echo "FAIL: a command was not found"; fail=1; }
[ -s "$work/out" ] && { echo "FAIL: it said it installs"; fail=1; }
if [ $fail -ne 0 ]; then
  echo "--- stderr:"; cat "$work/err"; echo "--- stdout:"; cat "$work/out"
  exit 1
fi
echo "ok: $(head -n 1 "$work/err")"
