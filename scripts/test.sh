#!/usr/bin/env bash
# Installs what is missing, builds Merovin with its tests and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
bash scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
cd build
# Tests draw off screen; test discovery runs the executables too, so the whole run gets it.
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j "$jobs" --timeout 600
echo "build and tests took $(( $(date +%s) - start )) s"
