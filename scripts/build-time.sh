#!/usr/bin/env bash
# Times what CI pays on a small machine: a clean configure + build pinned to two cores without a
# compiler cache, then every test with `ctest -j2`, and lists the ten costliest compile steps.
# Usage: bash scripts/build-time.sh [build-folder (default build-time)] [extra cmake arguments...]
# The folder is wiped first; build/ is never touched. BUILD_TIME_CPUS picks the two cores (0,1).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-time}
shift || true
case "$dir" in
  build|build/|/|.|"") echo "refusing to wipe '$dir'" >&2; exit 2 ;;
esac

export CCACHE_DISABLE=1
export QT_QPA_PLATFORM=offscreen
pin=(taskset -c "${BUILD_TIME_CPUS:-0,1}")
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "load average at start: $(load) ($(nproc) cores)"
rm -rf "$dir"
t0=$(date +%s)
# CPU seconds (user + system) of every step, waited for through the tools: unlike the wall
# time they hardly change with what else the machine runs.
cpu=(/usr/bin/time -f "cpu %U %S" -a -o "$dir.cpu")
: >"$dir.cpu"
"${pin[@]}" "${cpu[@]}" cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" >/dev/null
"${pin[@]}" "${cpu[@]}" cmake --build "$dir" -j2 >"$dir.build.log" 2>&1 || { tail -40 "$dir.build.log"; exit 1; }
t1=$(date +%s)
echo "load average after the build: $(load)"
status=0
"${pin[@]}" "${cpu[@]}" ctest --test-dir "$dir" -j2 --timeout 600 --output-on-failure >"$dir.test.log" 2>&1 || status=$?
t2=$(date +%s)
echo "load average after the tests: $(load)"

echo
echo "clean configure + build (2 cores, no cache): $((t1 - t0)) s"
echo "ctest -j2:                                   $((t2 - t1)) s$([ $status -ne 0 ] && echo "  (FAILED, see $dir.test.log)")"
echo "together:                                    $((t2 - t0)) s"
awk '$1 == "cpu" { n++; if (n <= 2) b += $2 + $3; else t = $2 + $3 }
  END { printf "CPU time: build %.0f s, tests %.0f s (on two idle cores about half of each)\n", b, t }' "$dir.cpu"
grep -E "tests passed|tests failed" "$dir.test.log" || true

# .ninja_log (v5): start-ms end-ms mtime output hash; the last line of an output wins.
awk -F'\t' '!/^#/ { t[$4] = $2 - $1 }
  END {
    for (o in t) { sum += t[o]; if (o ~ /\.o$/) cc += t[o]; else if (o ~ /\.gch$/) pch += t[o] }
    printf "\nsteps summed: %.0f s (compiling %.0f s, precompiled headers %.0f s, the rest: moc, archives, links %.0f s)\n",
      sum / 1000, cc / 1000, pch / 1000, (sum - cc - pch) / 1000
  }' "$dir/.ninja_log"
echo "ten costliest translation units:"
awk -F'\t' '!/^#/ && $4 ~ /\.o$/ { t[$4] = $2 - $1 } END { for (o in t) printf "%8.1f s  %s\n", t[o] / 1000, o }' \
  "$dir/.ninja_log" | sort -rn | head -10
exit $status
