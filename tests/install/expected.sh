# Sourced by the install tests. expected_files GAMESDIR SOURCEDIR LIBDIR
# prints, sorted, what an install must put under its prefix: the list in
# expected_files beside this script.
expected_files() {
  grep -v '^#' "$2/tests/install/expected_files" | sed -e "s|^GAMES/|$1/|" -e "s|^LIB/|$3/|" |
    LC_ALL=C sort
}

# Compares two sorted lists, printing what is missing and what is extra.
same_files() {
  printf '%s\n' "$1" >"$work/want"
  printf '%s\n' "$2" >"$work/got"
  if ! diff -u "$work/want" "$work/got" >"$work/diff"; then
    echo "FAIL: the files differ from tests/install/expected_files (- missing, + extra):"
    grep '^[-+][^-+]' "$work/diff"
    return 1
  fi
}
