#!/bin/sh
# Runs one of the web tests under node's test runner; skipped (77) without node.
command -v node >/dev/null 2>&1 || { echo "skipped: no node (sh scripts/deps.sh test)"; exit 77; }
exec node --test --test-reporter=spec "$@"
