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
# writable by others only where the sticky bit keeps their names their owners', as in /tmp), on a
# path whose links are all the user's or the system's, and with no link where this script writes
# (a link there would send its writes elsewhere) nor any link of another user's in it; otherwise
# nothing is started, nothing is written, and the script says why. The path is resolved once, as
# it is checked, and the folder is used and handed to the program by that path alone: a link
# changed after the checks leads nowhere. The user's program folder is never shared, whatever its
# bits: the program makes nothing in it for its group either. What this script writes goes
# through names it made itself (mktemp, ln and mkdir fail on a name that is there, a link
# included) and is renamed into place. Without a display nothing is made: that is said first.
# Every such message goes to standard error and, for a start without a terminal (the desktop's
# menu), into a window that the program shows. The program runs with the session's locale made
# Japanese (LANG, LC_*).
# With arguments the program runs as they say and no folder is made here: --help and --version
# answer at once, --program-folder names the folder to run in.
# The installed folder is found from this script's own place (usr/bin/../../opt/merovin), so an
# unpacked package runs from wherever it was unpacked.
set -eu
# Nothing made here or by the program is writable by others, whatever the session's umask: a
# folder others may write is refused at the next start (the program gives an office's shared data
# folder its group's share itself).
umask "$(printf '%04o' $(($(umask) | 022)))"

self=$(readlink -f -- "$0")
root=$(dirname -- "$(dirname -- "$(dirname -- "$self")")")
installed=$root/opt/merovin
[ "$root" != / ] || installed=/opt/merovin
program=$installed/merovin

