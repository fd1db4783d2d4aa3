#!/usr/bin/env bash
# Runs every fuzz target of build-fuzz/ once over each input of its corpus, fuzz/corpus/<name>/
# (the seeds and the inputs that once crashed it, kept beside them): a regression run, no fuzzing.
# A target without a corpus, or any input that crashes, leaks or hangs, fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
# The readers write their files under TMPDIR: a tmpfs spares the disk their flushes.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export QT_QPA_PLATFORM=offscreen
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
start=$(date +%s)
failed=()
targets=(build-fuzz/fuzz/fuzz_*)
[ -x "${targets[0]}" ] || { echo "no fuzz targets in build-fuzz/fuzz (scripts/build-fuzz.sh builds them)" >&2; exit 1; }
for target in "${targets[@]}"; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  name=${name#fuzz_}
  corpus=fuzz/corpus/$name
  if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus")" ]; then
    echo "$name: no corpus in $corpus" >&2
    failed+=("$name")
    continue
  fi
  # An empty first folder takes what the run would add, so the corpus in the tree stays as it is.
  mkdir -p "$scratch/$name"
  # What one input may take. The Jet reader reads files of some hundred kB: a damaged count that
  # has libmdb take a quarter of a gigabyte in one block, or three quarters in all, fails the run.
  limits=(-rss_limit_mb=2048)
  case $name in
    jet) limits=(-rss_limit_mb=768 -malloc_limit_mb=256) ;;
  esac
  if timeout 600 "$target" -runs=0 -timeout=60 "${limits[@]}" -artifact_prefix="$scratch/$name/" \
       "$scratch/$name" "$corpus" >"$scratch/$name.log" 2>&1; then
    echo "$name: $(ls "$corpus" | wc -l) inputs passed"
  else
    tail -40 "$scratch/$name.log" >&2
    echo "$name: FAILED" >&2
    failed+=("$name")
  fi
done
echo "fuzz regression run took $(( $(date +%s) - start )) s"
if [ ${#failed[@]} -gt 0 ]; then
  echo "failed: ${failed[*]}" >&2
  exit 1
fi
