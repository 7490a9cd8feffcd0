#!/usr/bin/env bash
# The one list of Debian packages the project needs; installs only what is missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libicu-dev unicode-data
  libsdl2-dev libfluidsynth-dev timgm6mb-soundfont sox
  libpng-dev libgif-dev libjpeg62-turbo-dev file python3
  xvfb xauth locales
  clang libclang-rt-dev
  libzip-dev
  libfontconfig-dev
  tmux
  qt6-base-dev libgl-dev libx11-dev fonts-dejavu-core
  librsvg2-bin
  libespeak-ng-dev espeak-ng-data
  xdotool xclip x11-apps x11-utils openbox
  libqt6opengl6-dev libgl1-mesa-dri
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Number text is tested under a locale with a decimal comma.
if ! locale -a 2>/dev/null | grep -qi '^de_DE\.utf-\?8$'; then
  SUDO=""
  [[ $(id -u) -ne 0 ]] && SUDO="sudo"
  $SUDO sed -i 's/^# *\(de_DE.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^de_DE.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
  $SUDO locale-gen >/dev/null
fi
