# Shared by run.sh and test.sh: installing the packages and failing with a clear message.
# SPDX-License-Identifier: GPL-2.0-or-later

vorn_root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

die() {
    echo "error: $*" >&2
    exit 1
}

# Runs a step; on failure names the step and stops.
step() {
    local what="$1"
    shift
    echo "==> $what"
    "$@" || die "$what failed (command: $*)"
}

# Installs the packages of the lists given (default .ci/packages.txt) that dpkg does not
# report as installed.
install_missing_packages() {
    local wanted missing=()
    [ $# -gt 0 ] || set -- "$vorn_root/.ci/packages.txt"
    mapfile -t wanted < <(cat "$@" | grep -v '^[[:space:]]*\(#\|$\)')
    for package in "${wanted[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
            missing+=("$package")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        echo "==> all ${#wanted[@]} needed packages are installed"
        return 0
    fi
    echo "==> installing missing packages: ${missing[*]}"
    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || die "packages missing (${missing[*]}) and not root: install them or run as root"
        sudo=(sudo)
    fi
    command -v apt-get >/dev/null || die "apt-get not found: install ${missing[*]} by hand"
    export DEBIAN_FRONTEND=noninteractive
    step "apt-get update" "${sudo[@]}" apt-get update
    step "apt-get install ${missing[*]}" "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
}

# The jobs of a build or test run: VORN_JOBS, or every core.
build_jobs() { echo "${VORN_JOBS:-$(nproc 2>/dev/null || echo 2)}"; }

# Configures and builds one preset: every target, or only the targets named after it.
build_preset() {
    local preset="$1"
    shift
    local targets=()
    [ $# -gt 0 ] && targets=(--target "$@")
    step "configure ($preset)" cmake --preset "$preset" -S "$vorn_root"
    step "build ($preset${targets[*]:+: $*})" cmake --build --preset "$preset" -j "$(build_jobs)" "${targets[@]}"
}
