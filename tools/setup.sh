#!/usr/bin/env bash
# Installs the Debian packages that the build, the player and the tests need, when missing,
# then configures and builds the given preset (default: "default"), or with --packages-only
# stops after the packages.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-svg-dev libgl-dev
  libcdio-dev libcdio-paranoia-dev libcdio-utils libsndfile1-dev libfontconfig-dev libasound2-dev
  libpulse-dev libdiscid-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xdotool x11-utils imagemagick openbox xdg-utils strace python3
  pulseaudio pulseaudio-utils libasound2-plugins
  clang libclang-rt-14-dev clang-format
  fonts-dejavu-core fonts-dejavu-extra fonts-urw-base35
  libxcb1-dev libxcb-damage0-dev libxcb-xtest0-dev
  dbus-daemon dbus-bin playerctl at-spi2-core python3-pyatspi
  help2man dpkg-dev file man-db lintian desktop-file-utils appstream
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

preset=${1:-default}
[ "$preset" = --packages-only ] && exit 0
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
