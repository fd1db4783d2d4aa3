#!/usr/bin/env bash
# Builds the Debian package from the build tree and checks it as an office would meet it:
#  - its control fields and file list are what is expected, lintian reports no warning (no
#    hardening tag either), and two builds of one commit give the same package, byte for byte,
#    one of them made under umask 077;
#    its version carries the commit's revision, which grows by one from each commit of the main line
#    to the next and which the program's --version says too, and a checkout at a path that holds a
#    space makes its package as well; one made in a copy of a built checkout writes nothing into the
#    checkout it was copied from;
#  - the program answers --help and --version without a display, refuses an unknown option and
#    says when there is no display; its manual page lists the options and every exit status;
#  - a first start under umask 000 makes nothing that anyone else may write;
#  - unpacked into a temporary root (dpkg-deb -x), it starts offscreen from its launcher with a
#    temporary HOME, makes the user's program folder with its data folders, shows the file list
#    and quits, writing nothing into the installed folder;
#  - installed with dpkg into a private root, upgraded to the next version (a second package built
#    from the same sources at a higher version, its templates changed) and removed, it runs the
#    new program and keeps every file of the user's (valuation files, settings, a form of their own);
#  - in a clean Debian 12 root made with debootstrap, with ordinary users, noexec, full and
#    read-only homes and links planted by another user (scripts/check-package-root.sh).
# The program's whole start is watched by a probe that Qt loads as a plugin (tests/package); the
# program itself runs as it does for its users. CI calls this after scripts/test.sh, so the
# build tree is there and little is compiled again (the second version's one version source).
set -uo pipefail
cd "$(dirname "$0")/.."
top=$PWD
start=$(date +%s)

