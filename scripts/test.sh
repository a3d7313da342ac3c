#!/usr/bin/env bash
# Sets up what is missing, builds everything with AddressSanitizer and
# UndefinedBehaviorSanitizer, runs every test, then builds, installs and
# checks the Debian package.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup-deps.sh
scripts/check-layers.sh
cmake -S . -B build-check -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTARQUILL_SANITIZE=ON
cmake --build build-check
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build-check --output-on-failure -j2
# The Debian package: built, checked, installed, run as a new user, removed
# (skips unless root).
tests/package_test.sh
