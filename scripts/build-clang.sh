#!/usr/bin/env bash
# Builds the whole tree, its tests included, with clang into build-clang/ (through ccache when
# present), the program's own code under AddressSanitizer and UndefinedBehaviorSanitizer, and runs
# nothing: code that only GCC accepts fails here, in CI (.ci/run) and alone; the gesture fuzz then
# runs the forms from this tree under the sanitizers (scripts/fuzz-gestures.py --ci).
#   bash scripts/build-clang.sh            (JOBS=n to bound the parallel jobs; all cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
start=$(date +%s)
# Unoptimised, with line tables only: what clang accepts does not depend on either, the build
# takes about a third less processor time than at the program's own optimisation, and a
# sanitizer's report names the lines. The program's own code (and the gesture fuzz) under the
# sanitizers, the other tests' own code not: their share is the larger one, and what they call is
# checked all the same (MEROVIN_SANITIZE, cmake/merovin.cmake).
if [ ! -f build-clang/build.ninja ] || ! grep -q "^MEROVIN_SANITIZE:STRING=address,undefined$" build-clang/CMakeCache.txt 2>/dev/null; then
  cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS=-gline-tables-only \
    -DCMAKE_CXX_FLAGS=-gline-tables-only -DMEROVIN_SANITIZE=address,undefined >/dev/null
fi
# The generators the build runs (the base data) are sanitized too; Qt keeps its own memory until
# the process ends, so leaks are not counted.
export ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0
cmake --build build-clang -j "$jobs" "$@"
echo "clang build took $(( $(date +%s) - start )) s"
