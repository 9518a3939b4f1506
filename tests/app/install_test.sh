#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that a player gets a complete game: the
# program, its pictures, the desktop entry, icons, AppStream data and manual, and that the
# installed program finds its pictures from any directory.
# Usage: install_test.sh BUILD_DIR WORK_DIR
# SPDX-License-Identifier: GPL-2.0-or-later
set -euo pipefail

build_dir="$1"
work_dir="$2"
prefix="$work_dir/prefix"
failures=0

fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

expect_file() {
    [ -s "$prefix/$1" ] || fail "$1 was not installed"
}

# Width and height from the IHDR chunk of a PNG file, as "WIDTHxHEIGHT".
png_size() {
    local words
    read -r -a words < <(od -An -tu1 -j16 -N8 "$1")
    echo "$(( (words[0] << 24) | (words[1] << 16) | (words[2] << 8) | words[3] ))x$(( (words[4] << 24) | (words[5] << 16) | (words[6] << 8) | words[7] ))"
}

rm -rf "$work_dir"
mkdir -p "$work_dir"
cmake --install "$build_dir" --prefix "$prefix" > "$work_dir/install.log" ||
    { cat "$work_dir/install.log" >&2; exit 1; }

expect_file bin/vorn
[ -x "$prefix/bin/vorn" ] || fail "bin/vorn is not executable"
for n in 11 12 13 14 21 22 23 24 31 32 33 34; do
    expect_file "share/vorn/vorn_$n.dat"
done
expect_file share/applications/org.vorngame.Vorn.desktop
expect_file share/metainfo/org.vorngame.Vorn.metainfo.xml
expect_file share/man/man6/vorn.6
expect_file share/icons/hicolor/scalable/apps/org.vorngame.Vorn.svg
for size in 64 128; do
    icon="share/icons/hicolor/${size}x${size}/apps/org.vorngame.Vorn.png"
    expect_file "$icon"
    if [ -s "$prefix/$icon" ] && [ "$(png_size "$prefix/$icon")" != "${size}x${size}" ]; then
        fail "$icon is $(png_size "$prefix/$icon"), not ${size}x${size}"
    fi
done

# The icon is the game's stone on the board: Vedez's red (55, 0, 0 of 63) in the middle.
big_icon="$prefix/share/icons/hicolor/128x128/apps/org.vorngame.Vorn.png"
if [ -s "$big_icon" ]; then
    middle="$(convert "$big_icon" -format '%[pixel:p{64,64}]' info:)"
    [ "$middle" = "srgb(223,0,0)" ] || fail "the icon's middle is $middle, not the red stone"
fi

# The desktop entry, its icon and the AppStream data must agree with each other.
appstreamcli validate-tree --no-net --strict "$prefix" > "$work_dir/appstream.log" 2>&1 ||
    { cat "$work_dir/appstream.log" >&2; fail "appstreamcli rejects the installed tree"; }

# From an empty directory the installed game finds its pictures under share/vorn.
run_dir="$work_dir/run"
mkdir -p "$run_dir"
printf 'until Menu\nshot title.png\nkey F4\n' > "$run_dir/title.script"
if (cd "$run_dir" && "$prefix/bin/vorn" --headless --script title.script --save-dir .) \
    > "$work_dir/run.log" 2>&1; then
    [ -s "$run_dir/title.png" ] || fail "the installed game wrote no screenshot of the title"
    [ -f "$run_dir/vorn.hsc" ] || fail "the installed game saved no vorn.hsc"
else
    cat "$work_dir/run.log" >&2
    fail "the installed game did not reach the menu"
fi

# Without its pictures it stops with a message that names the missing file.
rm -rf "$prefix/share/vorn"
rm -f "$run_dir/title.png"
if (cd "$run_dir" && "$prefix/bin/vorn" --headless --script title.script) > "$work_dir/missing.log" 2>&1; then
    fail "the installed game ran without its pictures"
elif ! grep -q "cannot find vorn_11.dat" "$work_dir/missing.log"; then
    cat "$work_dir/missing.log" >&2
    fail "the message for missing pictures does not name vorn_11.dat"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failed" >&2
    exit 1
fi
rm -rf "$work_dir"
echo "install: all checks passed"
