#!/bin/sh
# Runs a test program offscreen, with an empty settings folder of its own,
# removed afterwards (ctest runs the cases of one program side by side), and
# with the fonts of cmake/testfonts.conf only, so that what a test measures
# does not change with the other fonts the machine has. A run with
# KELVO_TEST_FONTS=machine keeps the machine's own fonts (the check of the
# programs under whatever fonts are installed).
dir=$(mktemp -d "${TMPDIR:-/tmp}/kelvo-test.XXXXXX") || exit 1
if [ "${KELVO_TEST_FONTS:-}" != machine ]; then
  FONTCONFIG_FILE="$(cd "$(dirname "$0")" && pwd)/testfonts.conf"
  export FONTCONFIG_FILE
  unset FONTCONFIG_PATH
fi
QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$dir" "$@"
rc=$?
rm -rf "$dir"
exit $rc
