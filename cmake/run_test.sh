#!/bin/sh
# Runs a test program offscreen, with an empty settings folder of its own,
# removed afterwards (ctest runs the cases of one program side by side).
dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-test.XXXXXX") || exit 1
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$dir" "$@"
rc=$?
rm -rf "$dir"
exit $rc
