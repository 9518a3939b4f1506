#!/usr/bin/env bash
# Installs the build into a fresh prefix and checks that a player gets a complete game: the
# program, its pictures, the desktop entry, icons, AppStream data and manual, and that the
# installed program finds its pictures from any directory and keeps its rankings in the
# player's data folder.
# Usage: install_test.sh BUILD_DIR WORK_DIR BINDIR (the install's program folder, as
# CMAKE_INSTALL_BINDIR: bin, or games for the Debian package)
# SPDX-License-Identifier: GPL-2.0-or-later
set -euo pipefail

build_dir="$1"
work_dir="$2"
bindir="$3"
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

for program in vorn vorn-analyze; do
    expect_file "$bindir/$program"
    [ -x "$prefix/$bindir/$program" ] || fail "$bindir/$program is not executable"
done
for n in 11 12 13 14 21 22 23 24 31 32 33 34; do
    expect_file "share/vorn/vorn_$n.dat"
done
expect_file share/applications/org.vorngame.Vorn.desktop
expect_file share/metainfo/org.vorngame.Vorn.metainfo.xml
expect_file share/man/man6/vorn.6
expect_file share/man/man6/vorn-analyze.6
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
if (cd "$run_dir" && "$prefix/$bindir/vorn" --headless --script title.script --save-dir .) \
    > "$work_dir/run.log" 2>&1; then
    [ -s "$run_dir/title.png" ] || fail "the installed game wrote no screenshot of the title"
    [ -f "$run_dir/vorn.hsc" ] || fail "the installed game saved no vorn.hsc"
else
    cat "$work_dir/run.log" >&2
    fail "the installed game did not reach the menu"
fi

# Where the rankings go. A desktop start (SDL's dummy driver: no window needed) saves
# vorn.hsc before the title; the run is stopped once the title shows.
# started_in DIR PROGRAM ENV... -- ARGS...: runs PROGRAM from DIR with the environment
# changed by ENV (env's NAME=VALUE and -u NAME); returns its exit status, or 0 once stopped.
started_in() {
    local dir="$1" program="$2" environment=()
    shift 2
    while [ "$1" != "--" ]; do
        environment+=("$1")
        shift
    done
    shift
    rm -f "$work_dir/first.trace"
    mkdir -p "$dir"
    (cd "$dir" && exec env "${environment[@]}" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        VORN_NO_MESSAGE_BOX=1 "$program" --trace "$work_dir/first.trace" "$@") \
        >"$work_dir/first.log" 2>&1 &
    local pid=$! tenths=0
    until grep -q ' phase Title$' "$work_dir/first.trace" 2>/dev/null; do
        kill -0 "$pid" 2>/dev/null || { wait "$pid"; return; }
        tenths=$((tenths + 1))
        [ "$tenths" -lt 100 ] || break
        sleep 0.1
    done
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    return 0
}

# saved_in CASE FOLDER: vorn.hsc is in FOLDER and in no other folder of the case.
saved_in() {
    local found
    found="$(find "$work_dir/$1" -name vorn.hsc -printf '%h\n')"
    [ "$found" = "$work_dir/$1/$2" ] ||
        fail "$1: vorn.hsc is in '${found:-nowhere}', not in $1/$2 ($(cat "$work_dir/first.log"))"
}

installed_vorn="$prefix/$bindir/vorn"
started_in "$work_dir/xdg/start" "$installed_vorn" XDG_DATA_HOME="$work_dir/xdg/data/user" \
    HOME="$work_dir/xdg/home" -- && saved_in xdg data/user/vorn
for made in data data/user data/user/vorn; do
    mode="$(stat -c %a "$work_dir/xdg/$made" 2>/dev/null || true)"
    [ "$mode" = 700 ] || fail "xdg: the game made $made with mode ${mode:-none}, not 700"
done
started_in "$work_dir/home/start" "$installed_vorn" -u XDG_DATA_HOME \
    HOME="$work_dir/home/player" -- && saved_in home player/.local/share/vorn
mkdir -p "$work_dir/given/chosen"
started_in "$work_dir/given/start" "$installed_vorn" XDG_DATA_HOME="$work_dir/given/data" \
    HOME="$work_dir/given/home" -- --save-dir "$work_dir/given/chosen" && saved_in given chosen
started_in "$work_dir/tree/start" "$build_dir/vorn" XDG_DATA_HOME="$work_dir/tree/data" \
    HOME="$work_dir/tree/home" -- && saved_in tree start
if started_in "$work_dir/homeless/start" "$installed_vorn" -u XDG_DATA_HOME -u HOME --; then
    fail "homeless: the installed game started without a folder for vorn.hsc"
elif ! grep -q "neither XDG_DATA_HOME nor HOME names a folder" "$work_dir/first.log"; then
    fail "homeless: the message does not say what is missing: $(cat "$work_dir/first.log")"
fi

# Without its pictures it stops with a message that names the missing file.
rm -rf "$prefix/share/vorn"
rm -f "$run_dir/title.png"
if (cd "$run_dir" && "$prefix/$bindir/vorn" --headless --script title.script) > "$work_dir/missing.log" 2>&1; then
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
