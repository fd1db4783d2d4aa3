#!/usr/bin/env bash
# Builds Merovin and its tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs every test there: a memory fault or undefined behaviour anywhere in the suite
# fails its test. Not part of CI (a clean build and run take about an hour on two cores).
# Leaks are not checked (Qt keeps its own until the process ends), nor new/delete size mismatches
# (the web engine's own code has them).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -g1"
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build build-asan -j "$jobs"
cd build-asan
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
ctest --output-on-failure -j "$jobs" --timeout 1200
