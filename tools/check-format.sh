#!/usr/bin/env bash
# Checks that every tracked C++ source follows .clang-format (clang-format 14, so every machine formats
# alike); lists the files that differ and fails. Fix them with `clang-format-14 -i FILE...`.
set -euo pipefail
cd "$(dirname "$0")/.."
dirs=(app content engine game tests bench fuzz)
mapfile -t tracked < <(git ls-files -- "${dirs[@]/%//*.cpp}" "${dirs[@]/%//*.h}")
# A file deleted but not yet committed is still listed; it has nothing left to check.
files=()
for f in "${tracked[@]}"; do [[ -f $f ]] && files+=("$f"); done
# One run over all files; each difference is reported as "FILE:LINE:COL: error: ...".
if report=$(clang-format-14 --dry-run --Werror "${files[@]}" 2>&1); then exit 0; fi
echo "error: these files differ from .clang-format (run clang-format-14 -i on them):" >&2
sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: .*/  \1/p' <<<"$report" | sort -u >&2
exit 1
