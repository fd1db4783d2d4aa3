#!/usr/bin/env bash
# Builds Merovin and its tests with clang under AddressSanitizer and UndefinedBehaviorSanitizer into
# build-asan/ and runs the tests there: a memory fault or undefined behaviour fails its test.
# Leaks are not checked (Qt keeps its own until the process ends), nor new/delete size mismatches
# (the web engine's own code has them).
#
#   bash scripts/test-sanitizers.sh          every test (a clean build and run take about an hour
#                                            on two cores)
#   bash scripts/test-sanitizers.sh --ci     the test programs CI has time for (below): the
#                                            platform layer, the shared services and the database
#                                            access, the store, the print engine and its dialogs,
#                                            the masters and the data upgrades
set -euo pipefail
cd "$(dirname "$0")/.."
# What CI runs: each program with what it links, about 600 processor seconds to build without a
# compiler cache and 150 to run (some five minutes and one or two on two cores). The screens'
# programs (the entry walk, the report pages, the start-up) would add some 2,500 seconds of
# building each: they run here without --ci only.
ci_tests=(test_platform_text test_platform_profile test_platform_shell test_platform_dao test_platform_archive
          test_platform_imaging test_platform_forms test_platform_forms_qt test_platform_report test_platform_xlsx
          test_platform_net test_platform_browser test_core_base test_core_common test_core_db test_core_grid
          test_core_filter test_store test_output test_upgrade test_masters)
targets=() labels=
if [ "${1:-}" = --ci ]; then
  targets=("${ci_tests[@]}")
  labels="^($(IFS='|'; echo "${ci_tests[*]}"))\$"
fi
start=$(date +%s)
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
flags="-fsanitize=address,undefined -fno-omit-frame-pointer -g1"
if [ ! -f build-asan/build.ninja ]; then
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
if [ ${#targets[@]} -gt 0 ]; then
  cmake --build build-asan -j "$jobs" --target "${targets[@]}"
else
  cmake --build build-asan -j "$jobs"
fi
built=$(date +%s)
cd build-asan
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0:new_delete_type_mismatch=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
status=0
if [ -n "$labels" ]; then
  ctest --output-on-failure -j "$jobs" --timeout 1200 -L "$labels" || status=$?
else
  ctest --output-on-failure -j "$jobs" --timeout 1200 || status=$?
fi
echo "sanitizer build $((built - start)) s, its tests $(($(date +%s) - built)) s"
exit $status
