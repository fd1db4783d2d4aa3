#!/bin/sh
# merovin: starts Merovin in a program folder of the user's own.
#
# The program keeps its settings and its data in its program folder (Kelmar.ini, SETFOLDER.Ini,
# KelmarKey.dat, the data folders SOUZO, MST, BUN, CODE and MST_KAN), but the installed folder is
# read-only and shared by every user of the machine. So each user gets a folder of their own
# (${XDG_DATA_HOME:-~/.local/share}/Merovin), made on the first start and brought up to date at
# every start after an upgrade, and the installed program runs with it as its program folder
# (--program-folder): nothing executable is ever copied into a home.
#  - the installed files the program only reads (page templates, base data, mapping files) are
#    links there, so an upgrade reaches them at once; links whose file an upgrade dropped go;
#  - whatever the program writes is the user's own and is never touched here, and a file the user
#    put in place of a link stays theirs;
#  - the map pages are copies, renewed whenever the installed ones (or the map library they link
#    to) change: a page may read only real files inside its own folder;
#  - the CSV templates are the user's to change: copied once, and replaced by a newer installed
#    version only while they are as they came (the record of what was copied is written whole).
# The folder is used only while it is the user's own: owned by them, writable by nobody else, in
# folders that nobody else may change (each folder above it the user's or the system's, and
# writable by others only where the sticky bit keeps their names their owners', as in /tmp), and
# with no link where this script writes (a link there would send its writes elsewhere); otherwise
# nothing is started and the script says why. What it writes goes through names it made itself
# (mktemp, ln and mkdir fail on a name that is there, a link included) and is renamed into place.
# Every such message goes to standard error and, for a start without a terminal (the desktop's
# menu), into a window that the program shows. The program runs with the session's locale made
# Japanese (LANG, LC_*).
# With arguments the program runs as they say and no folder is made here: --help and --version
# answer at once, --program-folder names the folder to run in.
# The installed folder is found from this script's own place (usr/bin/../../opt/merovin), so an
# unpacked package runs from wherever it was unpacked.
set -eu

self=$(readlink -f -- "$0")
root=$(dirname -- "$(dirname -- "$(dirname -- "$self")")")
installed=$root/opt/merovin
[ "$root" != / ] || installed=/opt/merovin
program=$installed/merovin

die() {
    printf 'merovin: %s\n' "$*" >&2
    if [ ! -t 2 ] && [ -x "$program" ] &&
        { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; }; then
        "$program" --message "$*" >/dev/null 2>&1 || :
    fi
    exit 1
}

