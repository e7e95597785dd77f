#!/usr/bin/env bash
# tools/check-layers.sh passes a tree whose includes point down the layers, fails one with an include
# that runs up them (naming the file and line), and passes the repository itself.
set -euo pipefail
repo="$(cd "$(dirname "$0")/../.." && pwd)"
check="$repo/tools/check-layers.sh"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A tree in which every layer includes its own and the ones below it, in every spelling the check reads.
build_tree() {
  rm -rf "$tree"/*
  mkdir -p "$tree"/{engine/core,game/enemies,content/prefabs,app}
  printf '#pragma once\n#include <vector>\n' >"$tree/engine/core/Math.h"
  printf '#include "engine/core/Math.h"\n' >"$tree/engine/core/Object.cpp"
  printf '#include "engine/core/Math.h"\n#include "game/enemies/Body.h"\n' >"$tree/game/enemies/Body.h"
  printf '#include "game/enemies/Body.h"\n  #  include <engine/core/Math.h>\n// see content/prefabs\n' \
    >"$tree/content/prefabs/Enemy.cpp"
  printf '#include "content/prefabs/Enemy.h"\n#include "game/enemies/Body.h"\n' >"$tree/app/Main.cpp"
}

build_tree
"$check" "$tree" 2>/dev/null || fail "a tree with downward includes only is refused"

# file, include line appended to it (it becomes line 3 of the file)
cases=(
  "engine/core/Object.cpp|#include \"game/enemies/Body.h\""
  "engine/core/Math.h|#include <content/prefabs/Enemy.h>"
  "engine/core/Object.cpp|  #  include \"app/Main.h\""
  "game/enemies/Body.h|#include \"content/prefabs/Enemy.h\""
  "game/enemies/Body.h|#include \"app/Main.h\""
  "content/prefabs/Enemy.cpp|#include \"app/Main.h\""
)
for entry in "${cases[@]}"; do
  file="${entry%%|*}"
  line="${entry#*|}"
  build_tree
  lines=$(wc -l <"$tree/$file")
  printf '%s\n' "$line" >>"$tree/$file"
  if output=$("$check" "$tree" 2>&1); then
    fail "$file with '$line' passes"
  elif ! grep -qF "$file:$((lines + 1)):" <<<"$output"; then
    fail "$file with '$line': the report does not name $file:$((lines + 1)): $output"
  fi
done

"$check" "$repo" || fail "the repository's own includes run up the layers"

[[ $failures -eq 0 ]] && echo "check-layers: all cases pass"
exit $((failures > 0))
