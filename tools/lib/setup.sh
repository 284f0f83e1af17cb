# Shared set-up for tools/run and tools/test: installs the Debian packages
# that are missing, then configures and builds one build folder.

DORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

DORVANE_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libsqlite3-dev libsodium-dev
  fonts-dejavu-core
)

dorvane_install_packages() {
  local missing=()
  local p
  for p in "${DORVANE_PACKAGES[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if ((${#missing[@]} == 0)); then
    return 0
  fi
  echo "Installing Debian packages: ${missing[*]}"
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# dorvane_build FOLDER CMAKE-ARGS...
dorvane_build() {
  local build=$1
  shift
  cmake -S "$DORVANE_ROOT" -B "$build" -G Ninja "$@" >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}
