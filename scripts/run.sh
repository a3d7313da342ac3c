#!/usr/bin/env bash
# Sets up what is missing, builds the program and what it needs (the
# standards database and the work-item pictures; the help file and the
# icon are put beside it when cmake configures), not the tests, and starts
# it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build --target tarquill tarquill_database tarquill_pictures
exec build/tarquill "$@"
