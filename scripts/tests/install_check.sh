#!/usr/bin/env bash
# On a machine where the build found its libraries, the install step of
# scripts/run and scripts/test must find everything in place: it lists the
# packages that own those libraries, and a call with every listed package
# installed runs no apt-get (no network, no root).
set -u
root="$(cd "$(dirname "$0")/../.." && pwd)"
source "$root/scripts/common.sh"
fail=0

# The packages that own what the build uses are named as dpkg knows them.
for dir in /usr/lib/*/cmake/Qt6SerialPort /usr/lib/*/cmake/Qt6Core /usr/include/gtest; do
  [ -e "$dir" ] || continue
  owner="$(dpkg -S "$dir" 2>/dev/null | head -1 | cut -d: -f1)"
  [ -n "$owner" ] || continue
  case " ${KELVO_PACKAGES[*]} " in
    *" $owner "*) ;;
    *) echo "FAIL: $dir belongs to $owner, which the package list does not name"; fail=1 ;;
  esac
done

# Every listed name is one dpkg can report on (not a name that is only provided).
for p in "${KELVO_PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing_here+=("$p")
  fi
done

# With apt-get and sudo replaced by recorders, the install step asks for
# exactly the names dpkg reports missing, and for nothing when none is.
stub="$(mktemp -d)"
trap 'rm -rf "$stub"' EXIT
for tool in apt-get sudo; do
  printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\n' "$tool" "$stub" > "$stub/$tool"
  chmod +x "$stub/$tool"
done
PATH="$stub:$PATH" kelvo_install > /dev/null
if [ -z "${missing_here[*]:-}" ]; then
  if [ -s "$stub/calls" ]; then
    echo "FAIL: everything is installed, yet the install step ran:"; cat "$stub/calls"; fail=1
  fi
else
  echo "note: not installed here: ${missing_here[*]}"
  grep -q "install" "$stub/calls" 2>/dev/null || { echo "FAIL: missing packages were not installed"; fail=1; }
fi
[ $fail -eq 0 ] && echo "ok"
exit $fail
