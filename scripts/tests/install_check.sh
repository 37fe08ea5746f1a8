#!/usr/bin/env bash
# On a machine where the build found its libraries, the install step of
# scripts/run and scripts/test must find everything in place: it lists the
# packages that own those libraries, and a call with every listed package
# installed runs no apt-get (no network, no root).
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/common.sh"
fail=0

# The packages that own what the build uses are named as dpkg knows them
# (one dpkg -S for all of them: each call reads every package's file list).
dirs=()
for dir in /usr/lib/*/cmake/Qt6SerialPort /usr/lib/*/cmake/Qt6Core /usr/include/gtest; do
  [ -e "$dir" ] && dirs+=("$dir")
done
if [ ${#dirs[@]} -gt 0 ]; then
  while IFS= read -r line; do
    owner="${line%%: *}"
    owner="${owner%%:*}"
    dir="${line#*: }"
    case " ${KELVO_PACKAGES[*]} " in
      *" $owner "*) ;;
      *) echo "FAIL: $dir belongs to $owner, which the package list does not name"; fail=1 ;;
    esac
  done < <(dpkg -S "${dirs[@]}" 2>/dev/null | grep -v '^diversion ')
fi

# Every listed name is one dpkg can report on (not a name that is only provided).
mapfile -t missing_here < <(kelvo_missing_packages)

# With apt-get and sudo replaced by recorders, the install step asks for
# exactly the names dpkg reports missing, and for nothing when none is.
stub="$(mktemp -d)"
trap 'rm -rf "$stub"' EXIT
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$stub" > "$stub/$tool"
  chmod +x "$stub/$tool"
done
PATH="$stub:$PATH" kelvo_install > /dev/null
if [ ${#missing_here[@]} -eq 0 ]; then
  if [ -s "$stub/calls" ]; then
    echo "FAIL: everything is installed, yet the install step ran:"; cat "$stub/calls"; fail=1
  fi
else
  echo "note: not installed here: ${missing_here[*]}"
  grep -q "install.* ${missing_here[*]}\$" "$stub/calls" 2>/dev/null || { echo "FAIL: missing packages were not installed"; fail=1; }
fi
[ $fail -eq 0 ] && echo "ok"
exit $fail
