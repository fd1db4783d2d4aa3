#!/usr/bin/env bash
# Builds the Debian package merovin_<version>+r<revision>_amd64.deb into the top folder, from the
# build tree (the program is built first when it is not yet): the program folder under
# /opt/merovin, the launcher /usr/bin/merovin, the menu entry. The revision is the commit's
# (scripts/package-version.sh), so a package of a later commit is an upgrade of this one. An office
# installs it with
#   sudo apt install ./merovin_<version>+r<revision>_amd64.deb
#
#   bash scripts/package.sh [--version X.Y.Z] [--maintainer "Name <address>"] [--output FOLDER]
#
# --version builds the program at another version from the same sources (the build tree is put
# back to the sources' own version afterwards); --output writes the package there instead, leaving
# the top folder as it is. The package's maintainer is --maintainer, else MEROVIN_MAINTAINER, else
# DEBFULLNAME and DEBEMAIL as Debian's tools take them; with none of them no package is made, as it
# would name nobody (the name git commits with is no maintainer's: often a placeholder, at an address
# nobody reads).
set -euo pipefail
# The package's folders and files take the modes an installation needs whatever the maker's umask
# (under 077 its documents and the map library's folder would be root's alone), so the same sources
# give the same package.
umask 022
cd "$(dirname "$0")/.."
version= output= maintainer=${MEROVIN_MAINTAINER:-}
if [ -z "$maintainer" ] && [ -n "${DEBEMAIL:-}" ]; then
  maintainer="${DEBFULLNAME:-$DEBEMAIL} <$DEBEMAIL>"
  [ -n "${DEBFULLNAME:-}" ] || maintainer=$DEBEMAIL
fi
while [ $# -gt 0 ]; do
  case $1 in
  --version) version=$2; shift 2 ;;
  --maintainer) maintainer=$2; shift 2 ;;
  --output) output=$(cd "$2" && pwd); shift 2 ;;
  *) echo "package.sh: unknown argument: $1" >&2; exit 2 ;;
  esac
done
if [ -n "$version" ] && ! [[ $version =~ ^[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "package.sh: a version is three numbers (2026.1.1): $version" >&2
  exit 2
fi
if [ -z "$maintainer" ]; then
  echo "package.sh: who maintains the package? Give --maintainer \"Name <name@example.org>\"," \
       "or set MEROVIN_MAINTAINER, or DEBFULLNAME and DEBEMAIL" >&2
  exit 2
fi
if ! [[ $maintainer =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>@\ ]+\>$ ]]; then
  echo "package.sh: a maintainer is a name and an address: \"Name <name@example.org>\": $maintainer" >&2
  exit 2
fi

# The package's version: the program's and the commit's revision (scripts/package-version.sh).
program_version=${version:-$(sed -n 's/^set(_merovin_version \([0-9.]*\))$/\1/p' CMakeLists.txt)}
package_version=$(bash scripts/package-version.sh --program-version "$program_version") || exit 2

bash scripts/build.sh --target merovin
# The settings of this package only: another version or maintainer, and back to the build's own.
settings=("-DMEROVIN_PACKAGE_MAINTAINER=$maintainer" "-DMEROVIN_PACKAGE_VERSION=$package_version")
[ -z "$version" ] || settings+=("-DMEROVIN_VERSION=$version")
restore() {
  local undo=(-UMEROVIN_PACKAGE_MAINTAINER -UMEROVIN_PACKAGE_VERSION)
  [ -z "$version" ] || undo+=(-UMEROVIN_VERSION)
  cmake -S . -B build "${undo[@]}" >/dev/null
  [ -z "$version" ] || bash scripts/build.sh --target merovin >/dev/null
}
trap restore EXIT
cmake -S . -B build "${settings[@]}" >/dev/null
[ -z "$version" ] || bash scripts/build.sh --target merovin

# The change log carries the last commit's date, so the same sources make the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && git rev-parse -q --verify HEAD >/dev/null 2>&1; then
  SOURCE_DATE_EPOCH=$(git log -1 --format=%ct)
  export SOURCE_DATE_EPOCH
fi
rm -rf build/package
(cd build && cpack -G DEB >package.log 2>&1) || { cat build/package.log; exit 1; }
made=$(ls build/package/merovin_*_amd64.deb)
# The package lists no folder of the system's as its own (/opt): removing it leaves them.
python3 packaging/leave_system_folders.py "$made"
if [ -n "$output" ]; then
  mv "$made" "$output/"
  ls "$output/$(basename "$made")"
else
  rm -f merovin_*_amd64.deb
  mv "$made" .
  ls "$(basename "$made")"
fi
