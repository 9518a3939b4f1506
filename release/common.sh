# Shared by release.sh and the scripts of each download: the version, the time stamp every
# archive carries, and archives that are the same bytes whenever they are made again.
# SPDX-License-Identifier: GPL-2.0-or-later
source "$(dirname "${BASH_SOURCE[0]}")/../.ci/common.sh"

# The version has one home: the project() line of CMakeLists.txt.
vorn_version() {
    sed -n 's/^project(vorn VERSION \([0-9.]*\) .*/\1/p' "$vorn_root/CMakeLists.txt"
}

# Every file of a release carries the time of the commit it was built from (or the
# caller's SOURCE_DATE_EPOCH), never the time of the build.
export_source_date_epoch() {
    if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
        SOURCE_DATE_EPOCH="$(git -C "$vorn_root" log -1 --format=%ct 2>/dev/null)" ||
            die "SOURCE_DATE_EPOCH is not set and $vorn_root is not a git checkout"
    fi
    export SOURCE_DATE_EPOCH
}

# Gives every file and folder under DIR the release's time stamp.
stamp_tree() {
    find "$1" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
}

# reproducible_zip OUT.zip DIR: DIR's files, sorted, without owners or extra time fields;
# zip stores local times, so the time zone is fixed too.
reproducible_zip() {
    local out dir
    out="$(realpath -m "$1")"
    dir="$2"
    rm -f "$out"
    stamp_tree "$dir"
    (cd "$dir" && find . -type f -printf '%P\n' | LC_ALL=C sort |
        TZ=UTC zip -q -X -D -9 "$out" -@) || die "cannot make $out"
}

# reproducible_tar_gz OUT.tar.gz DIR TOP: DIR's contents under the folder name TOP, sorted,
# owned by root, without access or change times, gzip without a name or time of its own.
reproducible_tar_gz() {
    local out dir top
    out="$(realpath -m "$1")"
    dir="$2"
    top="$3"
    stamp_tree "$dir"
    tar -C "$dir" --transform "s|^\.|$top|" --sort=name --mtime="@$SOURCE_DATE_EPOCH" \
        --owner=0 --group=0 --numeric-owner --format=gnu -cf - . | gzip -n -9 >"$out" ||
        die "cannot make $out"
}
