#!/usr/bin/env bash
# Installs the Debian packages the build, the game and the tests need.
# Idempotent: installs only what is missing, runs apt-get update only then,
# and uses sudo only when not root.
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config git ccache mold
  libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libglm-dev libstb-dev
  libsqlite3-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth libgl1-mesa-dri libglx-mesa0 libegl1 libegl-mesa0
  imagemagick sox fonts-dejavu-core jq sqlite3
  # The game opens web pages (rate, more apps) with xdg-open.
  xdg-utils
  # SDL's message box (a second copy of the game on one data folder) draws
  # with the X server's core fonts.
  xfonts-base
  clang libclang-rt-dev
  # The online services: the game's HTTP client and the leaderboard server
  # over PostgreSQL.
  libcpp-httplib-dev libssl-dev libpqxx-dev postgresql
  # https: the platform's certificate store, and the tests' own certificate.
  openssl ca-certificates
  # The server's program test talks to it over HTTP.
  curl
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "setup: installing ${missing[*]}" >&2
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
