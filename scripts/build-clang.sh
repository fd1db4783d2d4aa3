#!/usr/bin/env bash
# Builds the whole tree, its tests included, with clang into build-clang/ (through ccache when
# present) and runs nothing: code that only GCC accepts fails here, in CI (.ci/run) and alone:
#   bash scripts/build-clang.sh            (JOBS=n to bound the parallel jobs; all cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
start=$(date +%s)
# Unoptimised and without debug information: what clang accepts does not depend on either, and
# the build takes about a third less processor time than at the program's own optimisation.
if [ ! -f build-clang/build.ninja ]; then
  cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
fi
cmake --build build-clang -j "$jobs"
echo "clang build took $(( $(date +%s) - start )) s"
