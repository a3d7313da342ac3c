#!/usr/bin/env bash
# Builds the Debian package of Tarquill from this checkout: installs what is
# missing, builds a Release with Debian's hardening flags in build-package/
# and writes tarquill_VERSION_ARCH.deb into OUTDIR (default: the checkout).
# The build's messages go to stderr; the only line on stdout, the last, is
# the package's path.
#   scripts/package.sh [OUTDIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
outdir="$(mkdir -p "${1:-$root}" && cd "${1:-$root}" && pwd)"
build="$root/build-package"

"$root/scripts/setup-deps.sh" >&2

# The flags Debian builds its packages with (fortify, stack protector,
# read-only relocations, bind now, PIE); CMake reads CXXFLAGS and LDFLAGS.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
eval "$(dpkg-buildflags --export=sh)"
export CXXFLAGS="$CPPFLAGS $CXXFLAGS"
# The dates in the changelog and the metadata: the commit's, so a rebuild
# gives the same files.
SOURCE_DATE_EPOCH="$(git -C "$root" log -1 --format=%ct 2>/dev/null || date +%s)"
export SOURCE_DATE_EPOCH

{
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTARQUILL_SYSTEM_INSTALL=ON \
        -DCMAKE_SKIP_INSTALL_ALL_DEPENDENCY=ON
  # Only what the package holds: no tests, no benchmark.
  cmake --build "$build" --target tarquill tarquill-query tarquill-publish tarquill_database tarquill_pictures \
        tarquill_packaging_files
  rm -rf "$build/deb"
  (cd "$build" && cpack -G DEB -B "$build/deb")
} >&2

debs=("$build"/deb/tarquill_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package.sh: cpack wrote no single tarquill_*.deb in $build/deb" >&2; exit 1; }
deb="$outdir/$(basename "${debs[0]}")"
cp "${debs[0]}" "$deb"
echo "$deb"
