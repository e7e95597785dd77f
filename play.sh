#!/usr/bin/env bash
# Sets up and runs Knotshot: installs missing packages, builds in Release, starts the game.
# Every argument goes on to knotshot (see ./play.sh --help).
set -euo pipefail
cd "$(dirname "$0")"
tools/ensure-deps.sh >&2
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DKNOTSHOT_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target knotshot knotshot_bench >&2
exec build/release/knotshot "$@"
