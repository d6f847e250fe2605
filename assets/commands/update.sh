#!/bin/sh
# Installs a downloaded version of the program and starts the program again.
#
# Arguments: the program's working folder, the archive's base name ("app-<version>"), the
# archive's path, the program to start again (absolute path) and the running program's process
# id. The program is asked to end and awaited; the archive is unpacked into a fresh folder
# beside it, refused when any entry would land outside that folder or is a link, and copied over
# the working folder (from its "app-<version>" folder when it has one). The program is started
# again whether or not the new version could be installed.
set -u

if [ "$#" -ne 5 ]; then
    echo "usage: update.sh <working folder> <app-version> <archive> <program> <pid>" >&2
    exit 2
fi
workdir=$1
base=$2
archive=$3
program=$4
pid=$5

case "$workdir" in /*) ;; *) echo "the working folder is not absolute" >&2; exit 2 ;; esac
case "$archive" in /*) ;; *) echo "the archive path is not absolute" >&2; exit 2 ;; esac
case "$program" in /*) ;; *) echo "the program path is not absolute" >&2; exit 2 ;; esac
case "$pid" in ''|*[!0-9]*) echo "the process id is not a number" >&2; exit 2 ;; esac
case "$base" in
    app-[0-9]*) ;;
    *) echo "the archive name is not app-<version>" >&2; exit 2 ;;
esac
case "${base#app-}" in
    *[!0-9.]*|.*|*.|*..*) echo "the version is not digits and dots" >&2; exit 2 ;;
esac

folder=$(dirname "$archive")
exec >>"$folder/update.log" 2>&1
echo "update to $base in $workdir ($(date))"

staging=""
restart() {
    cd "$workdir" || exit 1
    nohup "$program" </dev/null >/dev/null 2>&1 &
}
fail() {
    echo "update failed: $1"
    [ -n "$staging" ] && rm -rf "$staging"
    restart
    exit 1
}

# The running program ends before its files are replaced.
if kill -0 "$pid" 2>/dev/null; then
    kill -TERM "$pid" 2>/dev/null
    tries=0
    while kill -0 "$pid" 2>/dev/null; do
        tries=$((tries + 1))
        if [ "$tries" -ge 150 ]; then
            kill -KILL "$pid" 2>/dev/null
            sleep 1
            break
        fi
        sleep 0.2
    done
fi

[ -d "$workdir" ] || fail "no working folder $workdir"
[ -f "$archive" ] || fail "no archive $archive"
command -v unzip >/dev/null 2>&1 || fail "unzip is not installed"

# Every entry stays inside the folder it is unpacked into.
entries=$(unzip -Z1 "$archive") || fail "the archive cannot be read"
printf '%s\n' "$entries" | while IFS= read -r entry; do
    case "$entry" in
        /*|..|../*|*/..|*/../*|*\\*) echo "refused entry: $entry"; exit 1 ;;
    esac
done || fail "the archive has an entry outside its folder"

staging=$(mktemp -d "$folder/unpack.XXXXXX") || fail "no folder to unpack into"
unzip -q -o "$archive" -d "$staging" || fail "the archive cannot be unpacked"
if [ -n "$(find "$staging" -type l -print)" ]; then
    fail "the archive holds links"
fi

source="$staging"
[ -d "$staging/$base" ] && source="$staging/$base"
cp -R -f "$source/." "$workdir/" || fail "the files cannot be copied into $workdir"

rm -rf "$staging"
rm -f "$archive"
echo "installed $base"
restart
exit 0
