#!/usr/bin/env bash
# Builds every bench (into the build tree the tests use, so only the benches themselves compile) and
# runs each once at its smallest size, as bench/smoke.list gives it: a bench that fails, hangs, or
# prints no figure (a picture bench: writes no picture) fails the run. Figures of such a run mean
# nothing; the run only keeps the benches alive. Usage: bash scripts/bench-smoke.sh [bench names...]
set -euo pipefail
cd "$(dirname "$0")/.."
start=$(date +%s)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DMEROVIN_BENCH=ON >/dev/null
elif ! grep -q '^MEROVIN_BENCH:BOOL=ON' build/CMakeCache.txt; then
  cmake -S . -B build -DMEROVIN_BENCH=ON >/dev/null
fi
cmake --build build -j "$jobs" --target merovin_benches
built=$(date +%s)
echo "benches built in $((built - start)) s"

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
# The web engine as the super-user runs only without its sandbox (as in the tests).
[ "$(id -u)" = 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
scratch=$(mktemp -d "${TMPDIR:-/tmp}/merovin-bench-smoke.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failed=()
runs=0
while read -r name kind args; do
  case "$name" in ''|'#'*) continue ;; esac
  if [ $# -gt 0 ]; then
    wanted=0
    for n in "$@"; do [ "$n" = "$name" ] && wanted=1; done
    [ $wanted = 1 ] || continue
  fi
  runs=$((runs + 1))
  tmp="$scratch/$name.$runs"
  mkdir -p "$tmp"
  # What a bench reads that it does not make itself.
  case "$name" in
    exchange_cards) python3 tests/data/jet/make_jet.py --older-big "$tmp/older" 20 >/dev/null ;;
    jet_convert) python3 tests/data/jet/make_jet.py --big "$tmp/big.mdb" 1 >/dev/null ;;
  esac
  expanded=${args//\{tmp\}/$tmp}
  expanded=${expanded//\{program\}/$PWD/build/Merovin}
  t0=$(date +%s)
  status=0
  # shellcheck disable=SC2086
  (cd "$tmp" && TMPDIR="$tmp" timeout 300 "$OLDPWD/build/bench/bench_$name" $expanded) </dev/null >"$tmp/out.txt" 2>&1 || status=$?
  took=$(( $(date +%s) - t0 ))
  why=""
  if [ $status -ne 0 ]; then
    why="stopped with status $status"
  elif grep -Eiq '(^|[^a-z])(nan|inf)([^a-z]|$)' "$tmp/out.txt"; then
    why="printed a figure of nothing (nan or inf)"
  elif [ "$kind" = picture ]; then
    find "$tmp" -name '*.png' -size +0 | grep -q . || why="wrote no picture"
  elif ! grep -Eq '[0-9]( ?(s|ms|µs|x|MB|KiB)([^A-Za-z]|$)|x\)|\))|ratio[: ]+[0-9]' "$tmp/out.txt"; then
    why="printed no figure"
  fi
  if [ -n "$why" ]; then
    failed+=("$name $args: $why")
    echo "FAILED bench_$name $expanded ($took s): $why"
    tail -20 "$tmp/out.txt" | sed 's/^/    /'
  else
    echo "ok     bench_$name $args ($took s)"
  fi
  # Each run's files go as soon as it is judged: the runs together would need the disk many times over.
  rm -rf "$tmp"
done < bench/smoke.list
echo "$runs bench runs in $(( $(date +%s) - built )) s; build and runs $(( $(date +%s) - start )) s"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'failed: %s\n' "${failed[@]}"
  exit 1
fi