die() {
    unmake_first
    printf 'merovin: %s\n' "$*" >&2
    if [ ! -t 2 ] && [ -x "$program" ] &&
        { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${QT_QPA_PLATFORM:-}" ]; }; then
        "$program" --message "$*" >/dev/null 2>&1 || :
    fi
    exit 1
}

# A first start builds the folder beside it under a work name and renames it into place once
# whole: what it made (the work folder and the folders above it it had to make) goes when it fails.
work= made_levels=
unmake_first() {
    [ -z "$work" ] || rm -rf -- "$work" 2>/dev/null || :
    [ -z "$made_levels" ] || printf '%s\n' "$made_levels" | while IFS= read -r level; do rmdir -- "$level" 2>/dev/null || :; done
    work= made_levels=
}

[ -x "$program" ] || die "プログラムが見つかりません: $program"
[ $# -eq 0 ] || exec "$program" "$@"
# Without a display the program could not show a window: said before anything is made, in its words.
case ${QT_QPA_PLATFORM:-} in
'' | xcb* | wayland*)
    [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ] ||
        die "画面に接続できません（DISPLAY も WAYLAND_DISPLAY も設定されていません）。Merovin はデスクトップの画面で起動してください。"
    ;;
esac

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
uid=$(id -u)

# Every reason a start is refused is said at once: each check that can go on after a refusal notes
# it (note) and the start ends with all of them before anything is written (refuse_noted); one that
# cannot go on (refuse) ends it there with what was noted before.
refusals=
note() {
    case "
$refusals
" in *"
$1
"*) return ;; esac
    refusals=${refusals:+$refusals
}$1
}
refuse_noted() {
    [ -n "$refusals" ] || return 0
    die "プログラムフォルダ $folder を使えません: $(printf '%s\n' "$refusals" | sed 's/$/。/' | tr -d '\n')確かめて直してから、もう一度起動してください。"
}
refuse() {
    note "$1"
    refuse_noted
}

# A folder of the user's own: a folder, owned by them and writable by nobody else.
own_folder() {
    [ -d "$1" ] || refuse "$1 がフォルダではありません"
    others=$(find "$1" -maxdepth 0 \( ! -user "$uid" -o -perm /022 \) -print 2>/dev/null) ||
        refuse "$1 の所有者と書き込み権限を確かめられません"
    [ -z "$others" ] ||
        note "$1 が他の利用者のもの、または他の利用者も書き込めます"
}

# A path as the shell reads it back, whatever it holds (spaces, quotes): in single quotes.
quoted() {
    printf "'%s'" "$(printf '%s' "$1" | sed "s/'/'\\\\''/g")"
}

# A folder the path goes through: the user's or the system's, and writable by nobody else unless
# its sticky bit lets only the owner of a name remove or rename it (as ssh asks of the folders
# above its keys). Otherwise another user could put a folder of theirs in its place while the
# program starts. The way to mend it is told only where it is the user's to mend and would not
# close a folder an office shares (one whose entries take its group, or that a group other than
# the user's own may write); it names, in one command, every such folder of the user's on the way
# down (what a session under umask 000 made open, ~/.local and ~/.local/share alike).
mended=
above() {
    info=$(stat -c '%u %a' -- "$1" 2>/dev/null) || refuse "上のフォルダ $1 の所有者と書き込み権限を確かめられません"
    owner=${info% *} mode=0${info#* }
    if [ "$owner" != "$uid" ] && [ "$owner" != 0 ]; then
        note "上のフォルダ $1 が他の利用者（$(owner_name "$owner")）のものです"
    fi
    if [ $((mode & 022)) -ne 0 ] && [ $((mode & 01000)) -eq 0 ]; then
        # Named already by the command that mends a folder above it.
        case "
$mended
" in *"
$1
"*) return 0 ;; esac
        if open_own "$1"; then
            mend=$(quoted "$1") down=$1 more=$name${rest:+/$rest} mended=${mended:+$mended
}$1
            while [ -n "$more" ]; do
                step=${more%%/*}
                case $more in */*) more=${more#*/} ;; *) more= ;; esac
                case $step in '' | . | ..) break ;; esac
                down=${down%/}/$step
                { [ -d "$down" ] && [ ! -L "$down" ] && open_own "$down"; } || break
                mend="$mend $(quoted "$down")" mended="$mended
$down"
            done
            note "上のフォルダ $1 に他の利用者も書き込めます (chmod go-w $mend で直せます)"
        elif [ $((mode & 02020)) -ne 0 ]; then
            note "上のフォルダ $1 に他の利用者も書き込めます (共有のフォルダの中にはプログラムフォルダを置けません。XDG_DATA_HOME を確かめてください)"
        else
            note "上のフォルダ $1 に他の利用者も書き込めます"
        fi
    fi
}

# A user's name by their number (the number where the system knows no name).
owner_name() {
    name_of=$(getent passwd "$1" 2>/dev/null) && printf '%s' "${name_of%%:*}" || printf '%s' "$1"
}

# A folder of the user's that others may write, and that no group shares: without the sticky and
# set-group-id bits, and with no group write but for the user's own group (their primary group,
# named as they are: a group of theirs alone, as Debian gives each user).
open_own() {
    open_info=$(stat -c '%u %g %a' -- "$1" 2>/dev/null) || return 1
    set -- ${open_info}
    [ "$1" = "$uid" ] || return 1
    open_mode=0$3
    [ $((open_mode & 022)) -ne 0 ] && [ $((open_mode & 03000)) -eq 0 ] || return 1
    [ $((open_mode & 020)) -eq 0 ] ||
        { [ "$2" = "$(id -g)" ] && [ "$(id -gn 2>/dev/null)" = "$(id -un 2>/dev/null)" ]; }
}

# The folder's path resolved a name at a time, each checked on the way: every folder a name is
# looked up in (above), and every link the user's or the system's (another user's could point
# elsewhere at any moment, after any check). Sets real to the path without a link, through which
# alone the folder is used from here on, its part that does not exist yet as given; missing holds
# that part.
resolve() {
    rest=$1 real='' missing='' hops=0
    while [ -n "$rest" ]; do
        case $rest in
        /*) rest=${rest#/} && continue ;;
        */*) name=${rest%%/*} rest=${rest#*/} ;;
        *) name=$rest rest= ;;
        esac
        case $name in
        '' | .) continue ;;
        ..)
            if [ -n "$missing" ]; then
                missing=$(dirname -- "$missing") && [ "$missing" != . ] || missing=
            else
                real=$(dirname -- "${real:-/}") && [ "$real" != / ] || real=
            fi
            continue
            ;;
        esac
        if [ -n "$missing" ]; then
            missing=$missing/$name
            continue
        fi
        above "${real:-/}"
        next=$real/$name
        if [ -L "$next" ]; then
            owner=$(stat -c %u -- "$next" 2>/dev/null) || refuse "$next の所有者を確かめられません"
            [ "$owner" = "$uid" ] || [ "$owner" = 0 ] || refuse "$next は他の利用者のリンクです"
            hops=$((hops + 1))
            [ "$hops" -le 40 ] || refuse "$next のリンクをたどりきれません"
            target=$(readlink -- "$next") || refuse "$next のリンク先を確かめられません"
            case $target in /*) real= ;; esac
            rest=$target/$rest
        elif [ -e "$next" ]; then
            [ -d "$next" ] || [ -z "$rest" ] || cannot_make "Not a directory"
            real=$next
        else
            missing=$name
        fi
    done
    [ -n "$missing" ] && real=${real:-}/$missing
    [ -n "$real" ] || real=/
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
    die "プログラムフォルダを作成できません: ${final:-$folder} ($why)。ホームフォルダ $data_home の空きと書き込みの権限を確かめてください。"
}

# Everything is checked before anything is written: a refused start leaves nothing behind.
resolve "$folder"
folder=$real
state=$folder/.launcher

# Where this script writes: the folders of the installed tree, the map pages' and the templates'
# among them, and its own files. A link there, or anything else in place of its files, is refused;
# so is any link of another user's in the folder (one planted while it stood open would have the
# program read and write its settings elsewhere), and a folder in it of another user's or open to
# others (one made while the folder stood open).
dirs=$(find "$installed" -mindepth 1 -type d -printf '%P\n')
if [ -z "$missing" ]; then
    # What of the user's in it others may write (what an earlier version made under umask 000, or
    # anything opened since) is said at once, all of it, with the one command that makes it private
    # as a first start makes it; links are no part of it, and what is not the user's stays as it is.
    [ -d "$folder" ] || refuse "$folder がフォルダではありません"
    # Another user's folder is said as theirs; what it holds is looked at only where the user may.
    folder_owner=$(stat -c %u -- "$folder" 2>/dev/null) || refuse "$folder の所有者を確かめられません"
    [ "$folder_owner" = "$uid" ] || note "$folder は他の利用者（$(owner_name "$folder_owner")）のものです"
    [ -r "$folder" ] && [ -x "$folder" ] || refuse_noted
    if ! open=$(find "$folder" -xdev -user "$uid" ! -type l -perm /022 -print 2>/dev/null); then
        # A folder in it that cannot be read is named, with whose it is.
        closed=$(find "$folder" -xdev -type d \( ! -readable -o ! -executable \) -print -prune 2>/dev/null | head -n 1)
        if [ -n "$closed" ]; then
            closed_owner=$(stat -c %u -- "$closed" 2>/dev/null) || closed_owner=$uid
            [ "$closed_owner" = "$uid" ] && refuse "$closed の中を読めません" ||
                refuse "$closed は他の利用者（$(owner_name "$closed_owner")）のもので、中を確かめられません"
        fi
        refuse "$folder の書き込み権限を確かめられません"
    fi
    if [ -n "$open" ]; then
        count=$(printf '%s\n' "$open" | wc -l)
        first=$(printf '%s\n' "$open" | head -n 1)
        [ "$count" -eq 1 ] && what="$first に" || what="$first ほか $((count - 1)) 個に"
        note "${what}他の利用者も書き込めます (chmod -R go-rwx $(quoted "$folder") で本人だけのものにできます)"
    fi
    # The folder holds the office's valuation data: private to the user, as the data folder should be.
    [ "$folder_owner" != "$uid" ] || [ -n "$open" ] || own_folder "$folder"
    [ ! -L "$state" ] || refuse "$state がリンクです"
    [ ! -e "$state" ] || own_folder "$state"
    planted=$(printf '%s\n' "$dirs" | while IFS= read -r name; do
        if [ -n "$name" ] && [ -L "$folder/$name" ]; then printf '%s\n' "$folder/$name" && break; fi
    done)
    [ -z "$planted" ] || refuse "$planted がリンクです"
    for name in lock copies copies.new copy.new; do
        path=$state/$name
        [ ! -L "$path" ] || refuse "$path がリンクです"
        [ ! -e "$path" ] || [ -f "$path" ] || refuse "$path が普通のファイルではありません"
    done
    planted=$(find "$folder" -xdev -type l ! -user "$uid" ! -user 0 -print 2>/dev/null | head -n 1)
    [ -z "$planted" ] || refuse "$planted は他の利用者のリンクです"
    others=$(printf '%s\n' "$dirs" | while IFS= read -r name; do
        if [ -n "$name" ] && [ -d "$folder/$name" ]; then
            find "$folder/$name" -maxdepth 0 \( ! -user "$uid" -o -perm /022 \) -print
        fi
    done)
    [ -z "$others" ] || note "$(printf '%s' "$others" | head -n 1) が他の利用者のもの、または他の利用者も書き込めます"
fi
refuse_noted

# What does not exist yet is made a folder at a time, the user's alone: mkdir fails on a name that
# appeared meanwhile (a link included), which is taken only as a folder of the user's (another
# start of theirs made it). The folders above the program folder are made here, those made noted
# (innermost first) to go again if the first start fails; the program folder itself is made whole
# under a work name beside it (below) when it does not exist yet.
final=$folder
if [ -n "$missing" ]; then
    dir=${folder%"/$missing"} rest=${missing%/*}
    [ "$rest" != "$missing" ] || rest=
    while [ -n "$rest" ]; do
        name=${rest%%/*}
        case $rest in */*) rest=${rest#*/} ;; *) rest= ;; esac
        dir=$dir/$name
        if why=$(umask 077 && LC_ALL=C mkdir -- "$dir" 2>&1); then
            made_levels=$dir${made_levels:+
$made_levels}
        else
            { [ -d "$dir" ] && [ ! -L "$dir" ] && [ -O "$dir" ]; } || cannot_make "$why"
        fi
    done
    why=$(LC_ALL=C mktemp -d -- "$(dirname -- "$folder")/.Merovin.XXXXXX" 2>&1) || cannot_make "$why"
    work=$why folder=$why state=$why/.launcher
fi
if [ ! -d "$state" ]; then
    why=$(LC_ALL=C mkdir -m 700 -- "$state" 2>&1) || { [ -d "$state" ] && [ ! -L "$state" ] && [ -O "$state" ]; } ||
        cannot_make "$why"
fi

# Two starts at once bring the folder up to date one after the other. The lock file is made under
# a name of its own and linked into place (ln fails on any name that is there), and only read.
if [ ! -e "$state/lock" ]; then
    made=$(mktemp -- "$state/lock.XXXXXX" 2>/dev/null) || die "プログラムフォルダに書き込めません: $final"
    ln -- "$made" "$state/lock" 2>/dev/null || [ -f "$state/lock" ] || { rm -f -- "$made"; die "プログラムフォルダに書き込めません: $final"; }
    rm -f -- "$made"
fi
{ command exec 9<"$state/lock"; } 2>/dev/null || die "プログラムフォルダに書き込めません: $final"
if command -v flock >/dev/null 2>&1; then flock 9; fi

# What fails here fails for want of room or of the right to write: said in one message, in words of
# what could not be done (the first start's folder not made, a later start's not brought up to the
# installed program), without the tools' own lines before it.
fail() {
    [ -z "$work" ] ||
        die "プログラムフォルダ $final を作成できません（$1）。ディスクの空きと書き込みの権限を確かめてください。"
    die "プログラムフォルダ $final をインストールされたプログラムに合わせられません（$1）。ディスクの空きと書き込みの権限を確かめてください。"
}

# Earlier packages copied the executable here; it is not run any more.
[ ! -f "$folder/merovin" ] || [ -L "$folder/merovin" ] || rm -f -- "$folder/merovin" 2>/dev/null || fail "以前のパッケージが写したプログラムを取り除けませんでした"
rm -f -- "$state/merovin.new" 2>/dev/null || fail "以前のパッケージが写したプログラムを取り除けませんでした"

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
    done 2>/dev/null || fail "インストールされたファイルへのリンクを作れませんでした"

# The map pages: copies, renewed when anything installed differs; what else lies in the user's
# folder stays.
if [ -d "$installed/Map" ]; then
    if diff -rq -- "$installed/Map" "$folder/Map" 2>&1 | grep -q -v -F "Only in $folder/Map"; then
        cp -RL --remove-destination -- "$installed/Map" "$folder/" 2>/dev/null || fail "地図のページを写せませんでした"
    fi
fi

# The CSV templates: the user's own copies. A copy still as it came (its checksum is the one noted
# when it was made, or the installed file's own) follows the installed file; one the user changed
# is kept. The record is written whole beside the old one and takes its place only when complete,
# and a copy takes its name only once it is whole; both are written under names made here.
noted=$state/copies
# Copies the installed file $1 to the user's $2, through a file made for it (mktemp's 0600), given
# the mode a file of the user's gets under the session's umask.
copy_mode=$(printf '%o' $((0666 & ~$(umask))))
copy_in() {
    made=$(mktemp -- "$state/copy.XXXXXX") && cp -- "$installed/$1" "$made" && chmod "$copy_mode" -- "$made" &&
        mv -f -- "$made" "$folder/$1" || { rm -f -- "$made"; return 1; }
}
if [ -d "$installed/Template" ]; then
    find "$installed/Template" -type d -printf '%P\n' | while IFS= read -r sub; do
        { [ -d "$folder/Template/$sub" ] && [ ! -L "$folder/Template/$sub" ]; } || mkdir -- "$folder/Template/$sub" || exit 1
    done 2>/dev/null || fail "CSVの雛形を写せませんでした"
    # What a start that was killed left (and the fixed names of earlier launchers).
    rm -f -- "$noted.new" "$state/copy.new" "$state"/copy.?????? "$state"/copies.?????? "$state"/lock.?????? 2>/dev/null ||
        fail "CSVの雛形を写せませんでした"
    record=$(mktemp -- "$state/copies.XXXXXX" 2>/dev/null) || fail "CSVの雛形を写せませんでした"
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
        { rm -f -- "$record" "$state"/copy.?????? 2>/dev/null; fail "CSVの雛形を写せませんでした"; }
fi

exec 9>&-
# The first start's folder, whole, takes its name; another start of the user's that put its own
# there first wins, and this one runs in that folder as any later start would.
if [ -n "$work" ]; then
    if mv -T -- "$work" "$final" 2>/dev/null; then
        work=
    elif [ -d "$final" ] && [ ! -L "$final" ] && [ -O "$final" ]; then
        rm -rf -- "$work"
        work=
        exec "$self"
    else
        fail "作ったフォルダを $final に置けませんでした"
    fi
    folder=$final
fi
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
