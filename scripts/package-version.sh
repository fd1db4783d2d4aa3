#!/usr/bin/env bash
# Prints the version of the Debian package made from a commit (HEAD by default): the program's
# version and the commit's revision, the number of commits up to it ("2026.1.0+r1234"). A commit's
# revision is higher than each of its parents', so the package of a later commit sorts after that
# of an earlier one in dpkg's order (apt offers it as an upgrade, from a file or a repository),
# while one commit gives the same version in any clone of the whole history.
#
#   bash scripts/package-version.sh [--program-version X.Y.Z] [commit]
#
# The program's version is the commit's own (CMakeLists.txt) unless given.
set -euo pipefail
cd "$(dirname "$0")/.."
program= commit=HEAD
while [ $# -gt 0 ]; do
  case $1 in
  --program-version) program=$2; shift 2 ;;
  -*) echo "package-version.sh: unknown argument: $1" >&2; exit 2 ;;
  *) commit=$1; shift ;;
  esac
done
if ! git rev-parse -q --verify "$commit^{commit}" >/dev/null 2>&1; then
  echo "package-version.sh: the package's revision is its commit's: make it in a git clone of the sources ($commit is no commit here)" >&2
  exit 2
fi
shallow=$(git rev-parse --is-shallow-repository)
if [ -z "$program" ]; then
  program=$(git show "$commit:CMakeLists.txt" | sed -n 's/^set(_merovin_version \([0-9.]*\))$/\1/p')
fi
[ -n "$program" ] || { echo "package-version.sh: no program version in $commit:CMakeLists.txt" >&2; exit 2; }
if [ "$shallow" = true ]; then
  # A shallow clone lacks the history that counts the revision: its package takes the commit's time
  # under revision 0, so it never passes for a release (git fetch --unshallow gives the real one).
  echo "package-version.sh: a shallow clone: the revision is the commit's time, not its count" >&2
  echo "$program+r0.$(TZ=UTC git show -s --format=%cd --date=format-local:%Y%m%d%H%M%S "$commit")"
  exit 0
fi
echo "$program+r$(git rev-list --count "$commit")"
