#!/usr/bin/env bash
# Prints the version of the Debian package made from a commit (HEAD by default): the program's
# version and the commit's revision ("2026.1.0+r10822"). The revision counts the commits of the
# main line, each commit's first parent back to the first (git rev-list --first-parent --count),
# from 10000 on: the commits a merge brings from a side branch are not counted again, so each
# commit of the main line has its own number, one above the one before it, and the package of a
# later one sorts after an earlier one's in dpkg's order (apt offers it as an upgrade, from a file
# or a repository). Earlier packages counted every commit and stayed far below 10000, so each of
# them is older than any package numbered so. One commit gives the same version in any clone of
# the whole history; the program built from it says the same revision (merovin --version).
#
#   bash scripts/package-version.sh [--program-version X.Y.Z] [--revision] [commit]
#
# The program's version is the commit's own (CMakeLists.txt) unless given; --revision prints the
# revision alone ("r10822"), as the build gives it to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
program= commit=HEAD revision_only=
while [ $# -gt 0 ]; do
  case $1 in
  --program-version) program=$2; shift 2 ;;
  --revision) revision_only=1; shift ;;
  -*) echo "package-version.sh: unknown argument: $1" >&2; exit 2 ;;
  *) commit=$1; shift ;;
  esac
done
if ! git rev-parse -q --verify "$commit^{commit}" >/dev/null 2>&1; then
  echo "package-version.sh: the package's revision is its commit's: make it in a git clone of the sources ($commit is no commit here)" >&2
  exit 2
fi
shallow=$(git rev-parse --is-shallow-repository)
if [ "$shallow" = true ]; then
  # A shallow clone lacks the history that counts the revision: its package takes the commit's time
  # under revision 0, so it never passes for a release (git fetch --unshallow gives the real one).
  echo "package-version.sh: a shallow clone: the revision is the commit's time, not its count" >&2
  revision=r0.$(TZ=UTC git show -s --format=%cd --date=format-local:%Y%m%d%H%M%S "$commit")
else
  revision=r$((10000 + $(git rev-list --first-parent --count "$commit")))
fi
if [ -n "$revision_only" ]; then
  echo "$revision"
  exit 0
fi
if [ -z "$program" ]; then
  program=$(git show "$commit:CMakeLists.txt" | sed -n 's/^set(_merovin_version \([0-9.]*\))$/\1/p')
fi
[ -n "$program" ] || { echo "package-version.sh: no program version in $commit:CMakeLists.txt" >&2; exit 2; }
echo "$program+$revision"
