#!/usr/bin/env bash
# The manual page's version is the one the built program gives: the page the package installs is
# written from packaging/merovin.1 by packaging/manual-page.cmake with the build's revision, and the
# version it names is what `merovin --version` prints.
#   bash scripts/check-manual-page-version.sh <source folder> <program's version> <revision header> <program>
set -euo pipefail
src=$1 version=$2 header=$3 program=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake "-DIN=$src/packaging/merovin.1" "-DOUT=$work/merovin.1" "-DVERSION=$version" "-DREVISION_HEADER=$header" \
      -P "$src/packaging/manual-page.cmake"
said=$(env -u DISPLAY -u WAYLAND_DISPLAY "$program" --version)
if grep -q '@MEROVIN_RELEASE@' "$work/merovin.1"; then
  echo "the manual page keeps its placeholder: no version was written into it" >&2; exit 1
fi
if ! grep -q -F ".RI ( \"$said\" )," "$work/merovin.1"; then
  echo "the manual page names another version than the program's ($said):" >&2
  grep -n 'Merovin [0-9]' "$work/merovin.1" >&2 || true
  exit 1
fi
echo "the manual page names the program's version: $said"
