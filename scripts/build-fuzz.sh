#!/usr/bin/env bash
# Builds every fuzz target (clang, libFuzzer, sanitizers) into build-fuzz/; scripts/fuzz-regression.sh
# runs them over their corpora.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f build-fuzz/build.ninja ]; then
  cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEROVIN_FUZZ=ON -DMEROVIN_TESTS=OFF \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build build-fuzz -j "$jobs" --target fuzz_all
