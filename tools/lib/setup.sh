# Shared set-up for tools/run and tools/test: installs the Debian packages
# that are missing, then configures and builds one build folder.

DORVANE_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)

DORVANE_PACKAGES=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-qpa-plugins libgl-dev
  libsqlite3-dev libsodium-dev
  fonts-dejavu-core locales
)

# What the tests need beside the build: an X11 desktop with a window
# manager for the keys as a desktop delivers them, and a PDF reader for
# the printouts.
DORVANE_TEST_PACKAGES=(
  xvfb openbox
  poppler-utils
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

# The tests read numbers under a locale with a decimal comma, to show that
# the process locale never changes how ERP numbers are read.
dorvane_test_locales() {
  if locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
    return 0
  fi
  local sudo=()
  if [[ $(id -u) -ne 0 ]]; then
    sudo=(sudo)
  fi
  "${sudo[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
}

# dorvane_build FOLDER CMAKE-ARGS...
dorvane_build() {
  local build=$1
  shift
  cmake -S "$DORVANE_ROOT" -B "$build" -G Ninja "$@" >/dev/null
  cmake --build "$build" --parallel "$(nproc)"
}
