#!/usr/bin/env bash
# The game started on bad input, natively and as the Windows build under Wine: both must end
# with the same one line on stderr and exit status 1, and leave every file as it was.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: bad_input_test.sh NATIVE_VORN WINDOWS_VORN DATA_DIR HSC WORK_DIR CASE
# WINDOWS_VORN is one command (vorn.exe under Wine). Each run starts in the same case folder,
# made afresh, with data/ (the twelve strips), saves/vorn.hsc (a copy of HSC) and a script,
# and is given those as relative paths, so that both runs name the same files: Windows
# writes them with its own separator and drive (Wine's Z: is /), read here as POSIX does.
# CASE: missing_data_directory, truncated_strip, score_file_is_a_directory,
#       another_copy_uses_the_score_file.
# The cases of a save folder or score file that may not be written are left to the native
# tests: their runs as another user have no Wine counterpart (Wine runs as the user who
# starts it, and a read-only attribute does not stop root).
set -uo pipefail

native="$(realpath "$1")"
windows="$(realpath "$2")"
data="$(realpath "$3")"
hsc="$(realpath "$4")"
work="$5"
case_name="$6"

make_case_folder() {
    local folder="$1"
    rm -rf "$folder"
    mkdir -p "$folder/saves" && cp -r "$data" "$folder/data" && cp "$hsc" "$folder/saves/vorn.hsc" &&
        printf 'wait 30\n' >"$folder/menu.script"
}

# Every file below the folder with its checksum, to show that nothing was changed.
contents() { (cd "$1" && find . -path ./errors.txt -prune -o -type f -print0 | sort -z | xargs -0 sha256sum); }

holder=""
stop_holder() {
    if [ -n "$holder" ]; then
        exec 9>&- # the holder reads its script to the end and goes
        wait "$holder" 2>/dev/null
        holder=""
    fi
}
trap stop_holder EXIT

# Makes the input bad for one run in FOLDER of PROGRAM (the program is needed only for the
# other copy, of the same build, that holds the score file).
spoil() {
    local folder="$1" program="$2"
    case "$case_name" in
    missing_data_directory) rm -rf "$folder/data" ;;
    truncated_strip) truncate -s "$(($(stat -c %s "$folder/data/vorn_12.dat") / 2))" "$folder/data/vorn_12.dat" ;;
    score_file_is_a_directory)
        rm "$folder/saves/vorn.hsc" && mkdir "$folder/saves/vorn.hsc" &&
            echo kept >"$folder/saves/vorn.hsc/kept.txt"
        ;;
    # The other copy holds the lock while it waits for its script, a pipe that is written
    # only when this case is over.
    another_copy_uses_the_score_file)
        mkfifo "$folder/held.script" || return 1
        (cd "$folder" && exec "$program" --headless --script held.script --data-dir data \
            --save-dir saves >/dev/null 2>&1) &
        holder=$!
        exec 9<>"$folder/held.script" # read and write: opens at once, even without a reader
        echo "key F4" >&9
        # The holder has the lock once it opened its script, which it does right after.
        for _ in $(seq 300); do
            find "/proc/$holder/fd" -lname "*/held.script" 2>/dev/null | grep -q . && return 0
            sleep 0.1
        done
        echo "the other copy did not open its script within 30 s"
        return 1
        ;;
    *)
        echo "unknown case $case_name"
        return 1
        ;;
    esac
}

# run NAME PROGRAM: one run in the case folder; sets status_NAME and errors_NAME.
run() {
    local name="$1" program="$2" folder="$work/case"
    make_case_folder "$folder" && spoil "$folder" "$program" || {
        echo "cannot prepare the case folder $folder"
        exit 1
    }
    local before after
    before="$(contents "$folder")"
    (cd "$folder" && "$program" --headless --script menu.script --data-dir data --save-dir saves \
        2>errors.txt >/dev/null)
    printf -v "status_$name" %s $?
    printf -v "errors_$name" %s "$(tr -d '\r' <"$folder/errors.txt" | sed 's|^\(vorn: .*\)Z:\\|\1/|; s|\\|/|g')"
    after="$(contents "$folder")"
    stop_holder
    [ "$before" = "$after" ] || {
        echo "the $name run changed, created or removed a file:"
        diff <(echo "$before") <(echo "$after")
        failed=1
    }
    chmod -R u+w "$folder"
}

failed=0
run native "$native"
run windows "$windows"
echo "native: status $status_native, \"$errors_native\""
echo "Windows: status $status_windows, \"$errors_windows\""
[ "$status_windows" = 1 ] || {
    echo "FAILED: the Windows run ended with status $status_windows, not 1"
    failed=1
}
[ "$(wc -l <<<"$errors_windows")" = 1 ] && [[ "$errors_windows" == "vorn: "* ]] || {
    echo "FAILED: the Windows run did not say one line that starts with \"vorn: \""
    failed=1
}
if [ "$status_native" != "$status_windows" ] || [ "$errors_native" != "$errors_windows" ]; then
    echo "FAILED: the two runs differ"
    failed=1
fi
exit "$failed"
