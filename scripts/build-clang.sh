#!/usr/bin/env bash
# Builds the whole tree, its tests included, with clang into build-clang/ (through ccache when
# present), under AddressSanitizer and UndefinedBehaviorSanitizer, and runs nothing: code that only
# GCC accepts fails here, in CI (.ci/run) and alone; the gesture fuzz then runs the forms from this
# tree under the sanitizers (scripts/fuzz-gestures.py --ci).
#   bash scripts/build-clang.sh            (JOBS=n to bound the parallel jobs; all cores by default)
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
start=$(date +%s)
# Unoptimised, with line tables only: what clang accepts does not depend on either, the build
# takes about a third less processor time than at the program's own optimisation (the sanitizers
# add about half of what remains), and a sanitizer's report names the lines.
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -gline-tables-only"
if [ ! -f build-clang/build.ninja ] || ! grep -q -- "-fsanitize=address" build-clang/CMakeCache.txt 2>/dev/null; then
  cmake -S . -B build-clang -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_FLAGS_DEBUG=-O0 -DCMAKE_CXX_FLAGS_DEBUG=-O0 \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
# The generators the build runs (the base data) are sanitized too; Qt keeps its own memory until
# the process ends, so leaks are not counted.
export ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0
cmake --build build-clang -j "$jobs" "$@"
echo "clang build took $(( $(date +%s) - start )) s"
