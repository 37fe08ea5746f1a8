#!/usr/bin/env bash
# Link launcher of the dead-code pass: runs the link and keeps the linker's
# list of removed sections in <output>.gc beside the program or library.
# The libraries are linked whole, so an archive that the link line names a
# second time (for the order of an ordinary link) is left out there.
out=""
prev=""
args=()
declare -A seen
for a in "$@"; do
  [ "$prev" = "-o" ] && out="$a"
  prev="$a"
  if [[ "$a" == *.a ]]; then
    [ -n "${seen[$a]}" ] && continue
    seen[$a]=1
  fi
  args+=("$a")
done
"${args[@]}" 2> "$out.gc.tmp"
rc=$?
grep -v "removing unused section" "$out.gc.tmp" >&2
mv "$out.gc.tmp" "$out.gc"
exit $rc
