# Shared by scripts/run and scripts/test: install what is missing, configure, build.
set -euo pipefail
ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="${QUORVEL_BUILD_DIR:-$ROOT/build}"

PACKAGES=(
  cmake ninja-build ccache mold g++ pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-svg-dev qt6-webengine-dev qt6-webchannel-dev qt6-declarative-dev libgl-dev
  libboost1.81-dev libplist-dev libplist++-dev libzip-dev zlib1g-dev libssl-dev libcpp-httplib-dev
  qtkeychain-qt6-dev
  fonts-noto-cjk xvfb xauth
  wamerican
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "Installing: ${missing[*]}"
    local SUDO=""
    [ "$(id -u)" -ne 0 ] && SUDO="sudo"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

configure_and_build() {
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/ccache}"
  # Hits across clones and work trees of the project.
  export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$ROOT}" CCACHE_NOHASHDIR=1
  # A miss costs only the compile: ccache takes the headers from the
  # compiler's dependency file instead of running the preprocessor first.
  export CCACHE_DEPEND=1
  if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$ROOT" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Test
  fi
  cmake --build "$BUILD" --parallel "$(nproc)"
}
