#!/usr/bin/env bash
# Makes the bare Debian 12 system that the portable build is tried in, once: debootstrap's
# minbase (no SDL, no X or audio libraries), kept for later runs.
# SPDX-License-Identifier: GPL-2.0-or-later
#
# usage: make_chroot.sh ROOT [APT_SOURCES]
# The packages come from the Debian mirror of the machine's own apt entry (APT_SOURCES,
# default /etc/apt/sources.list.d/debian.sources) and are checked against Debian's archive
# key. Needs root. debootstrap runs in a mount namespace of its own, so the /proc and /sys
# it mounts inside ROOT go when it ends, even when it is stopped half way.
set -uo pipefail

root="${1:?usage: make_chroot.sh ROOT [APT_SOURCES]}"
sources="${2:-/etc/apt/sources.list.d/debian.sources}"
suite=bookworm
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
done_mark="$root/.vorn-chroot-complete"

die() {
    echo "error: $*" >&2
    exit 1
}

[ -f "$done_mark" ] && exit 0
[ "$(id -u)" -eq 0 ] || die "making the chroot needs root (debootstrap)"
command -v debootstrap >/dev/null || die "debootstrap is not installed (see release/packages.txt)"
[ -f "$keyring" ] || die "no $keyring to check the packages with"

# The first URI of the entry that serves the suite itself (not its security suite).
mirror="$(awk -v suite="$suite" '
    BEGIN { RS = ""; FS = "\n" }
    {
        uri = ""; serves = 0
        for (i = 1; i <= NF; ++i) {
            if ($i ~ /^URIs:/) { split($i, w, /[ \t]+/); uri = w[2] }
            if ($i ~ /^Suites:/) { n = split($i, w, /[ \t]+/); for (j = 2; j <= n; ++j) if (w[j] == suite) serves = 1 }
        }
        if (serves && uri != "") { print uri; exit }
    }' "$sources")"
[ -n "$mirror" ] || die "no entry for $suite in $sources"

# A half-made root from a stopped run is made again; nothing may still be mounted in it.
if [ -e "$root" ]; then
    if findmnt -rn -o TARGET | grep -q "^$(realpath "$root")/"; then
        die "$root has file systems mounted inside: unmount them first"
    fi
    rm -rf --one-file-system "$root" || die "cannot remove the unfinished $root"
fi
mkdir -p "$(dirname "$root")" || die "cannot create the folder of $root"
echo "making a minimal Debian $suite in $root from $mirror"
unshare --mount --propagation private \
    debootstrap --variant=minbase --keyring="$keyring" "$suite" "$root" "$mirror" \
    >"$root.log" 2>&1 || die "debootstrap failed: see $root.log"
touch "$done_mark" || die "cannot mark $root complete"
