#!/usr/bin/env bash
# The package in a clean Debian 12 root, as an office meets it, with ordinary users: installed with
# apt (its dependencies from Debian, without the recommended packages), started from the menu
# entry's command, upgraded to the next version and removed. Each user's start is watched by the
# start probe (tests/package) and its report checked:
#  - a first start makes a private folder with nothing executable in it, runs the installed program
#    at its version, in Japanese although the root has no Japanese locale, and installs the whole
#    base data;
#  - a home mounted noexec starts as well; one user cannot read another's folder; first and next
#    starts under the umasks 000, 022 and 077 leave nothing in the folder that another may write;
#  - a home too full for the launcher, a read-only home or launcher folder and a missing HOME are
#    said in a window, in the launcher's own words, leaving nothing in the home (a first start
#    is whole or nothing) and no runtime folder of the toolkit's in /tmp;
#    a home that fills up during the base data is finished by the next start with room;
#  - a folder others could write, a folder above it that others could write, links another user
#    planted in it, and a folder of another user are refused, and nothing is written through the
#    links; the program given another user's folder says so;
#  - two starts of one user at the same moment: one shows the list, the other says that Merovin is
#    running already; a lock folder another user made in /tmp keeps no start out;
#  - a program folder with the set-group-id bit (its group the office's) is the user's alone: the
#    other member can write nothing into it; a link another user owns on the way to the folder (in
#    /tmp, swapped between the checks and the start) is refused and nothing lands in her folder,
#    while a link of the user's own there runs the program in the folder it leads to; a data home
#    in the office's shared folder is refused with nothing written there; the installed program
#    started directly names the launcher; without a display nothing is made;
#  - two users of an office's shared data folder (group office, 2770): the first opens a valuation
#    file, the second opens and saves what the first made, and what was made is the group's to write;
#    a user outside the group cannot list it;
#  - what the second plants in that folder as herself (commit records naming the first's private
#    database and .profile, named pipes as locks and as an open record, her open record claiming to
#    be another's) plays nothing into the first's files, holds none of his steps, is named to him,
#    and the open-file question names her; her pipes and her forged open record nobody holds stay
#    where she put them;
#  - a batch of saves of the first killed between its two files' commits (over one folder she reaches
#    through her own link, and over two folders) holds both files against the other's saves, is
#    hers alone to write and to hold, and is put back whole by her next open; links she flips over a
#    database and over a settings file of the folder while he opens, reads and writes them take
#    nothing of his and crash nothing; each under the umasks 000, 022 and 077 (the office probe,
#    tests/package/office_probe, drives the program's file layers as each of them);
#  - apt upgrade from an office's repository brings the next package; the upgrade runs the new
#    program and keeps the user's files, the removal keeps them too.
# Usage (as root, in a mount namespace of its own, so every mount made here ends with it):
#   unshare -m bash scripts/check-package-root.sh <package> <next package> <probe plugins> <work folder>
# Prints one "ok: ..." or "FAILED: ..." line per check.
set -uo pipefail
deb=$1 next=$2 probe=$3 work=$4
croot=$work/clean-root
# The packages' versions carry their commit's revision (2026.1.0+r1234); the program's is before it.
package_version=$(dpkg-deb --field "$deb" Version) next_package_version=$(dpkg-deb --field "$next" Version)
version=${package_version%%+*} next_version=${next_package_version%%+*}

pass() { echo "ok: clean root: $*"; }
fail() { echo "FAILED: clean root: $*"; }
fatal() { fail "$*"; exit 1; }
[ "$(id -u)" -eq 0 ] || fatal "needs root (debootstrap, chroot, mounts)"

# ---------------------------------------------------------------- the root and the package
mkdir -p "$croot"
# Debian's own mirror as debootstrap knows it; the packages it fetches stay in the machine's cache.
debootstrap --variant=minbase --cache-dir=/var/cache/apt/archives bookworm "$croot" >"$work/debootstrap.log" 2>&1 ||
  { tail -20 "$work/debootstrap.log"; fatal "debootstrap bookworm"; }
# apt inside uses this machine's package sources and its cache of downloaded packages.
rm -f "$croot/etc/apt/sources.list"
for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  [ -f "$f" ] && cp "$f" "$croot$f"
done
mount -t proc proc "$croot/proc" && mount --rbind /dev "$croot/dev" &&
  mount --bind /var/cache/apt/archives "$croot/var/cache/apt/archives" || fatal "mounting /proc, /dev and the package cache"
apt_() { chroot "$croot" env DEBIAN_FRONTEND=noninteractive LANG=C.UTF-8 apt-get -qq -o Dpkg::Use-Pty=0 "$@" >>"$work/apt.log" 2>&1; }
cp "$deb" "$next" "$croot/tmp/"
apt_ update || { tail -20 "$work/apt.log"; fatal "apt-get update"; }
if apt_ install -y --no-install-recommends "/tmp/$(basename "$deb")"; then
  pass "apt installs $(basename "$deb") with its dependencies (no recommended packages)"
else
  tail -20 "$work/apt.log"; fatal "apt-get install $(basename "$deb")"
fi
locale_count=$(chroot "$croot" locale -a 2>/dev/null | grep -ci '^ja')
[ "$locale_count" -eq 0 ] || fail "the root was to have no Japanese locale"

mkdir -p "$croot/usr/local/lib/merovin-probe" && cp -r "$probe/generic" "$croot/usr/local/lib/merovin-probe/"
command=$(sed -n 's/^Exec=//p' "$croot/usr/share/applications/merovin.desktop")
for user in taro hanako jiro saburo shiro; do chroot "$croot" useradd -m -s /bin/bash "$user" || fatal "useradd $user"; done
# An office's group, for the shared data folder.
chroot "$croot" groupadd office && chroot "$croot" usermod -a -G office taro && chroot "$croot" usermod -a -G office hanako ||
  fatal "the group office"
groups_of() { case $1 in taro | hanako) echo "$1,office" ;; *) echo "$1" ;; esac; }

# A tmpfs home for a user: mount options as for mount -o.
tmpfs_home() {
  local user=$1 options=$2
  mount -t tmpfs -o "$options,mode=0700" tmpfs "$croot/home/$user" && chroot "$croot" chown "$user:$user" "/home/$user"
}

