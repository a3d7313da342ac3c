#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# only when one of them is missing (needs root or sudo in that case).
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-qpa-plugins libqt6sql6-sqlite libqt6sql6-odbc
  qt6-translations-l10n libqt6svg6
  unixodbc unixodbc-dev odbcinst libsqlite3-dev libsqliteodbc libsimpleini-dev fonts-noto-cjk
  desktop-file-utils
  libxlsxwriter-dev python3-openpyxl poppler-utils fonts-wqy-microhei
  tango-icon-theme xvfb xauth
  postgresql odbc-postgresql
  dpkg-dev fakeroot file lintian appstream qt6-svg-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
