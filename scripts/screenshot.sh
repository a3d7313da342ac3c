#!/usr/bin/env bash
# Builds the program, starts it under Xvfb on a copy of the shipped database,
# runs one lathe query and saves a PNG of the main window (and of the splash).
#   scripts/screenshot.sh [WINDOW.png [SPLASH.png]]
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarquill-screenshot tarquill_database tarquill_pictures
window=${1:-docs/screenshots/main-window.png}
splash=${2:-}
mkdir -p "$(dirname "$window")"
args=("$(realpath -m "$window")")
if [ -n "$splash" ]; then
  mkdir -p "$(dirname "$splash")"
  args+=("$(realpath -m "$splash")")
fi
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1024x768x24 -dpi 96" build/tarquill-screenshot "${args[@]}"
echo "Saved ${args[*]}"
