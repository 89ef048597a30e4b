# Shared by scripts/run and scripts/test: installs what is missing, configures and builds.
set -euo pipefail

KAVETRA_TOP=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
KAVETRA_BUILD=${KAVETRA_BUILD:-$KAVETRA_TOP/build}

KAVETRA_PACKAGES=(
  g++ cmake ninja-build ccache mold pkg-config
  qt6-base-dev libqt6opengl6-dev libxkbcommon-dev qt6-charts-dev qt6-serialport-dev
  libqt6sql6-sqlite libqt6sql6-psql postgresql
  libsodium-dev libcurl4-openssl-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  poppler-utils fonts-dejavu-core fonts-liberation xvfb xauth qt6-translations-l10n
)

kavetra_install() {
  local missing=()
  local p
  for p in "${KAVETRA_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$p")
    fi
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

kavetra_build() {
  local jobs
  jobs=$(nproc 2>/dev/null || echo 2)
  export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/ccache}
  if [ ! -f "$KAVETRA_BUILD/build.ninja" ]; then
    cmake -S "$KAVETRA_TOP" -B "$KAVETRA_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKAVETRA_UNITY=ON >/dev/null
  fi
  cmake --build "$KAVETRA_BUILD" -j "$jobs" "$@"
}
