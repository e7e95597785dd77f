#!/usr/bin/env bash
# Checks that includes point down the layers only, app -> content -> game -> engine: engine/ includes
# nothing of game/, content/ or app/, game/ nothing of content/ or app/, content/ nothing of app/.
# Lists each include that runs up the stack as FILE:LINE and fails. Usage: check-layers.sh [ROOT]
# (ROOT defaults to the repository).
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

# layer, then the layers above it that it must not include
rules=(
  "engine game content app"
  "game content app"
  "content app"
)
report=""
for rule in "${rules[@]}"; do
  read -r layer above <<<"$rule"
  [[ -d $layer ]] || continue
  pattern="^[[:space:]]*#[[:space:]]*include[[:space:]]*[\"<](${above// /|})/"
  if hits=$(grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' "$pattern" "$layer"); then
    report+="$hits"$'\n'
  fi
done
[[ -z $report ]] && exit 0
echo "error: these includes run up the layers (app -> content -> game -> engine):" >&2
sort <<<"${report%$'\n'}" | sed -E 's/^([^:]*:[0-9]*):[[:space:]]*/  \1: /' >&2
exit 1