passed=0
failed=0
pass() { passed=$((passed + 1)); echo "ok: $*"; }
fail() { failed=$((failed + 1)); echo "FAILED: $*"; }
fatal() { echo "FAILED: $*"; echo "package: $passed passed, $((failed + 1)) failed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The package, then the next version from the same sources (its program and base data built again
# at that version), then the package once more, so the build tree is left as that package was made
# from it: both builds of the package must be the same, byte for byte.
version=$(sed -n 's/^set(_merovin_version \([0-9.]*\))$/\1/p' CMakeLists.txt)
# shellcheck disable=SC2086  # split at the dots
next_version=$(IFS=.; set -- $version; echo "$1.$2.$(($3 + 1))")
# The package's version carries the commit's revision (scripts/package-version.sh).
package_version=$(bash scripts/package-version.sh 2>/dev/null)
revision=${package_version#*+r}
maintainer="Merovin 事務所 <office@merovin.example.jp>"
# Without a maintainer no package is made: the name git commits with names nobody who maintains it.
printf '[user]\n\tname = Placeholder\n\temail = nobody@localhost\n' >"$work/gitconfig"
if env -u MEROVIN_MAINTAINER -u DEBEMAIL -u DEBFULLNAME GIT_CONFIG_GLOBAL="$work/gitconfig" \
     bash scripts/package.sh --output "$work" >/dev/null 2>"$work/no-maintainer.txt"; then
  fail "package.sh made a package without a maintainer (as $(ls "$work"/*.deb 2>/dev/null))"
  rm -f "$work"/*.deb
elif grep -q -e '--maintainer' "$work/no-maintainer.txt" && [ -z "$(ls "$work"/*.deb 2>/dev/null)" ]; then
  pass "package.sh without a maintainer asks for one and makes nothing"
else
  fail "package.sh without a maintainer: $(cat "$work/no-maintainer.txt")"
fi
mkdir -p "$work/first"
# The first under a maker's strict umask: the package must not carry it.
(umask 077 && bash scripts/package.sh --maintainer "$maintainer" --output "$work/first" >/dev/null) || fatal "building the package"
bash scripts/package.sh --version "$next_version" --maintainer "$maintainer" --output "$work" >/dev/null ||
  fatal "building the package of version $next_version"
next_deb=$work/merovin_${next_version}+r${revision}_amd64.deb
bash scripts/package.sh --maintainer "$maintainer" >/dev/null || fatal "building the package again"
cmake --build build --target merovin_start_probe >/dev/null || fatal "building the start probe"
deb=$(ls "$top"/merovin_*_amd64.deb)
[ "$(dpkg-deb --field "$deb" Version)" = "$package_version" ] ||
  fatal "the package is of version $(dpkg-deb --field "$deb" Version), not $package_version (the program's and the commit's revision)"
packed=$(date +%s)
if cmp -s "$deb" "$work/first/$(basename "$deb")"; then
  pass "two builds of one commit, one under umask 077, give the same package, byte for byte"
else
  fail "two builds of one commit give different packages:"
  mkdir -p "$work/first/x" "$work/first/y"
  dpkg-deb -x "$work/first/$(basename "$deb")" "$work/first/x" && dpkg-deb -x "$deb" "$work/first/y" &&
    diff -rq "$work/first/x" "$work/first/y" | head -20
fi

# Every commit of the main line gives a package one above its first parent's in dpkg's order (apt
# offers it as an upgrade, from a file or a repository), so no two of them give one version, and
# the commits a merge brings in are not counted again; a side branch's commit is numbered on its
# own line. The first number is above every number the earlier counting gave.
unordered=()
if [ "$(git rev-parse --is-shallow-repository)" = true ]; then
  echo "a shallow clone: the versions of earlier commits are not compared"
else
while read -r commit parent _; do
  this=$(bash scripts/package-version.sh "$commit" 2>&1) || { unordered+=("$commit: $this"); break; }
  [ -n "$parent" ] || continue
  before=$(bash scripts/package-version.sh "$parent")
  dpkg --compare-versions "$this" gt "$before" && [ "${this##*+r}" -eq $((${before##*+r} + 1)) ] ||
    unordered+=("$commit ($this) after $parent ($before)")
done < <(git rev-list --first-parent --parents --max-count=40 HEAD)
first=$(bash scripts/package-version.sh --revision "$(git rev-list --max-parents=0 HEAD | head -n 1)")
[ "${first#r}" -gt "$(git rev-list --count HEAD)" ] ||
  unordered+=("the first commit's revision ($first) not above the count of every commit, which earlier packages took")
[ ${#unordered[@]} -eq 0 ] && pass "each of the last 40 commits of the main line gives the package version one above its first parent's ($package_version)" ||
  fail "package versions that do not grow by one along the main line: ${unordered[*]}"
fi

# The install code is written for a checkout at any path: a project laid out as ours at a path
# that holds a space, its program a stand-in, makes its package with our packaging files.
spaced="$work/a checkout with spaces"
mkdir -p "$spaced/packaging" "$spaced/data/Cor_V8" "$spaced/build/Merovin/Kihon/Mst"
cp packaging/* "$spaced/packaging/" && echo form >"$spaced/data/Cor_V8/A.crf" && echo base >"$spaced/build/Merovin/Kihon/Mst/A.MDB"
mkdir -p "$spaced/docs" && echo '[a page](docs/a%20page.md)' >"$spaced/README.md" && echo '[back](../README.md)' >"$spaced/docs/a page.md"
cat >"$spaced/CMakeLists.txt" <<'STUB'
cmake_minimum_required(VERSION 3.25)
project(Merovin VERSION 2026.1.0 LANGUAGES C)
file(WRITE "${CMAKE_BINARY_DIR}/stub.c" "int main(void) { return 0; }\n")
set(MEROVIN_PROGRAM_DIR "${CMAKE_BINARY_DIR}/Merovin")
set(MEROVIN_LEAFLET_DIR /usr/share/javascript/leaflet)
add_executable(merovin "${CMAKE_BINARY_DIR}/stub.c")
add_library(merovin_web MODULE "${CMAKE_BINARY_DIR}/stub.c")
set_target_properties(merovin PROPERTIES RUNTIME_OUTPUT_DIRECTORY "${MEROVIN_PROGRAM_DIR}")
set_target_properties(merovin_web PROPERTIES LIBRARY_OUTPUT_DIRECTORY "${MEROVIN_PROGRAM_DIR}" PREFIX "" OUTPUT_NAME merovin-web)
include(packaging/package.cmake)
STUB
if (cd "$spaced" && cmake -S . -B build -G Ninja -DMEROVIN_PACKAGE_MAINTAINER="$maintainer" -DMEROVIN_PACKAGE_VERSION=2026.1.0+r1 &&
    cmake --build build && cd build && cpack -G DEB) >"$work/spaced.log" 2>&1 &&
   dpkg-deb --contents "$spaced"/build/package/merovin_*_amd64.deb >"$work/spaced.txt" &&
   grep -q ' ./usr/share/man/man1/merovin.1.gz$' "$work/spaced.txt" && grep -q ' ./usr/share/doc/merovin/docs/a page.md$' "$work/spaced.txt"; then
  pass "a checkout whose path holds a space makes its package, the manual page and the manual's pages in it"
else
  fail "packaging in a checkout whose path holds a space:"; grep -i -e error -e 'no such' "$work/spaced.log" | head -5
fi
# That checkout copied with its build tree: building in the copy (as package.sh does first) says
# whose tree it is and stops, writing nothing into the checkout it was copied from.
copied="$work/a copy of a built checkout"
cp -a "$spaced" "$copied" && mkdir -p "$copied/scripts" && cp scripts/build.sh "$copied/scripts/" && touch "$work/before-copy"
if ! (cd "$copied" && bash scripts/build.sh) >"$work/copied.log" 2>&1 && grep -q -F "$spaced" "$work/copied.log" &&
   [ -z "$(find "$spaced/build" -newer "$work/before-copy" -print -quit)" ]; then
  pass "building in a copy of a built checkout names the checkout its build tree is of and writes nothing there"
else
  fail "building in a copy of a built checkout: $(cat "$work/copied.log" | tail -3); written: $(find "$spaced/build" -newer "$work/before-copy" | head -3)"
fi

# ---------------------------------------------------------------- control fields and file list
info=$(dpkg-deb --info "$deb")
missing=()
for field in "Package: merovin" "Architecture: amd64" "Section: misc" "Maintainer: "; do
  grep -q "^ $field" <<<"$info" || missing+=("$field")
done
depends=$(dpkg-deb --field "$deb" Depends)
for dep in libqt6widgets6 libqt6webenginewidgets6 libsqlcipher0 libmdb3 libsane1 libcups2 \
           qt6-qpa-plugins fonts-ipafont mecab-ipadic-utf8 libjs-leaflet xdg-utils; do
  grep -qE "(^|, )$dep( |,|$)" <<<"$depends" || missing+=("Depends: $dep")
done
recommends=$(dpkg-deb --field "$deb" Recommends)
for rec in cups libreoffice-calc-nogui python3-uno; do
  grep -qE "(^|, )$rec( |,|$)" <<<"$recommends" || missing+=("Recommends: $rec")
done
[ "$(dpkg-deb --field "$next_deb" Version)" = "$next_version+r$revision" ] || missing+=("Version: $next_version+r$revision of the next package")
[ "$(dpkg-deb --field "$next_deb" Maintainer)" = "$maintainer" ] || missing+=("Maintainer: $maintainer (as set)")
# Both programs carry the same time (the last commit's): only their contents tell them apart.
program_time() { dpkg-deb --contents "$1" | awk '$6 == "./opt/merovin/merovin" { print $4, $5 }'; }
[ -n "$(program_time "$deb")" ] && [ "$(program_time "$deb")" = "$(program_time "$next_deb")" ] ||
  missing+=("the same time on both programs ($(program_time "$deb") and $(program_time "$next_deb"))")
[ ${#missing[@]} -eq 0 ] && pass "dpkg-deb --info lists the fields and relations ($version; $next_version by $maintainer)" ||
  fail "dpkg-deb --info lacks: ${missing[*]}"

contents=$(dpkg-deb --contents "$deb")
missing=()
for path in ./opt/merovin/merovin ./opt/merovin/merovin-web.so ./usr/bin/merovin ./usr/share/applications/merovin.desktop \
            ./usr/share/icons/hicolor/scalable/apps/merovin.svg ./usr/share/man/man1/merovin.1.gz \
            ./usr/share/doc/merovin/copyright ./usr/share/doc/merovin/changelog.gz \
            ./usr/share/lintian/overrides/merovin ./opt/merovin/Kihon/Mst/SO_SET01.MDB \
            ./opt/merovin/Kihon/CODE/ ./opt/merovin/Kihon/MST_KAN/ ./opt/merovin/Kihon/Kakaku/ \
            ./opt/merovin/Kihon/SOUZO/kihon/ ./opt/merovin/Map/index.html ./opt/merovin/Template/H22CSV.INI \
            "./opt/merovin/Map/leaflet/leaflet.js -> /usr/share/javascript/leaflet/leaflet.js"; do
  grep -qF -- " $path" <<<"$contents" || missing+=("$path")
done
templates=$(grep -cE ' \./opt/merovin/Cor_V8/[^/]+\.(crf|CRF)$' <<<"$contents")
[ "$templates" -eq "$(ls data/Cor_V8 | grep -ciE '\.crf$')" ] || missing+=("every page template ($templates)")
others=$(awk '$2 != "root/root"' <<<"$contents")
[ -z "$others" ] || missing+=("root as owner of every file: $others")
writable=$(awk 'substr($1, 9, 1) == "w" && substr($1, 1, 1) != "l"' <<<"$contents")
[ -z "$writable" ] || missing+=("nothing writable by others: $writable")
# /opt is the system's: listed as the package's own, dpkg would remove it with the package.
system=$(awk '$6 == "./opt/" || $6 == "./opt"' <<<"$contents")
[ -z "$system" ] || missing+=("no entry of the system's /opt: $system")
dpkg-deb -I "$deb" preinst 2>/dev/null | grep -qF 'mkdir -m 755 "${DPKG_ROOT:-}/opt"' || missing+=("a preinst that makes /opt where there is none")
[ ${#missing[@]} -eq 0 ] && pass "dpkg-deb --contents lists the program folder, launcher, menu entry and documents" ||
  fail "dpkg-deb --contents lacks: ${missing[*]}"

# The installed program folder is the build's, file for file (the executable and the web engine
# module stripped, the map library linked to Debian's copy, which the build copies).
dpkg-deb -x "$deb" "$work/unpacked" || fatal "dpkg-deb -x"
if diff -r -x merovin -x merovin-web.so build/Merovin "$work/unpacked/opt/merovin" >"$work/diff.txt" 2>&1 &&
   [ -f build/Merovin/merovin ] && [ -f "$work/unpacked/opt/merovin/merovin" ] &&
   [ -f build/Merovin/merovin-web.so ] && [ -f "$work/unpacked/opt/merovin/merovin-web.so" ]; then
  pass "the installed program folder is the build's program folder"
else
  fail "the installed program folder differs from build/Merovin:"; head -20 "$work/diff.txt"
fi

# The manual: README.md and every page of docs/ as the sources hold them, uncompressed and readable
# by everyone, in the sources' layout, beside the copyright and change log and nothing else; every
# link between its pages leads to a file of the installed folder.
doc=$work/unpacked/usr/share/doc/merovin
pages=(README.md)
for page in docs/*.md; do [ -e "$page" ] && pages+=("$page"); done
missing=()
expected=$({ printf '%s\n' copyright changelog.gz "${pages[@]}"; [ ${#pages[@]} -eq 1 ] || echo docs; } | LC_ALL=C sort)
found=$(cd "$doc" && find . -mindepth 1 -printf '%P\n' | LC_ALL=C sort)
[ "$found" = "$expected" ] ||
  missing+=("README.md and exactly the pages of docs/ (not of the sources: $(comm -13 <(echo "$expected") <(echo "$found") | paste -sd " " -);" \
            "lacking: $(comm -23 <(echo "$expected") <(echo "$found") | paste -sd " " -))")
for page in "${pages[@]}"; do
  mode=$(awk -v p="./usr/share/doc/merovin/$page" 'substr($0, index($0, " ./") + 1) == p { print $1 }' <<<"$contents")
  [ "$mode" = -rw-r--r-- ] && cmp -s "$page" "$doc/$page" || missing+=("$page as in the sources, mode 0644 (${mode:-none})")
done
[ ${#missing[@]} -eq 0 ] && pass "the package holds the manual: README.md and the $((${#pages[@]} - 1)) pages of docs/ in /usr/share/doc/merovin, uncompressed, as in the sources" ||
  fail "the manual in /usr/share/doc/merovin: ${missing[*]}"
links=$(python3 scripts/check-manual-links.py "$doc") && pass "every link of the installed manual leads to a file of it ($links)" ||
  fail "links of the installed manual that lead outside it or nowhere: $links"

# Errors and warnings fail; so does any hardening tag, whatever its level (hardening-no-bindnow is
# only an information).
for package in "$deb" "$next_deb"; do
  lintian --fail-on error,warning --display-level '>=info' "$package" >"$work/lintian.txt" 2>&1
  status=$?
  grep -E '^[EW]: ' "$work/lintian.txt"
  hardening=$(grep -E '^[A-Z]: [^ ]+: hardening-' "$work/lintian.txt")
  [ $status -eq 0 ] && [ -z "$hardening" ] && pass "lintian reports no error, warning or hardening tag for $(basename "$package")" ||
    fail "lintian reports errors, warnings or hardening tags for $(basename "$package") ${hardening}"
done
desktop-file-validate "$work/unpacked/usr/share/applications/merovin.desktop" && pass "the menu entry is valid" ||
  fail "desktop-file-validate"
readme_deb=$(sed -n 's/^ *sudo apt install \.\/\(merovin_[^ ]*\.deb\)$/\1/p' README.md)
# shellcheck disable=SC2053  # the README's name is a pattern
[ -n "$readme_deb" ] && [[ $(basename "$deb") == $readme_deb ]] && pass "the README's install command ($readme_deb) takes $(basename "$deb")" ||
  fail "the README's install command (${readme_deb:-none}) does not take $(basename "$deb")"

# ---------------------------------------------------------------- the command line
program=$work/unpacked/opt/merovin/merovin
answers() { env -i PATH=/usr/bin:/bin "$program" "$@" >"$work/out.txt" 2>"$work/err.txt"; echo $?; }
missing=()
[ "$(answers --version)" = 0 ] && [ "$(cat "$work/out.txt")" = "Merovin $package_version" ] ||
  missing+=("--version saying the package's version $package_version: $(cat "$work/out.txt")")
[ "$(answers --help)" = 0 ] && grep -q -e '--program-folder' "$work/out.txt" || missing+=("--help")
# Its last line names the manual, a file of the package.
manual=$(tail -n 1 "$work/out.txt" | grep -o '/usr/share/doc/merovin/[^ ]*\.md')
[ -n "$manual" ] && [ -f "$work/unpacked$manual" ] || missing+=("--help's last line naming the installed manual: $(tail -n 1 "$work/out.txt")")
[ "$(answers --no-such-option)" = 2 ] && grep -q '知らないオプションです: --no-such-option' "$work/err.txt" ||
  missing+=("an unknown option refused")
[ "$(answers)" = 1 ] && grep -q '画面に接続できません' "$work/err.txt" || missing+=("no display said: $(cat "$work/err.txt")")
zcat "$work/unpacked/usr/share/man/man1/merovin.1.gz" | grep -q '^\.SH OPTIONS' || missing+=("OPTIONS in the manual page")
zcat "$work/unpacked/usr/share/man/man1/merovin.1.gz" | grep -q -F ".RI ( \"Merovin $package_version\" )," ||
  missing+=("the manual page naming the version --version says, $package_version")
# Each status the program ends with is in the manual page, the second start's among them.
exit_status=$(zcat "$work/unpacked/usr/share/man/man1/merovin.1.gz" | sed -n '/^\.SH EXIT STATUS/,/^\.SH [^E]/p')
for said in 'no display' 'program folder' '既に起動されています' 'argument it does not know'; do
  grep -q -F "$said" <<<"$exit_status" || missing+=("the manual page's EXIT STATUS names: $said")
done
# The manual page leads to the manual, and to the list of where the program does otherwise than the
# older one: what it names there is in the package.
named=$(zcat "$work/unpacked/usr/share/man/man1/merovin.1.gz" | sed 's/\\-/-/g' | grep -o '/usr/share/doc/merovin[^ ]*' | sort -u)
for said in /usr/share/doc/merovin/README.md /usr/share/doc/merovin/docs/ /usr/share/doc/merovin/docs/differences.md; do
  grep -q -x -F "$said" <<<"$named" || missing+=("the manual page naming $said")
done
while read -r said; do
  [ -z "$said" ] || [ -e "$work/unpacked$said" ] || missing+=("$said, which the manual page names, in the package")
done <<<"$named"
[ ${#missing[@]} -eq 0 ] && pass "merovin answers --help and --version, refuses an unknown option and says a display is needed; it and its manual page name the installed manual" ||
  fail "the command line: ${missing[*]}"

# ---------------------------------------------------------------- starting from the launcher
probe_plugins=$top/build/tests/package/plugins
folder_of() { echo "$1/.local/share/Merovin"; }

# Runs the launcher under root $1 for HOME $2 and checks what the probe saw: the installed program
# at version $4 (by default the package's), in Japanese; $3 names the run.
start_program() {
  local root=$1 home=$2 what=$3 v=${4:-$version} report=$work/probe-$3.txt run=$work/run-$3
  mkdir -p "$home" "$run" && chmod 700 "$run"
  rm -f "$report"
  (umask "${start_umask:-022}" && env -i HOME="$home" PATH=/usr/bin:/bin LANG=C.UTF-8 XDG_RUNTIME_DIR="$run" QT_QPA_PLATFORM=offscreen \
    QT_PLUGIN_PATH="$probe_plugins" QT_QPA_GENERIC_PLUGINS=merovinstartprobe MEROVIN_START_PROBE="$report" \
    timeout 300 "$root/usr/bin/merovin") >"$work/start-$what.log" 2>&1
  local status=$?
  local folder
  folder=$(folder_of "$home")
  local list="list ファイル選択 [$folder/SOUZO]" program="program $root/opt/merovin/merovin $v ja_JP"
  local unexpected
  unexpected=$(grep -v -x -F -e "$list" -e "$program" -e "message Merovinを終了しても良いですか？" "$report" 2>/dev/null |
    grep -v -e '^message Tovalenサーバーとの接続確認がとれませんでした。' -e '^dialog 接続確認$')
  if [ $status -eq 0 ] && grep -q -x -F "$list" "$report" && grep -q -x -F "$program" "$report" && [ -z "$unexpected" ]; then
    pass "$what: the launcher started the installed program $v in $folder, which showed the file list and quit"
  else
    fail "$what: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null
    tail -20 "$work/start-$what.log"
  fi
}

# The first start in a session whose umask is 000: nothing made is writable by anyone else.
home=$work/home
start_umask=000 start_program "$work/unpacked" "$home" unpacked
folder=$(folder_of "$home")
open_to_others=$(find "$home" ! -type l -perm /022 -printf '%M %P\n' | head -5)
[ -z "$open_to_others" ] && pass "under umask 000 nothing the launcher or the program made is writable by others" ||
  fail "under umask 000, writable by others: $open_to_others"
missing=()
for sub in SOUZO MST BUN CODE MST_KAN Cor_V8 Kihon Map Template; do
  [ -d "$folder/$sub" ] && [ ! -L "$folder/$sub" ] || missing+=("$sub/")
done
[ -f "$folder/SOUZO/SO_FILE.MDB" ] || missing+=(SOUZO/SO_FILE.MDB)
[ ! -e "$folder/merovin" ] || missing+=("no copy of the executable")
[ -z "$(find "$folder" -type f -perm /111)" ] || missing+=("nothing executable: $(find "$folder" -type f -perm /111)")
[ "$(readlink "$folder/Cor_V8/AS-1-1.crf")" = "$work/unpacked/opt/merovin/Cor_V8/AS-1-1.crf" ] ||
  missing+=("Cor_V8/AS-1-1.crf (a link)")
[ ${#missing[@]} -eq 0 ] && pass "the user's folder holds its data folders, links and copies, and nothing executable" ||
  fail "the user's folder lacks: ${missing[*]}"
# Nothing of the installed folder was changed or added to.
(cd "$work/unpacked" && dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums | md5sum --quiet -c -) >"$work/md5.txt" 2>&1 &&
  [ "$(find "$work/unpacked" -type f | wc -l)" -eq "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./md5sums | wc -l)" ] &&
  pass "the program wrote nothing into the installed folder" ||
  { fail "the installed folder changed:"; head "$work/md5.txt"; }
unpacked=$(date +%s)

# ---------------------------------------------------------------- upgrade and removal with dpkg
root=$work/root
admin=$root/var/lib/dpkg
mkdir -p "$admin/info" "$admin/updates" "$admin/triggers" "$root/opt" && : >"$admin/status"
dpkg_() { PATH=/usr/sbin:/usr/bin:/sbin:/bin dpkg --root="$root" --admindir="$admin" --force-depends --force-not-root \
          --force-script-chrootless --log=/dev/null "$@" >>"$work/dpkg.log" 2>&1; }
dpkg_ -i "$deb" || { cat "$work/dpkg.log"; fatal "dpkg -i $deb"; }
home=$work/office
start_program "$root" "$home" installed
folder=$(folder_of "$home")

# The user's work: a valuation file, settings, a form of their own in place of an installed one,
# a CSV template changed.
mkdir -p "$folder/SOUZO/0001"
sqlite3 "$folder/SOUZO/0001/SO_02.MDB" "CREATE TABLE 主テーブル (標準地番号 TEXT); INSERT INTO 主テーブル VALUES ('001');" ||
  fatal "writing a valuation file"
printf '[KenCode]\r\n=13\r\n' >"$folder/Kelmar.ini"
rm "$folder/Cor_V8/AS-1-1.crf" && cp "$root/opt/merovin/Cor_V8/AS-1-1.crf" "$folder/Cor_V8/AS-1-1.crf" &&
  echo "// the office's own" >>"$folder/Cor_V8/AS-1-1.crf"
printf '; the office own columns\r\n' >>"$folder/Template/H22CSV.INI"
# What is theirs: every file and folder of the folder but the links to the installed files (the
# program's own files among them may change as it runs), and the contents of what they made.
entries() { (cd "$folder" && find . -path ./.launcher -prune -o ! -type l -print | sort); }
work_of() { (cd "$folder" && sha256sum SOUZO/0001/SO_02.MDB Kelmar.ini Cor_V8/AS-1-1.crf Template/H22CSV.INI); }
entries >"$work/entries-before.txt"
work_of >"$work/work-before.txt"

# The next version (its program built from the same sources, so its time is the same), with a new
# page template, one dropped and the installed CSV templates changed.
next=$work/next
dpkg-deb -R "$next_deb" "$next"
cp "$next/opt/merovin/Cor_V8/A4白紙.crf" "$next/opt/merovin/Cor_V8/A4白紙追加.crf"
rm "$next/opt/merovin/Cor_V8/Tool-02.crf"
for t in H22CSV.INI SO2025CSV_N.ini; do printf '; the next version\r\n' >>"$next/opt/merovin/Template/$t"; done
(cd "$next" && find . -path ./DEBIAN -prune -o -type f -printf '%P\0' | sort -z | xargs -0 md5sum >DEBIAN/md5sums)
dpkg-deb --root-owner-group -Zgzip -z1 -b "$next" "$work/merovin_next.deb" >/dev/null &&
  python3 packaging/leave_system_folders.py "$work/merovin_next.deb" || fatal "building the next version"
dpkg_ -i "$work/merovin_next.deb" || { cat "$work/dpkg.log"; fatal "dpkg -i (upgrade)"; }
[ "$(dpkg-query --admindir="$admin" -W -f='${Version}' merovin)" = "$next_version+r$revision" ] || fail "the upgrade did not install"
start_program "$root" "$home" upgraded "$next_version"

missing=()
gone=$(entries | comm -13 - "$work/entries-before.txt")
[ -z "$gone" ] || missing+=("nothing of theirs gone: $gone")
work_of | cmp -s - "$work/work-before.txt" || missing+=("their valuation file, settings, own form and template unchanged")
tail -c 40 "$folder/Template/SO2025CSV_N.ini" | grep -q 'the next version' || missing+=("Template/SO2025CSV_N.ini renewed")
grep -q 'the office own columns' "$folder/Template/H22CSV.INI" && ! grep -q 'the next version' "$folder/Template/H22CSV.INI" ||
  missing+=("Template/H22CSV.INI kept as the user changed it")
[ "$(readlink "$folder/Cor_V8/A4白紙追加.crf")" = "$root/opt/merovin/Cor_V8/A4白紙追加.crf" ] || missing+=("the new template linked")
[ ! -e "$folder/Cor_V8/Tool-02.crf" ] && [ ! -L "$folder/Cor_V8/Tool-02.crf" ] || missing+=("the dropped template's link gone")
[ ${#missing[@]} -eq 0 ] && pass "the upgrade keeps the user's files and brings their folder up to date" ||
  fail "after the upgrade: ${missing[*]}"

entries >"$work/entries-upgraded.txt"
work_of >"$work/work-upgraded.txt"
dpkg_ -r merovin || { cat "$work/dpkg.log"; fatal "dpkg -r"; }
if [ ! -e "$root/opt/merovin/merovin" ] && [ ! -e "$root/usr/bin/merovin" ] && [ -d "$root/opt" ] &&
   entries | cmp -s - "$work/entries-upgraded.txt" && work_of | cmp -s - "$work/work-upgraded.txt" &&
   [ "$(sqlite3 "$folder/SOUZO/0001/SO_02.MDB" 'SELECT 標準地番号 FROM 主テーブル')" = 001 ]; then
  pass "removing the package removes nothing of the user's, nor the root's /opt"
else
  fail "removing the package touched the user's folder or the root's /opt"
fi

upgraded=$(date +%s)

# ---------------------------------------------------------------- a clean Debian 12 root
unshare -m bash scripts/check-package-root.sh "$deb" "$next_deb" "$probe_plugins" "$work" >"$work/root.txt" 2>&1
cat "$work/root.txt"
passed=$((passed + $(grep -c '^ok: ' "$work/root.txt")))
failed=$((failed + $(grep -c '^FAILED: ' "$work/root.txt")))
grep -q '^ok: clean root: apt remove' "$work/root.txt" || fail "the clean root's checks did not all run"

end=$(date +%s)
echo "package step: $((end - start)) s (making both packages $((packed - start)) s, their fields, files, lintian" \
     "and the unpacked start $((unpacked - packed)) s, install, upgrade and removal $((upgraded - unpacked)) s," \
     "the clean Debian 12 root $((end - upgraded)) s)"
echo "package: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
