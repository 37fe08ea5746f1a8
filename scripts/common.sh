# Shared by scripts/run and scripts/test: install what is missing, then build.
# Sourced, not run.

KELVO_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
KELVO_BUILD="${KELVO_BUILD:-$KELVO_ROOT/build}"

# Real package names only: dpkg reports a name that another package merely
# provides as not installed, which would run apt-get on every call.
KELVO_PACKAGES=(
  build-essential cmake ninja-build ccache pkg-config python3
  qt6-base-dev qt6-base-dev-tools qt6-serialport-dev qt6-translations-l10n
  libgtest-dev libgmock-dev libbenchmark-dev
  libopencc-dev opencc
  libcurl4-openssl-dev
  fonts-liberation fonts-wqy-zenhei fonts-dejavu-core
  xvfb xauth
  poppler-utils
)

# The listed packages dpkg does not report installed, one name a line; one
# dpkg-query for the whole list (a name dpkg does not know counts as missing).
kelvo_missing_packages() {
  dpkg-query -W -f='${Package} ${Status}\n' "${KELVO_PACKAGES[@]}" 2>/dev/null |
    awk '/ install ok installed$/ { print $1 }' | LC_ALL=C sort -u |
    LC_ALL=C comm -23 <(printf '%s\n' "${KELVO_PACKAGES[@]}" | LC_ALL=C sort -u) -
}

kelvo_install() {
  local missing=()
  mapfile -t missing < <(kelvo_missing_packages)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq || return 1
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" || return 1
}

kelvo_build() {
  local jobs
  jobs="$(nproc 2>/dev/null || echo 2)"
  if [ ! -f "$KELVO_BUILD/build.ninja" ]; then
    cmake -S "$KELVO_ROOT" -B "$KELVO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo || return 1
  fi
  cmake --build "$KELVO_BUILD" -j "$jobs" || return 1
}
