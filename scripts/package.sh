#!/usr/bin/env bash
# Builds the Debian package merovin_<version>_amd64.deb into the top folder, from the build tree
# (the program is built first when it is not yet): the program folder under /opt/merovin, the
# launcher /usr/bin/merovin, the menu entry. An office installs it with
#   sudo apt install ./merovin_<version>_amd64.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh --target merovin
# The change log carries the last commit's date, so the same sources make the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse -q --verify HEAD >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
rm -rf build/package
(cd build && cpack -G DEB >package.log 2>&1) || { cat build/package.log; exit 1; }
rm -f merovin_*_amd64.deb
mv build/package/merovin_*_amd64.deb .
ls merovin_*_amd64.deb
