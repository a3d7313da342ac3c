#!/usr/bin/env bash
# Builds the program and takes the README's pictures under Xvfb, with no
# window manager, on a copy of the shipped database and in a home of its
# own: the first-run wizard over the splash, the main window after a query
# past its table, the explanation, the time sheet with its save dialog.
# Each at 96 dpi and at 144 dpi (Qt scaled by 1.5, on a screen of the same
# size in logical pixels: 1280×1024).
#   scripts/screenshot.sh [FOLDER]      (default docs/screenshots)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarquill-screenshot tarquill_database tarquill_pictures
folder=$(realpath -m "${1:-docs/screenshots}")
mkdir -p "$folder"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1280x1024x24 -dpi 96" \
  build/tarquill-screenshot "$folder"
QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=1.5 xvfb-run -a -s "-screen 0 1920x1536x24 -dpi 144" \
  build/tarquill-screenshot "$folder" -144dpi
