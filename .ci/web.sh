# Shared by run.sh and test.sh: building the browser build, which needs the native one.
# SPDX-License-Identifier: GPL-2.0-or-later

# Node's package manager comes with Debian's npm package, or with a node installed another
# way; it is installed only when no npm is there, so that it never replaces the one a
# non-Debian node brings.
ensure_npm() {
    command -v npm >/dev/null && return 0
    echo "==> installing npm (the page test installs playwright-core with it)"
    local sudo=()
    [ "$(id -u)" -ne 0 ] && sudo=(sudo)
    step "apt-get install npm" "${sudo[@]}" apt-get install -y --no-install-recommends npm
}

# The page goes to build/web/; its generators and pictures come from build/release.
build_web() {
    build_preset release
    build_preset web
}
