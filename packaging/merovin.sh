#!/bin/sh
# merovin: starts Merovin in a program folder of the user's own.
#
# The program keeps its settings and its data beside itself (Kelmar.ini, SETFOLDER.Ini,
# KelmarKey.dat, the data folders SOUZO, MST, BUN, CODE and MST_KAN), but the installed folder is
# read-only and shared by every user of the machine. So each user gets a folder of their own
# (${XDG_DATA_HOME:-~/.local/share}/Merovin), made on the first start and brought up to date at
# every start after an upgrade:
#  - the installed files the program only reads (page templates, base data, mapping files) are
#    links there, so an upgrade reaches them at once; links whose file an upgrade dropped go;
#  - whatever the program writes is the user's own and is never touched here, and a file the user
#    put in place of a link stays theirs;
#  - the executable is a copy, renewed whenever the installed one changes: the program finds its
#    folder through its executable's real path, which a link would lead back to the installed one;
#  - the map pages are copies too, renewed whenever the installed ones (or the map library they
#    link to) change: a page may read only real files inside its own folder;
#  - the CSV templates are the user's to change: copied once, and replaced by a newer installed
#    version only while they are as they came.
# The installed folder is found from this script's own place (usr/bin/../../opt/merovin), so an
# unpacked package runs from wherever it was unpacked.
set -eu

die() {
    printf 'merovin: %s\n' "$*" >&2
    exit 1
}

self=$(readlink -f -- "$0")
root=$(dirname -- "$(dirname -- "$(dirname -- "$self")")")
installed=$root/opt/merovin
[ "$root" != / ] || installed=/opt/merovin
[ -x "$installed/merovin" ] || die "プログラムが見つかりません: $installed/merovin"

case ${XDG_DATA_HOME:-} in
/*) data_home=$XDG_DATA_HOME ;;
*)
    [ -n "${HOME:-}" ] || die "HOME が設定されていないため、プログラムフォルダを決められません。"
    data_home=$HOME/.local/share
    ;;
esac
folder=$data_home/Merovin
state=$folder/.launcher

# The folder holds the office's valuation data: private to the user, as the data folder should be.
if [ ! -d "$state" ]; then
    (umask 077 && mkdir -p -- "$state") || die "プログラムフォルダを作成できません: $folder"
fi

# Two starts at once bring the folder up to date one after the other.
exec 9>"$state/lock" || die "プログラムフォルダに書き込めません: $folder"
if command -v flock >/dev/null 2>&1; then flock 9; fi

fail() { die "プログラムフォルダを更新できません ($1): $folder"; }

# The executable: a copy, renewed when the installed one differs in time (an upgrade).
exe=$folder/merovin
if [ -L "$exe" ] || [ ! -f "$exe" ] || [ "$installed/merovin" -nt "$exe" ] || [ "$installed/merovin" -ot "$exe" ]; then
    rm -f -- "$state/merovin.new"
    cp --reflink=auto --preserve=timestamps -- "$installed/merovin" "$state/merovin.new" || fail merovin
    chmod 0755 "$state/merovin.new" && mv -f -- "$state/merovin.new" "$exe" || fail merovin
fi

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
        d*) [ -d "$target" ] || mkdir -- "$target" || exit 1 ;;
        *) [ -e "$target" ] || [ -L "$target" ] || ln -s -- "$installed/$name" "$target" || exit 1 ;;
        esac
    done || fail links

# The map pages: copies, renewed when anything installed differs; what else lies in the user's
# folder stays.
if [ -d "$installed/Map" ]; then
    if diff -rq -- "$installed/Map" "$folder/Map" 2>&1 | grep -q -v -F "Only in $folder/Map"; then
        cp -RL --remove-destination -- "$installed/Map" "$folder/" || fail Map
    fi
fi

# The CSV templates: the user's own copies. A copy still as it came (its checksum is the one noted
# when it was made) follows the installed file; one the user changed is kept.
noted=$state/copies
[ -f "$noted" ] || : >"$noted"
if [ -d "$installed/Template" ]; then
    find "$installed/Template" -type d -printf '%P\n' | while IFS= read -r sub; do
        mkdir -p -- "$folder/Template/$sub" || exit 1
    done || fail Template
    find "$installed/Template" ! -type d -printf '%P\n' | {
        while IFS= read -r name; do
            rel=Template/$name
            shipped=$(sha256sum <"$installed/$rel") && shipped=${shipped%% *} || exit 1
            before=$(awk -v r="$rel" 'substr($0, 66) == r { print substr($0, 1, 64) }' "$noted")
            if [ -e "$folder/$rel" ] || [ -L "$folder/$rel" ]; then
                [ -n "$before" ] || continue  # not a copy made here: the user's own
                if [ "$before" = "$shipped" ]; then
                    echo "$before $rel"
                    continue
                fi
                current=$(sha256sum <"$folder/$rel") && current=${current%% *} || exit 1
                [ "$current" = "$before" ] || continue  # changed by the user: theirs from now on
            fi
            cp --remove-destination -- "$installed/$rel" "$folder/$rel" || exit 1
            echo "$shipped $rel"
        done >"$noted.new"
    } && mv -f -- "$noted.new" "$noted" || fail Template
fi

exec 9>&-
exec "$exe" "$@"
