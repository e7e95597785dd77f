#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang into build/fuzz and runs them all at once, each for a
# bounded time, starting from the seed inputs in fuzz/corpus (and the shipped levels for the level
# targets). Fails on any crash, leak, timeout or memory blow-up, printing the reproducer's path.
#
# Usage: tools/fuzz.sh [TARGET...]   (targets: save_codec save_store level_file level_validator command_line)
#   KNOTSHOT_FUZZ_SECONDS  seconds per target (default 30; 0 skips fuzzing)
# The inputs each run finds are kept in build/fuzz/corpus/TARGET, so a later run goes on from them.
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${KNOTSHOT_FUZZ_SECONDS:-30}"
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "error: KNOTSHOT_FUZZ_SECONDS must be a whole number of seconds, not '$seconds'" >&2
  exit 2
fi
[ "$seconds" -eq 0 ] && exit 0

all_targets=(save_codec save_store level_file level_validator command_line)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all_targets[@]}")
for target in "${targets[@]}"; do
  [[ " ${all_targets[*]} " == *" $target "* ]] || { echo "error: no fuzz target '$target' (${all_targets[*]})" >&2; exit 2; }
done

# libFuzzer comes with clang's runtime libraries; llvm-symbolizer makes the reports readable.
tools/ensure-deps.sh clang-14 libclang-rt-14-dev llvm-14
CC=clang-14 CXX=clang++-14 cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" \
  -DKNOTSHOT_FUZZ=ON -DKNOTSHOT_TESTS=OFF -DKNOTSHOT_BENCH=OFF >/dev/null
cmake --build build/fuzz -j"$(nproc)" --target fuzz_targets

seeds_of() {
  case "$1" in
    save_*) echo fuzz/corpus/save ;;
    level_*) echo fuzz/corpus/level ;;
    *) echo "fuzz/corpus/$1" ;;
  esac
}

export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
[ -x /usr/bin/llvm-symbolizer-14 ] && export ASAN_SYMBOLIZER_PATH=/usr/bin/llvm-symbolizer-14

echo "Fuzzing ${targets[*]} for ${seconds} s each"
pids=()
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target" artifacts="build/fuzz/artifacts/$target"
  mkdir -p "$corpus" build/fuzz/logs
  rm -rf "$artifacts" && mkdir -p "$artifacts"
  [[ "$target" == level_* ]] && cp content/levels/level_*.json "$corpus/"
  # -close_fd_mask=3 quiets the game's own messages; libFuzzer and the sanitizers still report.
  "build/fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -close_fd_mask=3 \
    -print_final_stats=1 -artifact_prefix="$artifacts/" "$corpus" "$(seeds_of "$target")" \
    >"build/fuzz/logs/$target.log" 2>&1 &
  pids+=($!)
done

failed=0
for i in "${!targets[@]}"; do
  target="${targets[$i]}"
  if wait "${pids[$i]}"; then
    echo "fuzz $target: clean ($(grep -m1 -o 'stat::number_of_executed_units: *[0-9]*' "build/fuzz/logs/$target.log" | grep -o '[0-9]*$') inputs)"
    continue
  fi
  failed=1
  echo "fuzz $target: FAILED; the end of build/fuzz/logs/$target.log:" >&2
  tail -n 40 "build/fuzz/logs/$target.log" >&2
  for reproducer in "build/fuzz/artifacts/$target"/*; do
    [ -e "$reproducer" ] || continue
    echo "reproducer: $reproducer  (run it: build/fuzz/fuzz/fuzz_$target $reproducer)" >&2
  done
done
exit "$failed"
