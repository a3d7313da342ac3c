#!/usr/bin/env bash
# Fails when a source file under src/ includes a header of a layer above
# its own, or when a layer's library links one above it. The layers, from
# the bottom:
layers=(base data standards export platform ui tools programs)
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
  local i
  for i in "${!layers[@]}"; do
    if [ "${layers[$i]}" = "$1" ]; then echo "$i"; return; fi
  done
  echo -1
}

status=0
for dir in src/*/; do
  own=$(basename "$dir")
  own_rank=$(rank "$own")
  if [ "$own_rank" -lt 0 ]; then
    echo "src/$own: a folder that is no layer (known: ${layers[*]})"
    status=1
    continue
  fi
  # Includes: "layer/File.h" must name this layer or one below.
  while IFS=: read -r file line text; do
    target=$(sed -E 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^/"]+)\/.*/\1/' <<<"$text")
    target_rank=$(rank "$target")
    if [ "$target_rank" -lt 0 ] || [ "$target_rank" -gt "$own_rank" ]; then
      echo "$file:$line: $own includes $target, which is not below it: $text"
      status=1
    fi
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+/' "$dir"* 2>/dev/null || true)
  # Plain includes of a file beside it are fine; anything else quoted is not.
  while IFS=: read -r file line text; do
    name=$(sed -E 's/.*"([^"]+)".*/\1/' <<<"$text")
    if [ ! -f "$dir$name" ]; then
      echo "$file:$line: include of \"$name\", which is neither beside it nor under a layer"
      status=1
    fi
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^"/]+"' "$dir"* 2>/dev/null || true)
  # Links: tarquill_<layer> libraries named in the folder's CMakeLists.
  if [ -f "$dir/CMakeLists.txt" ]; then
    for lib in $(grep -oE 'tarquill_[a-z]+' "$dir/CMakeLists.txt" | sort -u); do
      target=${lib#tarquill_}
      target_rank=$(rank "$target")
      if [ "$target_rank" -gt "$own_rank" ]; then
        echo "src/$own/CMakeLists.txt: $own links $lib, which lies above it"
        status=1
      fi
    done
  fi
done

if [ "$status" -eq 0 ]; then
  echo "Layers: every include and link runs downward (${layers[*]})."
fi
exit "$status"
