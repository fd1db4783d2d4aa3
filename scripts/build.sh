#!/usr/bin/env bash
# Configures and builds Merovin into build/ (the program folder is build/Merovin/).
set -euo pipefail
cd "$(dirname "$0")/.."
# A build tree copied along with a checkout (or left by one moved here) is the other checkout's:
# its build files name that one's folders, and building would write there. Nothing is done then.
if [ -f build/CMakeCache.txt ]; then
  made_for=$(sed -n 's/^CMAKE_CACHEFILE_DIR:INTERNAL=//p' build/CMakeCache.txt)
  if [ -n "$made_for" ] && [ "$(cd "$made_for" 2>/dev/null && pwd -P)" != "$(cd build && pwd -P)" ]; then
    echo "build.sh: build/ is the build tree of the checkout at ${made_for%/build}, copied or moved here:" \
         "building in it would write there. Remove it (rm -rf build) and run this again for a build tree of this checkout's own." >&2
    exit 2
  fi
fi
bash scripts/install-deps.sh
jobs=$(nproc 2>/dev/null || echo 2)
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build -j "$jobs" "$@"
