#!/usr/bin/env bash
# Installs the Debian packages Tiptoe needs to build, test and run; only what is missing.
# Works as root or through sudo. Pass --with-window to add what a desktop session under Xvfb needs,
# --with-sound-tools for what tools/make_sounds.py needs to rebuild content/sounds/.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git ccache python3
  clang-14 clang-format-14 libclang-rt-14-dev llvm-14
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libbullet-dev librecast-dev nlohmann-json3-dev libsqlite3-dev libglm-dev libstb-dev libtinygltf-dev
  libopenal-dev libepoxy-dev libnotify-dev libegl-dev libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core
)
for arg in "$@"; do
  case "$arg" in
    --with-window) packages+=(xvfb xauth) ;;
    --with-sound-tools) packages+=(sox espeak-ng) ;;
  esac
done

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "Need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
