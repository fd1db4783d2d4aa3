#!/usr/bin/env bash
# Installs what is missing, builds Merovin and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target merovin
exec build/Merovin/merovin "$@"
