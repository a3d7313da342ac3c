#!/usr/bin/env bash
# Installs the build into a temporary prefix and runs the installed query
# tool from there: the folder must hold everything the program needs.
set -euo pipefail
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_DATA_HOME="$work/home/.local/share"
export ODBCINI="$work/home/.odbc.ini"
mkdir -p "$HOME"
prefix="$work/Tarquill portable"

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in tarquill tarquill-query data.mdb HELP.HLP tarquill.png; do
  [ -f "$prefix/$f" ] || { echo "missing $f in the installed tree"; exit 1; }
done
[ -x "$prefix/tarquill" ] && [ -x "$prefix/tarquill-query" ] || { echo "programs not executable"; exit 1; }
ls "$prefix/img/"*.bmp >/dev/null || { echo "no pictures in img/"; exit 1; }
[ ! -e "$prefix/img/pictures.stamp" ] || { echo "build stamp installed"; exit 1; }
cmp -s "$build/data.mdb" "$prefix/data.mdb" || { echo "installed data.mdb differs from the sealed build"; exit 1; }
cmp -s "$build/HELP.HLP" "$prefix/HELP.HLP" || { echo "installed HELP.HLP differs"; exit 1; }

# The installed tool finds data.mdb beside itself, wherever the folder lies.
before="$(cd "$prefix" && find . -type f | sort)"
query=(--process 车 --item 车外圆 --in1 50 --in3 120 --material 碳钢)
got="$(cd / && "$prefix/tarquill-query" "${query[@]}")"
want="$("$build/tarquill-query" "${query[@]}")"
[ -n "$got" ] && [ "$got" = "$want" ] || { echo "installed tool answered '$got', the build '$want'"; exit 1; }
after="$(cd "$prefix" && find . -type f | sort)"
[ "$before" = "$after" ] || { echo "the query wrote into the installed tree"; exit 1; }
cmp -s "$build/data.mdb" "$prefix/data.mdb" || { echo "the query changed data.mdb"; exit 1; }
echo "installed tree OK"