[ -x "$program" ] || die "プログラムが見つかりません: $program"
[ $# -eq 0 ] || exec "$program" "$@"

case ${XDG_DATA_HOME:-} in
/*) data_home=$XDG_DATA_HOME ;;
*)
    [ -n "${HOME:-}" ] || die "HOME が設定されていないため、プログラムフォルダを決められません。"
    # A relative home would put the folder wherever the program happened to be started.
    case $HOME in
    /*) ;;
    *) die "HOME ($HOME) が / で始まる完全なパスではないため、プログラムフォルダを決められません。" ;;
    esac
    data_home=$HOME/.local/share
    ;;
esac
folder=$data_home/Merovin
state=$folder/.launcher
uid=$(id -u)

refuse() {
    die "プログラムフォルダ $folder を使えません: $1。確かめて直してから、もう一度起動してください。"
}

# A folder of the user's own: a folder (the folder itself may be a link to one), owned by them and
# writable by nobody else.
own_folder() {
    [ -d "$1" ] || refuse "$1 がフォルダではありません"
    others=$(find -H "$1" -maxdepth 0 \( ! -user "$uid" -o -perm /022 \) -print 2>/dev/null) ||
        refuse "$1 の所有者と書き込み権限を確かめられません"
    [ -z "$others" ] ||
        refuse "$1 が他の利用者のもの、または他の利用者も書き込めます (chmod 700 で本人だけのフォルダにできます)"
}

# Every folder above $1 up to the root: the user's or the system's, and writable by nobody else
# unless its sticky bit lets only the owner of a name remove or rename it (as ssh asks of the
# folders above its keys). Otherwise another user could put a folder of theirs in its place while
# the program starts.
safe_parents() {
    dir=$1
    while [ "$dir" != / ]; do
        dir=$(dirname -- "$dir")
        info=$(stat -L -c '%u %a' -- "$dir" 2>/dev/null) ||
            refuse "上のフォルダ $dir の所有者と書き込み権限を確かめられません"
        owner=${info% *} mode=0${info#* }
        if [ "$owner" != "$uid" ] && [ "$owner" != 0 ]; then
            refuse "上のフォルダ $dir が他の利用者のものです"
        fi
        if [ $((mode & 022)) -ne 0 ] && [ $((mode & 01000)) -eq 0 ]; then
            refuse "上のフォルダ $dir に他の利用者も書き込めます (chmod go-w $dir で直せます)"
        fi
    done
}

# Why a folder cannot be made, in words of what to do.
cannot_make() {
    case $1 in
    *'Read-only file system'*) why="書き込みできないファイルシステムです" ;;
    *'Permission denied'* | *'Operation not permitted'*) why="書き込みの権限がありません" ;;
    *'No space left'* | *'Disk quota'*) why="ディスクの空きがありません" ;;
    *'Not a directory'* | *'File exists'*) why="途中にフォルダではないものがあります" ;;
    *) why=${1##*: } ;;
    esac
    die "プログラムフォルダを作成できません: $folder ($why)。ホームフォルダ $data_home の空きと書き込みの権限を確かめてください。"
}

# The folder holds the office's valuation data: private to the user, as the data folder should be.
if [ -e "$folder" ] || [ -L "$folder" ]; then own_folder "$folder"; fi
if [ ! -d "$state" ] && [ ! -L "$state" ]; then
    made=$( (umask 077 && LC_ALL=C mkdir -p -- "$state") 2>&1) || cannot_make "$made"
fi
[ ! -L "$state" ] || refuse "$state がリンクです"
own_folder "$folder"
own_folder "$state"
safe_parents "$folder"
real=$(readlink -f -- "$folder") || refuse "$folder の場所を確かめられません"
[ "$real" = "$folder" ] || safe_parents "$real"

# Where this script writes: the folders of the installed tree, the map pages' and the templates'
# among them, and its own files. A link there, or anything else in place of its files, is refused.
dirs=$(find "$installed" -mindepth 1 -type d -printf '%P\n')
planted=$(printf '%s\n' "$dirs" | while IFS= read -r name; do
    if [ -n "$name" ] && [ -L "$folder/$name" ]; then printf '%s\n' "$folder/$name" && break; fi
done)
[ -z "$planted" ] || refuse "$planted がリンクです"
for name in lock copies copies.new copy.new; do
    path=$state/$name
    [ ! -L "$path" ] || refuse "$path がリンクです"
    [ ! -e "$path" ] || [ -f "$path" ] || refuse "$path が普通のファイルではありません"
done

# Two starts at once bring the folder up to date one after the other. The lock file is made under
# a name of its own and linked into place (ln fails on any name that is there), and only read.
if [ ! -e "$state/lock" ]; then
    made=$(mktemp -- "$state/lock.XXXXXX" 2>/dev/null) || die "プログラムフォルダに書き込めません: $folder"
    ln -- "$made" "$state/lock" 2>/dev/null || [ -f "$state/lock" ] || { rm -f -- "$made"; die "プログラムフォルダに書き込めません: $folder"; }
    rm -f -- "$made"
fi
{ command exec 9<"$state/lock"; } 2>/dev/null || die "プログラムフォルダに書き込めません: $folder"
if command -v flock >/dev/null 2>&1; then flock 9; fi

# What fails here fails for want of room or of the right to write: said in one message, without
# the tools' own lines before it.
fail() { die "プログラムフォルダを更新できません ($1): $folder。ディスクの空きと書き込みの権限を確かめてください。"; }

# Earlier packages copied the executable here; it is not run any more.
[ ! -f "$folder/merovin" ] || [ -L "$folder/merovin" ] || rm -f -- "$folder/merovin" 2>/dev/null || fail merovin
rm -f -- "$state/merovin.new" 2>/dev/null || fail merovin

# Links whose installed file is gone (an upgrade dropped it).
find "$folder" -xdev -type l -lname "$installed/*" -xtype l -delete 2>/dev/null || true

# Every other installed file appears as a link, in folders of the user's own, unless something of
# the user's (or a link made before) already stands under its name.
find "$installed" -mindepth 1 \( -path "$installed/merovin" -o -path "$installed/Map" -o -path "$installed/Template" \) \
    -prune -o -type d -printf 'd %P\n' -o -printf 'f %P\n' |
    while IFS= read -r line; do
        name=${line#? }
        target=$folder/$name
        case $line in
        d*) { [ -d "$target" ] && [ ! -L "$target" ]; } || mkdir -- "$target" || exit 1 ;;
        *) [ -e "$target" ] || [ -L "$target" ] || ln -s -- "$installed/$name" "$target" || exit 1 ;;
        esac
    done 2>/dev/null || fail links
# The folders written into are the user's own as well (one made while the folder stood open to
# others would be someone else's).
others=$(printf '%s\n' "$dirs" | while IFS= read -r name; do
    if [ -n "$name" ] && [ -d "$folder/$name" ]; then
        find "$folder/$name" -maxdepth 0 \( ! -user "$uid" -o -perm /022 \) -print
    fi
done)
[ -z "$others" ] || refuse "$(printf '%s' "$others" | head -n 1) が他の利用者のもの、または他の利用者も書き込めます"

# The map pages: copies, renewed when anything installed differs; what else lies in the user's
# folder stays.
if [ -d "$installed/Map" ]; then
    if diff -rq -- "$installed/Map" "$folder/Map" 2>&1 | grep -q -v -F "Only in $folder/Map"; then
        cp -RL --remove-destination -- "$installed/Map" "$folder/" 2>/dev/null || fail Map
    fi
fi

# The CSV templates: the user's own copies. A copy still as it came (its checksum is the one noted
# when it was made, or the installed file's own) follows the installed file; one the user changed
# is kept. The record is written whole beside the old one and takes its place only when complete,
# and a copy takes its name only once it is whole; both are written under names made here.
noted=$state/copies
# Copies the installed file $1 to the user's $2, through a file made for it.
copy_in() {
    made=$(mktemp -- "$state/copy.XXXXXX") && cp -- "$installed/$1" "$made" && chmod 644 -- "$made" &&
        mv -f -- "$made" "$folder/$1" || { rm -f -- "$made"; return 1; }
}
if [ -d "$installed/Template" ]; then
    find "$installed/Template" -type d -printf '%P\n' | while IFS= read -r sub; do
        { [ -d "$folder/Template/$sub" ] && [ ! -L "$folder/Template/$sub" ]; } || mkdir -- "$folder/Template/$sub" || exit 1
    done 2>/dev/null || fail Template
    # What a start that was killed left (and the fixed names of earlier launchers).
    rm -f -- "$noted.new" "$state/copy.new" "$state"/copy.?????? "$state"/copies.?????? "$state"/lock.?????? 2>/dev/null ||
        fail Template
    record=$(mktemp -- "$state/copies.XXXXXX" 2>/dev/null) || fail Template
    find "$installed/Template" ! -type d -printf '%P\n' | {
        while IFS= read -r name; do
            rel=Template/$name
            shipped=$(sha256sum <"$installed/$rel") && shipped=${shipped%% *} || exit 1
            if [ -e "$folder/$rel" ] || [ -L "$folder/$rel" ]; then
                current=$(sha256sum <"$folder/$rel" 2>/dev/null) && current=${current%% *} || current=
                if [ "$current" != "$shipped" ]; then
                    before=
                    if [ -f "$noted" ]; then
                        while IFS= read -r entry; do
                            [ "${entry#* }" != "$rel" ] || before=${entry%% *}
                        done <"$noted"
                    fi
                    # Not a copy made here, or changed by the user: theirs from now on.
                    [ -n "$before" ] && [ "$current" = "$before" ] || continue
                    copy_in "$rel" || exit 1
                fi
            else
                copy_in "$rel" || exit 1
            fi
            printf '%s %s\n' "$shipped" "$rel" || exit 1
        done >"$record"
    } 2>/dev/null && mv -f -- "$record" "$noted" 2>/dev/null ||
        { rm -f -- "$record" "$state"/copy.?????? 2>/dev/null; fail Template; }
fi

exec 9>&-
# The program speaks Japanese whatever the session's language, and so do the toolkit's own windows
# (the file dialog's texts, dates and sizes): the toolkit reads these settings while its libraries
# load, before the program could set them. No Japanese locale needs to be installed for this.
case ${LC_ALL:-} in
'' | ja*) ;;
*) export LC_ALL=ja_JP.UTF-8 ;;
esac
if [ -z "${LC_ALL:-}" ]; then
    case ${LANG:-} in ja*) ;; *) export LANG=ja_JP.UTF-8 ;; esac
    for name in LC_NUMERIC LC_TIME LC_MONETARY LC_MESSAGES LC_MEASUREMENT LC_COLLATE; do
        value=
        eval "value=\${$name:-}"
        case $value in '' | ja*) ;; *) export "$name=ja_JP.UTF-8" ;; esac
    done
fi
exec "$program" --program-folder "$folder"