# Runs the menu entry's command as user $1 with only a desktop's environment (no locale set, no
# terminal); $2 names the run, the rest are environment settings (one unset with "-NAME") and,
# after "--", arguments of the command.
start_as() {
  local user=$1 what=$2
  shift 2
  local env=(PATH=/usr/local/bin:/usr/bin:/bin QT_QPA_PLATFORM=offscreen
             QT_PLUGIN_PATH=/usr/local/lib/merovin-probe QT_QPA_GENERIC_PLUGINS=merovinstartprobe
             "MEROVIN_START_PROBE=/tmp/probe-$what.txt")
  local home=HOME=/home/$user run=XDG_RUNTIME_DIR=/tmp/run-$user args=() mask=022
  while [ $# -gt 0 ]; do
    case $1 in
    --) shift; args=("$@"); break ;;
    -HOME) home= ;;
    -XDG_RUNTIME_DIR) run= ;;
    UMASK=*) mask=${1#UMASK=} ;;
    *) env+=("$1") ;;
    esac
    shift
  done
  [ -z "$home" ] || env+=("$home")
  [ -z "$run" ] || env+=("$run")
  mkdir -p "$croot/tmp/run-$user" && chroot "$croot" chown "$user:$user" "/tmp/run-$user" && chmod 700 "$croot/tmp/run-$user"
  rm -f "$croot/tmp/probe-$what.txt"
  # shellcheck disable=SC2086  # the menu entry's command, split as the desktop splits it
  (umask "$mask" && timeout 300 chroot --userspec="$user:$user" --groups="$(groups_of "$user")" "$croot" env -i "${env[@]}" $command "${args[@]}") \
    </dev/null >"$work/root-$what.log" 2>&1
  status=$?
  report=$croot/tmp/probe-$what.txt
}
folder_of() { echo "/home/$1/.local/share/Merovin"; }
# The start ended with the file list, from the installed program at version $3, in Japanese.
expect_list() {
  local user=$1 what=$2 v=$3 folder
  folder=$(folder_of "$user")
  local list="list ファイル選択 [$folder/SOUZO]" program="program /opt/merovin/merovin $v ja_JP"
  local unexpected
  unexpected=$(grep -v -x -F -e "$list" -e "$program" -e "message Merovinを終了しても良いですか？" "$report" 2>/dev/null |
    grep -v -e '^message Tovalenサーバーとの接続確認がとれませんでした。' -e '^dialog 接続確認$')
  if [ "$status" -eq 0 ] && grep -q -x -F "$list" "$report" && grep -q -x -F "$program" "$report" && [ -z "$unexpected" ]; then
    pass "$what: the menu entry's command ran /opt/merovin/merovin $v in Japanese for $user, which showed the file list"
  else
    fail "$what: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null; tail -5 "$work/root-$what.log"
  fi
}
# The start ended without the program, saying $3 in a window and on standard error.
expect_refusal() {
  local what=$1 said=$2
  if [ "$status" -ne 0 ] && grep -q "^message .*$said" "$report" 2>/dev/null && ! grep -q '^list ' "$report" &&
     grep -q "$said" "$work/root-$what.log"; then
    pass "$what: nothing started, and a window said: $(grep -m1 '^message ' "$report" | cut -c9- | cut -c1-100)"
  else
    fail "$what: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null; tail -5 "$work/root-$what.log"
  fi
}
# Every base-data file of the package is in the user's data folders, and the folders are stamped
# with the program's version as twelve digits (2026.1.0: 202600010000).
# shellcheck disable=SC2086  # split at the dots
stamp_of() { local IFS=.; set -- $1; printf '%04d%04d%04d' "$1" "$2" "$3"; }
base_data_complete() {
  local stamp
  stamp=$(stamp_of "$version")
  local folder=$croot$1 lacking=()
  local sub target
  for pair in Mst:MST CODE:CODE MST_KAN:MST_KAN SOUZO/kihon:SOUZO/Kihon Kakaku:Kakaku; do
    sub=${pair%%:*} target=${pair#*:}
    for f in "$croot/opt/merovin/Kihon/$sub"/*; do
      [ -f "$f" ] || continue
      case ${f##*.} in mdb | MDB | ini | INI | crf | CRF) ;; *) continue ;; esac
      [ "$(basename "$f")" = QvSystem.ini ] && continue
      [ -f "$folder/$target/$(basename "$f")" ] || lacking+=("$target/$(basename "$f")")
    done
    # The stamp's key is the sub-folder's name as the program passes it ("SOUZO\kihon").
    tr -d '\r' 2>/dev/null <"$folder/$target/QvSystem.ini" | grep -a -q -x -F "${sub/\//\\}=$stamp" ||
      lacking+=("the stamp of $target")
  done
  [ ${#lacking[@]} -eq 0 ] || printf '%s\n' "${lacking[@]}"
}
no_executables() { find "$croot$1" -xdev -type f -perm /111 -print; }

# ---------------------------------------------------------------- first starts
start_as taro first
expect_list taro first "$version"
folder=$(folder_of taro)
problems=()
[ "$(stat -c %a "$croot$folder")" = 700 ] || problems+=("the folder is $(stat -c %a "$croot$folder"), not 700")
[ -z "$(no_executables "$folder")" ] || problems+=("executables: $(no_executables "$folder")")
missing=$(base_data_complete "$folder")
[ -z "$missing" ] || problems+=("base data missing: $missing")
[ ${#problems[@]} -eq 0 ] && pass "taro's folder is private, holds nothing executable and the whole base data" ||
  fail "taro's folder: ${problems[*]}"

tmpfs_home hanako size=64m,noexec,nosuid,nodev
start_as hanako noexec
expect_list hanako noexec "$version"
[ -z "$(no_executables "$(folder_of hanako)")" ] && pass "nothing executable is copied into hanako's noexec home" ||
  fail "executables in hanako's home: $(no_executables "$(folder_of hanako)")"
if chroot --userspec=hanako:hanako "$croot" ls "$folder" >/dev/null 2>&1 ||
   chroot --userspec=hanako:hanako "$croot" cat "$folder/SOUZO/SO_FILE.MDB" >/dev/null 2>&1; then
  fail "hanako can read taro's folder"
else
  pass "hanako cannot read taro's folder"
fi

# ---------------------------------------------------------------- the session's umask
# A first start and the next one under the umasks 000, 022 and 077: the folder is the user's alone
# each time, nothing in it writable by another, and the next start takes it.
for mask in 000 022 077; do
  user=umask$mask
  chroot "$croot" useradd -m -s /bin/bash "$user" || fatal "useradd $user"
  start_as "$user" "umask-$mask" UMASK=$mask
  expect_list "$user" "umask-$mask" "$version"
  start_as "$user" "umask-$mask-again" UMASK=$mask
  expect_list "$user" "umask-$mask-again" "$version"
  open=$(find "$croot$(folder_of "$user")" ! -type l -perm /022 -printf '%M %P\n' | head -5)
  [ -z "$open" ] && pass "umask $mask: nothing in $user's folder is writable by another" ||
    fail "umask $mask: writable by others in $user's folder: $open"
  # Nor open beyond what the umask leaves (the CSV templates copied in among them).
  beyond=$(find "$croot$(folder_of "$user")" ! -type l -perm "/0$(printf '%o' $((0$mask & 077)))" -printf '%M %P\n' | head -5)
  [ "$mask" = 000 ] || [ -z "$beyond" ] && pass "umask $mask: nothing in $user's folder is open beyond the umask" ||
    fail "umask $mask: open beyond the umask in $user's folder: $beyond"
done

# ---------------------------------------------------------------- homes the launcher cannot use
tmpfs_home jiro size=64k
start_as jiro full-for-the-launcher -XDG_RUNTIME_DIR
expect_refusal full-for-the-launcher "を作成できません（"
# The first start is whole or nothing: the home holds nothing of it, and the message window left
# no runtime folder of the toolkit's in /tmp.
left=$(cd "$croot/home/jiro" && find . -mindepth 1 | head -5)
[ -z "$left" ] && pass "a first start the home has no room for leaves nothing in it" ||
  fail "a first start the home had no room for left: $left ($(find "$croot/home/jiro" -mindepth 1 | wc -l) entries)"
[ ! -e "$croot/tmp/runtime-jiro" ] && pass "the refused start made no runtime folder in /tmp" ||
  fail "the refused start made /tmp/runtime-jiro"
left=$(ls -A "$croot$(folder_of jiro)/.launcher" 2>/dev/null | grep -v -x -e copies -e lock)
[ -z "$left" ] && pass "a full home keeps no half-written record or copy" || fail "a full home left a half-written record or copy: $left"
# Room for the launcher's copies and the program's start, not for all of the base data.
mount -o remount,size=1800k "$croot/home/jiro"
start_as jiro full-during-the-base-data
if [ "$status" -eq 0 ] && grep -q '^message 基本データを準備できなかったフォルダがあります。' "$report" && grep -q '^list ' "$report"; then
  pass "a home that fills up during the base data: the program said which folders it could not finish and went on"
else
  fail "full during the base data: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null
fi
[ -n "$(base_data_complete "$(folder_of jiro)")" ] || fail "the base data fitted into 1800k: the home was not full"
mount -o remount,size=64m "$croot/home/jiro"
start_as jiro room-again
expect_list jiro room-again "$version"
missing=$(base_data_complete "$(folder_of jiro)")
[ -z "$missing" ] && pass "the next start with room finished the base data" || fail "after room was made, still missing: $missing"

# taro's launcher folder made read-only: the launcher's own words alone, no shell error before them.
chroot --userspec=taro:taro "$croot" sh -c "rm -f '$folder/.launcher/lock' && chmod 500 '$folder/.launcher'"
start_as taro read-only-launcher-folder
expect_refusal read-only-launcher-folder "プログラムフォルダに書き込めません"
others=$(grep -v '^merovin: ' "$work/root-read-only-launcher-folder.log")
[ -z "$others" ] && pass "only the launcher's message, on one line" || fail "more than the launcher's message: $others"
chroot --userspec=taro:taro "$croot" chmod 700 "$folder/.launcher"
tmpfs_home saburo size=1m && mount -o remount,ro "$croot/home/saburo"
start_as saburo read-only
expect_refusal read-only "プログラムフォルダを作成できません: .* (書き込みできないファイルシステムです)"
start_as saburo no-home -HOME -XDG_RUNTIME_DIR
expect_refusal no-home "HOME が設定されていない"
[ ! -e "$croot/tmp/runtime-saburo" ] && pass "no-home: the message window made no runtime folder in /tmp" ||
  fail "no-home: the message window made /tmp/runtime-saburo"

# ---------------------------------------------------------------- folders and links of others
# shiro's folder stood open to others before his first start (copied in with its modes, say), and
# hanako planted links in it: his base data and templates to a folder of hers, the launcher's lock
# and record to a file of his.
shiro=$(folder_of shiro)
echo "shiro's own notes" >"$croot/home/shiro/notes.txt" && chroot "$croot" chown shiro:shiro /home/shiro/notes.txt
chmod 755 "$croot/home/shiro" &&
  chroot "$croot" install -d -o shiro -g shiro -m 0755 /home/shiro/.local /home/shiro/.local/share &&
  chroot "$croot" install -d -o shiro -g shiro -m 0777 "$shiro" "$shiro/.launcher" &&
  chroot "$croot" install -d -o hanako -g hanako -m 0777 /tmp/hanako-trap &&
  chroot --userspec=hanako:hanako "$croot" sh -c "ln -s /tmp/hanako-trap '$shiro/Kihon' && ln -s /tmp/hanako-trap '$shiro/Template' &&
    ln -s /home/shiro/notes.txt '$shiro/.launcher/lock' && ln -s /home/shiro/notes.txt '$shiro/.launcher/copies.new'" ||
  fail "hanako could not plant her links"
untouched() {
  [ -z "$(ls -A "$croot/tmp/hanako-trap")" ] && [ "$(cat "$croot/home/shiro/notes.txt")" = "shiro's own notes" ]
}
start_as shiro open-to-others
expect_refusal open-to-others "他の利用者"
chroot --userspec=shiro:shiro "$croot" chmod 700 "$shiro" "$shiro/.launcher"
start_as shiro planted-links
expect_refusal planted-links "がリンクです"
untouched && pass "nothing was written through the links hanako planted" || fail "the planted links took writes"
chroot --userspec=shiro:shiro "$croot" sh -c "cd '$shiro' && rm Kihon Template .launcher/lock .launcher/copies.new"
start_as shiro links-removed
expect_list shiro links-removed "$version"
untouched || fail "the start after the links were removed wrote into hanako's folder or shiro's notes"
chroot "$croot" install -d -o hanako -g hanako -m 0755 /tmp/shared /tmp/shared/Merovin
start_as taro folder-of-another XDG_DATA_HOME=/tmp/shared
expect_refusal folder-of-another "/tmp/shared/Merovin は他の利用者（hanako）のものです"
# A folder above shiro's that everyone may write (no sticky bit): someone could swap his folder.
chroot --userspec=shiro:shiro "$croot" chmod 777 /home/shiro/.local
start_as shiro parent-open-to-others
expect_refusal parent-open-to-others "上のフォルダ /home/shiro/.local に他の利用者も書き込めます"
chroot --userspec=shiro:shiro "$croot" chmod 755 /home/shiro/.local
untouched || fail "the start under a folder others may write wrote into hanako's folder or shiro's notes"
# The program given another user's folder says whose it is (not a lock of another program): one it
# can look into (hanako's /tmp/shared/Merovin) in a window, one behind a private home on its output.
start_as taro program-folder-of-another -- --program-folder /tmp/shared/Merovin
if [ "$status" -ne 0 ] && grep -q "^message プログラムフォルダ「/tmp/shared/Merovin」は他の利用者のものです。" "$report" &&
   ! grep -q -e '^list ' -e 'パスワード' "$report"; then
  pass "program-folder-of-another: the program said the folder is another user's"
else
  fail "program-folder-of-another: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null
fi
start_as hanako program-folder-behind-a-private-home -- --program-folder "$(folder_of taro)"
if [ "$status" -ne 0 ] && grep -q "他の利用者のものか、開く権限がありません" "$work/root-program-folder-behind-a-private-home.log"; then
  pass "program-folder-behind-a-private-home: the program said the folder is not hanako's to open"
else
  fail "program-folder-behind-a-private-home: the start ended with $status:"; cat "$work/root-program-folder-behind-a-private-home.log"
fi

# ---------------------------------------------------------------- the user's own folder, whatever its bits
# A program folder of taro's given to the office's group with the set-group-id bit, its group let
# in to look (nobody else may write it, so the launcher takes it): what the program makes there on
# its first start is still his alone, and hanako, of the office, can write nothing into it.
sgid=/srv/taro-sgid/Merovin
chroot "$croot" install -d -m 0755 /srv/taro-sgid && chroot "$croot" install -d -o taro -g office -m 2750 "$sgid" ||
  fatal "the set-group-id folder"
start_as taro set-group-id-folder XDG_DATA_HOME=/srv/taro-sgid
if [ "$status" -eq 0 ] && grep -q -x -F "list ファイル選択 [$sgid/SOUZO]" "$report"; then
  pass "set-group-id-folder: the program started in taro's set-group-id folder"
else
  fail "set-group-id-folder: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null
fi
open=$(find "$croot$sgid" -xdev ! -type l -perm /g=w -printf '%M %p\n' | head -5)
[ -z "$open" ] && [ -d "$croot$sgid/SOUZO" ] && pass "nothing in taro's set-group-id folder is the group's to write" ||
  fail "the group may write in taro's set-group-id folder: $open"
if chroot --userspec=hanako:hanako --groups=hanako,office "$croot" sh -c "echo planted >'$sgid/SOUZO/planted.txt'" 2>/dev/null ||
   [ -e "$croot$sgid/SOUZO/planted.txt" ]; then
  fail "hanako wrote a file into taro's SOUZO"
else
  pass "hanako, of the group of taro's folder, cannot write into his SOUZO"
fi
rm -rf "$croot/srv/taro-sgid"

# taro's data home in /tmp, where anyone may make a name: a link hanako owns there is refused
# (she may point it elsewhere at any moment), also while she swaps it between taro's folder and
# one of hers after the checks; her folder gets nothing. A link of taro's own there leads to the
# folder the program then runs in, by the path that was checked.
chroot "$croot" install -d -o taro -g taro -m 0700 /home/taro/data /home/taro/data/Merovin &&
  chroot "$croot" install -d -o hanako -g hanako -m 0777 /tmp/hanako-data /tmp/hanako-data/Merovin &&
  chroot --userspec=hanako:hanako "$croot" ln -s /home/taro/data /tmp/taro-data || fatal "the links in /tmp"
start_as taro link-of-another XDG_DATA_HOME=/tmp/taro-data
expect_refusal link-of-another "/tmp/taro-data は他の利用者のリンクです"
chroot --userspec=hanako:hanako "$croot" sh -c 'while [ ! -e /tmp/swaps-done ]; do
  ln -sfn /tmp/hanako-data /tmp/taro-data.new && mv -T /tmp/taro-data.new /tmp/taro-data
  ln -sfn /home/taro/data /tmp/taro-data.new && mv -T /tmp/taro-data.new /tmp/taro-data; done' &
swapper=$!
ran=0
for round in $(seq 10); do
  start_as taro "swapped-link-$round" XDG_DATA_HOME=/tmp/taro-data
  grep -q '^list ' "$report" && ran=$((ran + 1))
done
touch "$croot/tmp/swaps-done" && wait "$swapper"
[ "$ran" -eq 0 ] && [ -z "$(ls -A "$croot/tmp/hanako-data/Merovin")" ] &&
  pass "a link hanako swaps in /tmp: 10 of 10 starts refused, nothing in her folder" ||
  fail "a link hanako swaps in /tmp: $ran starts ran; her folder holds: $(ls -A "$croot/tmp/hanako-data/Merovin" | head -5)"
chroot --userspec=taro:taro "$croot" ln -sfn /home/taro/data /tmp/taro-own-data
start_as taro own-link-in-tmp XDG_DATA_HOME=/tmp/taro-own-data
grep -q -x -F "list ファイル選択 [/home/taro/data/Merovin/SOUZO]" "$report" &&
  pass "a link of taro's own in /tmp: the program ran in /home/taro/data/Merovin, the path that was checked" ||
  { fail "own-link-in-tmp: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null; }
rm -rf "$croot/tmp/taro-data" "$croot/tmp/taro-own-data" "$croot/tmp/hanako-data" "$croot/tmp/swaps-done"

# A data home in the office's shared folder: refused with nothing written there, and without the
# advice to close it to the office.
chroot "$croot" install -d -g office -m 2770 /srv/office-home || fatal "the office's folder"
start_as taro data-home-shared XDG_DATA_HOME=/srv/office-home
expect_refusal data-home-shared "上のフォルダ /srv/office-home に他の利用者も書き込めます"
[ -z "$(ls -A "$croot/srv/office-home")" ] && ! grep -q 'chmod go-w' "$work/root-data-home-shared.log" &&
  pass "nothing was written into the office's folder, and no chmod was advised" ||
  fail "the office's folder: $(ls -A "$croot/srv/office-home"), said: $(cat "$work/root-data-home-shared.log")"
rm -rf "$croot/srv/office-home"

# The installed program run directly names the launcher; without a display nothing is made.
command_before=$command
command=/opt/merovin/merovin
start_as taro installed-directly
command=$command_before
if [ "$status" -ne 0 ] && grep -q "^message Merovin はメニューの「Merovin」か merovin コマンドで起動してください。" "$report" &&
   ! grep -q -e '^list ' -e '他の利用者のもの' "$report"; then
  pass "installed-directly: the program said to start it from the menu or with merovin"
else
  fail "installed-directly: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null
fi
chroot "$croot" useradd -m -s /bin/bash goro || fatal "useradd goro"
timeout 60 chroot --userspec=goro:goro "$croot" env -i HOME=/home/goro PATH=/usr/bin:/bin $command \
  </dev/null >"$work/root-no-display.log" 2>&1
status=$?
[ "$status" -eq 1 ] && grep -q '画面に接続できません' "$work/root-no-display.log" && [ ! -e "$croot/home/goro/.local" ] &&
  pass "without a display: said so, and nothing was made" ||
  fail "without a display: status $status, made $(ls -A "$croot/home/goro/.local" 2>/dev/null | head -3), said: $(cat "$work/root-no-display.log")"

# ---------------------------------------------------------------- two starts, and the instance lock
# Two starts of taro's at the same moment, both kept open once they are up: one shows the list, the
# other says that Merovin runs already (never a password change).
rm -f "$croot/tmp/two-starts-done"
for run in a b; do
  (start_as taro "two-starts-$run" MEROVIN_START_PROBE_HOLD=/tmp/two-starts-done; echo "$status" >"$work/two-starts-$run.status") &
done
for _ in $(seq 600); do
  [ -s "$work/two-starts-a.status" ] || [ -s "$work/two-starts-b.status" ] && break
  # Both up and held: neither ended.
  [ "$(cat "$croot"/tmp/probe-two-starts-[ab].txt 2>/dev/null | grep -c '^list ')" -ge 2 ] && break
  sleep 0.5
done
touch "$croot/tmp/two-starts-done"
wait
lists=$(cat "$croot"/tmp/probe-two-starts-[ab].txt 2>/dev/null | grep -c '^list ')
running=$(cat "$croot"/tmp/probe-two-starts-[ab].txt 2>/dev/null | grep -c '^message Merovinは既に起動されています。$')
statuses=$(cat "$work/two-starts-a.status" "$work/two-starts-b.status" 2>/dev/null | sort | tr '\n' ' ')
if [ "$lists" -eq 1 ] && [ "$running" -eq 1 ] && ! grep -q 'パスワード' "$croot"/tmp/probe-two-starts-[ab].txt &&
   [ "$statuses" = "0 1 " ]; then
  pass "two starts at once: one showed the list, the other said that Merovin is running already and ended with 1"
else
  fail "two starts at once: $lists lists, $running 'running already', exit statuses $statuses; the probes saw:"
  cat "$croot"/tmp/probe-two-starts-[ab].txt 2>/dev/null
fi
# Without a runtime folder: a folder of the old lock's name that hanako made in /tmp first keeps
# nothing of taro's out.
taro_uid=$(chroot "$croot" id -u taro)
chroot --userspec=hanako:hanako "$croot" install -d -m 0700 "/tmp/merovin-$taro_uid" ||
  fail "hanako could not make /tmp/merovin-$taro_uid"
start_as taro lock-folder-of-another -XDG_RUNTIME_DIR
expect_list taro lock-folder-of-another "$version"
rm -rf "$croot/tmp/merovin-$taro_uid"

# ---------------------------------------------------------------- an office's shared data folder
# /srv/office is the group office's (2770, as docs/shared-folder.md says); taro and hanako keep their valuation
# files in it. taro opens file 1 first, then hanako opens and saves into what taro made.
chroot "$croot" install -d -g office -m 2770 /srv/office || fatal "the shared folder"
for user in taro hanako; do
  f=$croot$(folder_of "$user")
  printf '[KAN_SETFOLDER]\r\n相続データパス=/srv/office\r\n' | iconv -f UTF-8 -t CP932 >"$f/SETFOLDER.Ini" &&
    printf '[KenCode]\r\n=13\r\n[HyoukainCode]\r\n=12\r\n' >>"$f/Kelmar.ini" && chroot "$croot" chown "$user:$user" \
      "$(folder_of "$user")/SETFOLDER.Ini" "$(folder_of "$user")/Kelmar.ini" || fatal "the folder settings of $user"
done
# The file was opened (its menu came) with no message but those every start may show.
expect_opened() {
  local what=$1 unexpected
  unexpected=$(grep -v -e '^program ' -e '^list ' -e '^opened ' -e '^message Merovinを終了しても良いですか？' \
    -e '^message Tovalenサーバーとの接続確認がとれませんでした。' -e '^dialog 接続確認$' "$report" 2>/dev/null)
  if grep -q -x -F "opened メインメニュー [/srv/office/0001]" "$report" && [ -z "$unexpected" ]; then
    pass "$what: valuation file 1 of the shared folder opened"
  else
    fail "$what: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null; tail -5 "$work/root-$what.log"
  fi
}
start_as taro shared-first MEROVIN_START_PROBE_OPEN=1
expect_opened shared-first
list_before=$(sha256sum <"$croot/srv/office/SO_FILE.MDB")
start_as hanako shared-second MEROVIN_START_PROBE_OPEN=1 UMASK=000
expect_opened shared-second
[ "$(sha256sum <"$croot/srv/office/SO_FILE.MDB")" != "$list_before" ] &&
  pass "hanako saved into the file list taro's program made" || fail "hanako's program saved nothing into the shared file list"
closed=$(find "$croot/srv/office" ! -type l \( ! -perm -g=rw -o \( -type d ! -perm -g=x \) -o -perm -o=w \) -printf '%M %u %p\n')
[ -z "$closed" ] && pass "everything made in the shared folder is the group's to read and write (hanako's under umask 000 too), and nobody else's" ||
  fail "made in the shared folder without the group's right to write: $closed"
if chroot --userspec=shiro:shiro "$croot" ls /srv/office >/dev/null 2>&1; then
  fail "shiro, outside the group, can list the office's folder"
else
  pass "shiro, outside the group, cannot list the office's folder"
fi
private=$(find "$croot$(folder_of taro)" -maxdepth 0 -perm /077 -printf '%M %p\n')
[ -z "$private" ] && pass "taro's own folder stays private" || fail "taro's folder: $private"

# ---------------------------------------------------------------- what a member plants in the shared folder
# hanako has file 1 open, her record saying she is the office head on another computer; she has put
# into the folder commit records naming a database in taro's private folder and his .profile, with
# pages of hers to play back (the .profile's of 512 bytes, a size the program's own never have), and
# named pipes as the folder's locks and as an open record. taro's start and his opening of file 1
# play nothing of hers, change nothing of his, wait for nothing, and say what was left unused.
hot_journal() {  # <file> <page size>: a rollback journal giving back the file's bytes as its pages
  python3 - "$@" <<'PY'
import struct, sys
data = open(sys.argv[1], 'rb').read(); size = int(sys.argv[2])
data += b'\0' * (-len(data) % size); pages = len(data) // size; salt = 0x5eed1234
out = bytearray(bytes.fromhex('d9d505f920a163d7') + struct.pack('>IIIII', pages, salt, pages, 512, size)).ljust(512, b'\0')
for n in range(pages):
    page = data[n * size:(n + 1) * size]
    out += struct.pack('>I', n + 1) + page + struct.pack('>I', (salt + sum(page[i] for i in range(size - 200, 0, -200))) & 0xffffffff)
sys.stdout.buffer.write(out)
PY
}
taro_db=$(folder_of taro)/SOUZO/SO_FILE.MDB
printf 'hanako was here\n' >"$croot/tmp/hanako-bytes"
hot_journal "$croot/tmp/hanako-bytes" 1024 >"$croot/tmp/hanako-1024.journal" &&
  hot_journal "$croot/tmp/hanako-bytes" 512 >"$croot/tmp/hanako-512.journal" || fatal "making hanako's journals"
record_of() {  # <record> <journal> <target>: hanako writes a commit record of the target
  local target=$2
  chroot --userspec=hanako:hanako --groups=hanako,office "$croot" sh -c "mkdir -p '$1' && cp '$3' '$1/0.journal' && : >'$1/lock' &&
    printf 'merovin-commit 1\n0.journal\t%s\t%s\nend\n' '$(stat -c '%d %i' "$croot$target")' '$target' >'$1/list'"
}
rm -f "$croot/tmp/hanako-holds"
(start_as hanako planted-holder MEROVIN_START_PROBE_OPEN=1 MEROVIN_START_PROBE_HOLD=/tmp/hanako-holds) &
holder=$!
for _ in $(seq 600); do grep -q '^opened ' "$croot/tmp/probe-planted-holder.txt" 2>/dev/null && break; sleep 0.5; done
her_record=$(cd "$croot" && ls srv/office/0001/.merovin-open-* 2>/dev/null | head -1)
if [ -n "$her_record" ] &&
   chroot --userspec=hanako:hanako --groups=hanako,office "$croot" sh -c "printf 'otherpc\t1\t社長（管理者）\n' >'/$her_record'" &&
   record_of /srv/office/.merovin-commits/otherpc-1-1 "$taro_db" /tmp/hanako-1024.journal &&
   record_of /srv/office/.merovin-commits/otherpc-1-2 /home/taro/.profile /tmp/hanako-512.journal &&
   chroot --userspec=hanako:hanako --groups=hanako,office "$croot" sh -c \
     "mkfifo /srv/office/.merovin-lock /srv/office/0001/.merovin-lock /srv/office/0001/.merovin-open-otherpc-2 &&
      printf 'otherpc\t3\t社長（管理者）\n' >/srv/office/0001/.merovin-open-otherpc-3"; then
  pass "hanako, holding file 1 open, planted her records and pipes in the shared folder"
else
  fail "hanako could not plant her records and pipes (her record: ${her_record:-none})"
fi
taro_files() { sha256sum "$croot$taro_db" "$croot/home/taro/.profile"; }
taro_before=$(taro_files)
start_as taro planted-question MEROVIN_START_PROBE_OPEN=1
said=$(grep '^message ' "$report" 2>/dev/null)
question="1行目のファイルは、他のプログラムで開かれています。 利用者 hanako（記録の上では利用者 社長（管理者）、コンピュータ名 otherpc、プロセス番号 1）"
if [ "$status" -eq 0 ] && grep -q '^stayed ' "$report" && grep -q -F "$question" <<<"$said"; then
  pass "planted-question: the open-file question named hanako, and her record's words as its claim"
else
  fail "planted-question: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null; tail -5 "$work/root-planted-question.log"
fi
told=$(grep '^message データフォルダや設定のフォルダに、このプログラムのファイルとして使えないもの' <<<"$said")
missing_told=()
for planted in /srv/office/.merovin-commits/otherpc-1-1 /srv/office/.merovin-commits/otherpc-1-2 /srv/office/0001/.merovin-open-otherpc-2 \
               /srv/office/0001/.merovin-open-otherpc-3; do
  grep -q -F "$planted" <<<"$told" || missing_told+=("$planted")
done
[ ${#missing_told[@]} -eq 0 ] && pass "planted-question: taro was told of hanako's records and pipe, by name" ||
  fail "planted-question: taro was not told of ${missing_told[*]}; the probe saw: $said"
[ "$(taro_files)" = "$taro_before" ] && pass "nothing of hanako's records was played into taro's private database or his .profile" ||
  fail "hanako's records changed taro's files: $(diff <(echo "$taro_before") <(taro_files))"
[ -f "$croot/srv/office/.merovin-commits/otherpc-1-1/list" ] && [ -f "$croot/srv/office/.merovin-commits/otherpc-1-2/list" ] &&
  pass "hanako's records were left where she put them" || fail "hanako's records were removed"
touch "$croot/tmp/hanako-holds"
wait "$holder"
# hanako's program has let go: taro opens file 1 with the pipes still there, and saves into the folder.
start_as taro planted-pipes MEROVIN_START_PROBE_OPEN=1
if [ "$status" -eq 0 ] && grep -q -x -F "opened メインメニュー [/srv/office/0001]" "$report" &&
   grep -q -F '/srv/office/.merovin-lock（名前付きパイプです）' "$work/root-planted-pipes.log"; then
  pass "planted-pipes: file 1 opened and the folder saved into past hanako's pipes, which were named"
else
  fail "planted-pipes: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null; tail -5 "$work/root-planted-pipes.log"
fi
[ "$(taro_files)" = "$taro_before" ] || fail "taro's files changed when he opened file 1"
# What taro was told was left is there: hanako's pipes as the locks and her forged open record.
[ -p "$croot/srv/office/.merovin-lock" ] && [ -p "$croot/srv/office/0001/.merovin-lock" ] &&
  [ -f "$croot/srv/office/0001/.merovin-open-otherpc-3" ] && pass "hanako's pipes and her forged open record are where she put them" ||
  fail "hanako's pipes or forged record went: $(ls -la "$croot/srv/office" "$croot/srv/office/0001" | grep merovin)"
# hanako puts a link of hers under a database's name in file 1's folder, to a plain database in
# taro's private folder (which the opening protects, and so would copy into the shared folder), and a
# named pipe under the folder's SouzoFile.ini. taro's opening of file 1 goes past both, writes
# nothing through the link and nothing in its place, waits for nothing, and names each.
taro_plain=$(folder_of taro)/plain.MDB
sqlite3 "$croot$taro_plain" "CREATE TABLE 主テーブル (番号 TEXT); INSERT INTO 主テーブル VALUES ('taro');" &&
  chroot "$croot" chown taro:taro "$taro_plain" && chmod 600 "$croot$taro_plain" &&
  chroot --userspec=hanako:hanako --groups=hanako,office "$croot" sh -c \
    "ln -s '$taro_plain' /srv/office/0001/SO_09.MDB && rm -f /srv/office/0001/SouzoFile.ini && mkfifo /srv/office/0001/SouzoFile.ini" ||
  fatal "hanako planting her link and pipe among file 1's files"
plain_before=$(sha256sum <"$croot$taro_plain")
start_as taro planted-data MEROVIN_START_PROBE_OPEN=1
said=$(grep '^message ' "$report" 2>/dev/null)
if [ "$status" -eq 0 ] && grep -q -x -F "opened メインメニュー [/srv/office/0001]" "$report" &&
   grep -q -F '/srv/office/0001/SO_09.MDB（他の利用者（hanako）が置いたリンクです）' <<<"$said" &&
   grep -q -F '/srv/office/0001/SouzoFile.ini（名前付きパイプです）' <<<"$said"; then
  pass "planted-data: file 1 opened past hanako's link and pipe among its files, and taro was told of each"
else
  fail "planted-data: the start ended with $status; the probe saw:"; cat "$report" 2>/dev/null; tail -5 "$work/root-planted-data.log"
fi
[ -L "$croot/srv/office/0001/SO_09.MDB" ] && [ -p "$croot/srv/office/0001/SouzoFile.ini" ] &&
  [ "$(sha256sum <"$croot$taro_plain")" = "$plain_before" ] &&
  pass "nothing was written through hanako's link or in its place, and taro's plain database is as it was" ||
  fail "hanako's link or pipe was replaced, or taro's plain database changed: $(ls -l "$croot/srv/office/0001")"
rm -f "$croot/srv/office/0001/SO_09.MDB" "$croot/srv/office/0001/SouzoFile.ini" "$croot$taro_plain"
rm -rf "$croot/srv/office/.merovin-commits" "$croot/srv/office/.merovin-lock" "$croot/srv/office/0001/.merovin-lock" \
  "$croot/srv/office/0001/.merovin-open-otherpc-2" "$croot/srv/office/0001/.merovin-open-otherpc-3" "$croot"/tmp/hanako-*
for user in taro hanako; do rm -f "$croot$(folder_of "$user")/SETFOLDER.Ini"; done

# ---------------------------------------------------------------- saves of several files, and flipped names
# hanako's batch of saves over two files of the office's folder (reached through a link of her own,
# and over two folders), her program killed as its second file's commit begins: taro's saves into
# either file are refused meanwhile, naming her; the record is hers alone to write (taro rewrites
# none of it, and a lock he takes on it does not make it look alive); her next open puts both files
# back whole, after which both save. Then hanako flips names over a database and over a settings
# file of the folder while taro opens, reads and writes them: nothing of his is read or written
# through her links, and nothing crashes. Each under the umasks 000, 022 and 077.
office_probe=/usr/local/bin/merovin_office_probe
install -m 0755 "$probe/office/merovin_office_probe" "$croot$office_probe" || fatal "the office probe"
as_user() {  # <user> <umask> <command...>: as the user, of the office's group, under that umask
  local user=$1 mask=$2
  shift 2
  timeout 300 chroot --userspec="$user:$user" --groups="$(groups_of "$user")" "$croot" \
    env -i PATH=/usr/local/bin:/usr/bin:/bin HOME="/home/$user" sh -c "umask $mask; exec \"\$@\"" sh "$@"
}
flipping() {  # <user> <umask> <loop body>: the body run over and over as the user until flips_done
  local user=$1 mask=$2 body=$3
  rm -f "$croot/tmp/flips-done"
  as_user "$user" "$mask" sh -c "while [ ! -e /tmp/flips-done ]; do $body; done" >/dev/null 2>&1 &
  flipper=$!
}
flips_done() { touch "$croot/tmp/flips-done" && wait "$flipper"; }
for mask in 000 022 077; do
  one=/srv/batch-$mask two=/srv/batch-$mask-second her=/home/hanako/office-$mask
  chroot "$croot" install -d -g office -m 2770 "$one" "$two" &&
    chroot --userspec=hanako:hanako "$croot" ln -s "$one" "$her" || fatal "umask $mask: the folders of the batch"
  for f in "$one/A.MDB" "$one/B.MDB" "$two/B.MDB"; do
    as_user hanako "$mask" "$office_probe" make "$f" >/dev/null || fatal "umask $mask: making $f"
  done
  # One folder, which hanako reaches through her own link, taro by its path.
  said=$(as_user hanako "$mask" "$office_probe" batch-killed "$her/A.MDB" "$her/B.MDB")
  [ "$said" = killed ] || fail "umask $mask: hanako's batch was not killed between its commits ($said)"
  refused=0
  for f in A B; do
    as_user taro "$mask" "$office_probe" save "$one/$f.MDB" | grep -q '^refused .*利用者 hanako のプログラム' && refused=$((refused + 1))
  done
  [ "$refused" -eq 2 ] && pass "umask $mask: taro's saves into both files of hanako's killed batch (her link, his path) were refused, naming her" ||
    fail "umask $mask: $((2 - refused)) of taro's saves went over hanako's killed batch"
  record=$(cd "$croot" && ls -d "${one#/}"/.merovin-commits/* 2>/dev/null | head -1)
  modes=$(cd "$croot" && stat -c '%a' "$record" "$record/list" "$record/lock" 2>/dev/null | tr '\n' ' ')
  [ "$modes" = "2750 640 640 " ] && pass "umask $mask: her record is hers to write, the group's to read (folder, list, lock: $modes)" ||
    fail "umask $mask: her record's folder, list and lock have the modes $modes"
  # (A journal as writable as its file is that file's own: the one whose commit never finished.)
  if as_user taro "$mask" sh -c "for f in /$record/list /$record/lock /$record/0.journal /$record/1.journal; do
       [ -f \"\$f\" ] || continue
       [ \"\$(stat -c %a \"\$f\")\" = \"\$(stat -c %a $one/A.MDB)\" ] && continue
       if (: >>\"\$f\") 2>/dev/null; then exit 1; fi
     done"; then
    pass "umask $mask: taro can write none of her record but a journal as his own to write as its file"
  else
    fail "umask $mask: taro could write into her record"
  fi
  as_user taro "$mask" flock -s -o "/$record/lock" sleep 60 >/dev/null 2>&1 &
  holder=$!
  sleep 1
  a=$(as_user hanako "$mask" "$office_probe" rows "$her/A.MDB") b=$(as_user hanako "$mask" "$office_probe" rows "$her/B.MDB")
  kill "$holder" 2>/dev/null
  wait "$holder" 2>/dev/null
  [ "$a $b" = "0 0" ] && [ ! -e "$croot$one/.merovin-commits" ] &&
    pass "umask $mask: her next open put both files back, taro holding a lock on her record" ||
    fail "umask $mask: after her next open the files hold $a and $b of her batch's rows; left: $(ls -A "$croot$one/.merovin-commits" 2>/dev/null)"
  saved=$(for f in A B; do as_user taro "$mask" "$office_probe" save "$one/$f.MDB"; as_user taro "$mask" "$office_probe" whole "$one/$f.MDB"; done | tr '\n' ' ')
  [ "$saved" = "saved whole saved whole " ] && pass "umask $mask: then taro's saves landed in both files, whole" ||
    fail "umask $mask: after her batch was put back: $saved"
  # Two folders: her next open of the second folder's file puts both back.
  said=$(as_user hanako "$mask" "$office_probe" batch-killed "$one/A.MDB" "$two/B.MDB")
  [ "$said" = killed ] || fail "umask $mask: hanako's batch over two folders was not killed between its commits ($said)"
  refused=0
  for f in "$one/A.MDB" "$two/B.MDB"; do
    as_user taro "$mask" "$office_probe" save "$f" | grep -q '^refused ' && refused=$((refused + 1))
  done
  b=$(as_user hanako "$mask" "$office_probe" rows "$two/B.MDB") a=$(as_user taro "$mask" "$office_probe" rows "$one/A.MDB")
  saved=$(as_user hanako "$mask" "$office_probe" save "$one/A.MDB")
  [ "$refused" -eq 2 ] && [ "$a $b" = "0 0" ] && [ "$saved" = saved ] && [ ! -e "$croot$one/.merovin-commits" ] && [ ! -e "$croot$two/.merovin-commits" ] &&
    pass "umask $mask: a batch over two folders held both against taro and was put back whole by her next open in the second" ||
    fail "umask $mask: over two folders: $refused of taro's saves refused, rows left $a and $b, her save: $saved"
  # hanako flips her link to a private database of taro's over a database of the folder.
  as_user taro "$mask" "$office_probe" make "$one/C.MDB" >/dev/null && as_user taro 077 "$office_probe" make "/home/taro/private-$mask.MDB" taro >/dev/null &&
    ln "$croot$one/C.MDB" "$croot$one/.keep-C" || fatal "umask $mask: the databases of the flips"
  flipping hanako "$mask" "ln -sfn /home/taro/private-$mask.MDB $one/.l && mv -T $one/.l $one/C.MDB; ln -f $one/.keep-C $one/.b && mv -T $one/.b $one/C.MDB"
  said=$(as_user taro "$mask" "$office_probe" open-loop "$one/C.MDB" 300)
  status=$?
  flips_done
  case $said in
  "office "*" refused "*" other 0") [ "$status" -eq 0 ] && pass "umask $mask: her link flipped over a database: $said, his private one never read, nothing crashed" ||
    fail "umask $mask: her link flipped over a database: the opens ended with $status" ;;
  *) fail "umask $mask: her link flipped over a database: $said (status $status)" ;;
  esac
  # ... and over a settings file of the folder, to his private settings (0600).
  printf '[Web]\r\nPassword=taro-no-himitsu\r\n' >"$croot/home/taro/secret-$mask.ini" && chroot "$croot" chown taro:taro "/home/taro/secret-$mask.ini" &&
    chmod 600 "$croot/home/taro/secret-$mask.ini" || fatal "umask $mask: taro's private settings"
  secret_before=$(sha256sum <"$croot/home/taro/secret-$mask.ini")
  flipping hanako "$mask" "ln -s /home/taro/secret-$mask.ini $one/Kelmar.ini; rm -f $one/Kelmar.ini;
    ln -sfn /home/taro/secret-$mask.ini $one/.l && mv -T $one/.l $one/Kelmar.ini; printf '[Web]\r\n' >$one/.f && chmod g+r $one/.f && mv -T $one/.f $one/Kelmar.ini"
  said=$(as_user taro "$mask" "$office_probe" read-loop "$one/Kelmar.ini" 20000 taro-no-himitsu)
  flips_done
  case $said in
  "seen 0 of 0") fail "umask $mask: the folder's settings file was never read while her link came and went" ;;
  "seen 0 of "*) pass "umask $mask: the folder's settings file read while her link and a file of hers came and went: none of ${said##* of } reads held his private line" ;;
  *) fail "umask $mask: reads of the folder's settings file through her link: $said" ;;
  esac
  rm -f "$croot/tmp/leaked-$mask"
  flipping hanako "$mask" "ln -s /home/taro/secret-$mask.ini $one/Kelmar.ini 2>/dev/null || ! grep -q -s taro-no-himitsu $one/Kelmar.ini || touch /tmp/leaked-$mask; rm -f $one/Kelmar.ini"
  said=$(as_user taro "$mask" "$office_probe" write-loop "$one/Kelmar.ini" 2000)
  flips_done
  [ ! -e "$croot/tmp/leaked-$mask" ] && [ "$(sha256sum <"$croot/home/taro/secret-$mask.ini")" = "$secret_before" ] &&
    pass "umask $mask: a key written into the folder's settings file while her link came and went ($said): nothing of his private file read or written" ||
    fail "umask $mask: writing the folder's settings file while her link came and went: $(ls "$croot/tmp/leaked-$mask" 2>/dev/null) $(cat "$croot/home/taro/secret-$mask.ini")"
  rm -rf "$croot$one" "$croot$two" "$croot$her" "$croot/home/taro/private-$mask.MDB" "$croot/home/taro/secret-$mask.ini"
done

# ---------------------------------------------------------------- upgrade and removal
# taro's work: a valuation file and his settings.
mkdir -p "$croot$folder/SOUZO/0001"
sqlite3 "$croot$folder/SOUZO/0001/SO_02.MDB" "CREATE TABLE 主テーブル (標準地番号 TEXT); INSERT INTO 主テーブル VALUES ('001');" &&
  printf '[KenCode]\r\n=13\r\n' >>"$croot$folder/Kelmar.ini" && chroot "$croot" chown -R taro:taro "$folder" ||
  fatal "writing taro's valuation file"
kept() { (cd "$croot$folder" && find . -path ./.launcher -prune -o ! -type l -type f -print0 | sort -z | xargs -0 sha256sum |
          grep -v -e ' ./Map/' -e ' ./Template/' -e 'QvSystem.ini$' -e '\.ldb$'); }
# The next package from the office's own repository: apt upgrade offers and installs it.
mkdir -p "$croot/srv/repository" && cp "$next" "$croot/srv/repository/" &&
  (cd "$croot/srv/repository" && dpkg-scanpackages --multiversion . >Packages 2>/dev/null) &&
  echo 'deb [trusted=yes] file:/srv/repository ./' >"$croot/etc/apt/sources.list.d/office.list" || fatal "the office's repository"
if apt_ update && apt_ upgrade -y --no-install-recommends &&
   [ "$(chroot "$croot" dpkg-query -W -f='${Version}' merovin)" = "$next_package_version" ]; then
  pass "apt upgrade from the office's repository installs $next_package_version over $package_version"
else
  tail -20 "$work/apt.log"; fatal "apt-get upgrade to $next_package_version (installed: $(chroot "$croot" dpkg-query -W -f='${Version}' merovin))"
fi
start_as taro upgraded
expect_list taro upgraded "$next_version"
[ "$(sqlite3 "$croot$folder/SOUZO/0001/SO_02.MDB" 'SELECT 標準地番号 FROM 主テーブル')" = 001 ] &&
  grep -q '^=13' "$croot$folder/Kelmar.ini" && pass "the upgrade kept taro's valuation file and settings" ||
  fail "the upgrade changed taro's valuation file or settings"
kept >"$work/root-kept-upgraded.txt"
if apt_ remove -y merovin && [ ! -e "$croot/opt/merovin/merovin" ] && [ ! -e "$croot/usr/bin/merovin" ] && [ -d "$croot/opt" ] &&
   kept | cmp -s - "$work/root-kept-upgraded.txt"; then
  pass "apt remove merovin removes the program and nothing of taro's, nor the root's /opt"
else
  fail "the removal: $(kept | diff - "$work/root-kept-upgraded.txt" | head -5)"
fi
