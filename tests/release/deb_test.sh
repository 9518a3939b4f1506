#!/usr/bin/env bash
# Installs the Debian package with apt-get, checks what a player gets and removes it again:
# the installed game plays every headless script of tests/web/scripts exactly as the
# checkout's build does (status, messages, trace, vorn.hsc and recordings), vorn-analyze
# gives the same JSON, a real window opens under Xvfb and keeps its rankings in the
# player's data folder, and the desktop entry and AppStream data pass their validators.
# Packages that the install brought along are removed with it, so the machine's package
# set is the same afterwards.
# Usage: deb_test.sh PACKAGE.deb REFERENCE_VORN (run as root, or with sudo at hand)
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail

deb="$(realpath "${1:?usage: deb_test.sh PACKAGE.deb REFERENCE_VORN}")"
reference="$(realpath "${2:?usage: deb_test.sh PACKAGE.deb REFERENCE_VORN}")"
tests="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source_dir="$(dirname "$tests")"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
apt_get() {
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=900 -y "$@"
}
installed_packages() {
    dpkg-query -W -f='${db:Status-Abbrev} ${binary:Package}\n' | sed -n 's/^ii *//p' | LC_ALL=C sort
}
added_packages() { installed_packages | LC_ALL=C comm -13 "$before" - | tr '\n' ' '; }

if dpkg-query -W -f='${Status}' vorn 2>/dev/null | grep -q 'ok installed'; then
    echo "error: a vorn package is installed already; this test would replace it" >&2
    exit 1
fi
work="$(mktemp -d)"
before="$work/packages-before"
installed_packages >"$before"
remove_again() {
    local status=$? added
    added="$(added_packages)"
    if [ -n "$added" ]; then
        # shellcheck disable=SC2086 # one word per package
        apt_get remove --purge $added >"$work/remove.log" 2>&1 ||
            { cat "$work/remove.log" >&2; echo "error: could not remove $added" >&2; }
    fi
    if ! installed_packages | cmp -s "$before" -; then
        echo "error: the installed packages differ from those before the test" >&2
        status=1
    fi
    rm -rf "$work"
    exit "$status"
}
trap remove_again EXIT

apt_get install "$deb" >"$work/install.log" 2>&1 || { cat "$work/install.log" >&2; exit 1; }
echo "installed: $(added_packages)"

[ "$(/usr/games/vorn --version)" = "$("$reference" --version)" ] ||
    fail "/usr/games/vorn --version says '$(/usr/games/vorn --version)'"
for file in /usr/games/vorn /usr/games/vorn-analyze /usr/share/vorn/vorn_34.dat \
    /usr/share/man/man6/vorn.6.gz /usr/share/man/man6/vorn-analyze.6.gz \
    /usr/share/icons/hicolor/scalable/apps/org.vorngame.Vorn.svg; do
    dpkg -L vorn | grep -qx "$file" && [ -s "$file" ] || fail "the package did not install $file"
done
desktop-file-validate /usr/share/applications/org.vorngame.Vorn.desktop ||
    fail "desktop-file-validate rejects the installed desktop entry"
appstreamcli validate --no-net /usr/share/metainfo/org.vorngame.Vorn.metainfo.xml \
    >"$work/appstream.log" 2>&1 || { cat "$work/appstream.log" >&2; fail "appstreamcli rejects the metainfo"; }

# same_run NAME SCRIPT HSC|- ARGS...: both programs play SCRIPT, each in a folder of its own
# (the installed one without --data-dir, as a player runs it), to the same end.
same_run() {
    local name="$1" script="$2" hsc="$3" side
    shift 3
    for side in installed reference; do
        local dir="$work/runs/$name/$side" program=/usr/games/vorn
        [ "$side" = reference ] && program="$reference"
        mkdir -p "$dir"
        [ "$hsc" = - ] || cp "$hsc" "$dir/vorn.hsc"
        (cd "$dir" && "$program" --headless --script "$script" --trace trace.txt --save-dir . "$@" \
            >stdout.txt 2>stderr.txt; echo $? >status.txt)
    done
    if ! diff -r "$work/runs/$name/installed" "$work/runs/$name/reference" >"$work/diff.txt"; then
        fail "$name: the installed game's run differs from the build's: $(head -c 600 "$work/diff.txt")"
    elif [ "$(cat "$work/runs/$name/installed/status.txt")" != 0 ]; then
        fail "$name: the run failed: $(cat "$work/runs/$name/installed/stderr.txt")"
    fi
}
# The table of the web build's same-run test: menu-fields picks a stored player.
for script in "$tests"/web/scripts/*.script; do
    name="$(basename "$script" .script)"
    [ "$name" = menu-fields ] || same_run "$name" "$script" -
done
same_run menu-fields "$tests/web/scripts/menu-fields.script" \
    "$source_dir/fuzz/corpus/hsc/few-players.hsc"
same_run sound-mame "$tests/web/scripts/sound.script" - --opl=mame
echo "headless: $(find "$work/runs" -mindepth 1 -maxdepth 1 | wc -l) scripts compared"

reference_analyze="$(dirname "$reference")/vorn-analyze"
for position in "$tests"/analyze/positions/*.pos; do
    /usr/games/vorn-analyze "$position" >"$work/installed.json" 2>&1
    installed_status=$?
    "$reference_analyze" "$position" >"$work/reference.json" 2>&1
    reference_status=$?
    if [ "$installed_status" != "$reference_status" ] ||
        ! cmp -s "$work/installed.json" "$work/reference.json"; then
        fail "vorn-analyze $(basename "$position"): the installed program answers otherwise"
    fi
done

SDL_AUDIODRIVER=dummy bash "$tests/desktop/window_test.sh" /usr/games/vorn /usr/share/vorn installed ||
    fail "the installed game in a window under Xvfb"

[ "$failures" -eq 0 ] || { echo "$failures failed" >&2; exit 1; }
echo "the package: all checks passed"
