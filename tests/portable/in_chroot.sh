#!/usr/bin/env bash
# Runs a program of the portable build inside the bare Debian system, as a player there
# would: in the caller's folder, with the caller's arguments and environment.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: VORN_CHROOT=ROOT VORN_CHROOT_PROGRAM=PROGRAM [VORN_CHROOT_SHOW=DIR[:DIR...]]
#        in_chroot.sh [ARGS...]
# PROGRAM's folder and the SHOW folders appear read only at their own paths inside ROOT, the
# current folder writable, and /proc (where the program finds itself). Everything is mounted
# in a mount namespace of this run's own, so nothing stays mounted when the program ends,
# and runs side by side do not see each other's mounts. Needs root.
set -uo pipefail

die() {
    echo "error: $*" >&2
    exit 125
}

root="${VORN_CHROOT:?VORN_CHROOT names the root of the bare system}"
program="${VORN_CHROOT_PROGRAM:?VORN_CHROOT_PROGRAM names the program to run}"
if [ -z "${VORN_CHROOT_NAMESPACE:-}" ]; then
    export VORN_CHROOT_NAMESPACE=1
    exec unshare --mount --propagation private "$0" "$@"
fi
unset VORN_CHROOT_NAMESPACE

here="$PWD"
IFS=: read -ra shown <<<"${VORN_CHROOT_SHOW:-}"
shown+=("$(dirname "$program")")
# Outer folders first, so that a folder inside another is mounted over it, not under it.
mapfile -t shown < <(printf '%s\n' "${shown[@]}" | awk 'NF' | sort -u)
for dir in "${shown[@]}" "$here"; do
    mkdir -p "$root$dir" 2>/dev/null || [ -d "$root$dir" ] || die "cannot make $root$dir"
done
for dir in "${shown[@]}"; do
    mount --bind -o ro "$dir" "$root$dir" || die "cannot show $dir inside $root"
done
mount --bind "$here" "$root$here" || die "cannot show $here inside $root"
mount -t proc proc "$root/proc" || die "cannot mount /proc inside $root"
exec chroot "$root" /usr/bin/env -C "$here" "$program" "$@"
