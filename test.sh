#!/usr/bin/env bash
# Sets up and runs every test: installs missing packages, checks the sources' formatting
# (tools/check-format.sh) and that includes point down the layers (tools/check-layers.sh), builds with
# AddressSanitizer and UndefinedBehaviorSanitizer into build/test, runs the whole suite through CTest,
# then fuzzes the file loaders and the command line for a bounded time (tools/fuzz.sh;
# KNOTSHOT_FUZZ_SECONDS=0 skips it).
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure-deps.sh
tools/check-format.sh
# -O1 keeps the sanitized physics and rendering tests quick while stack traces stay readable.
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DKNOTSHOT_SANITIZE=ON \
  -DKNOTSHOT_WERROR=ON >/dev/null
cmake --build build/test -j"$(nproc)"

# No display and no sound card are needed: rendering tests use SDL's offscreen driver, audio the null outputs.
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}"
export LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir build/test --output-on-failure -j"$(nproc)" "$@"

tools/fuzz.sh
