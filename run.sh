#!/usr/bin/env bash
# Installs what is missing, builds vorn in Release and starts it; arguments go to vorn.
# With --web: builds the browser page into build/web/ and serves it on 127.0.0.1:8000.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/.ci/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/.ci/web.sh"

install_missing_packages
cd "$vorn_root" || die "cannot enter $vorn_root"
if [ "${1:-}" = "--web" ]; then
    build_web
    echo "==> open http://127.0.0.1:8000/ in a browser"
    exec node "$vorn_root/tools/web_server.mjs" "$vorn_root/build/web" 8000
fi
# The game and what it needs (its font and pictures, and its icon), not the tests.
build_preset release vorn vorn_icon
cd - >/dev/null || true
echo "==> starting vorn"
exec "$vorn_root/build/release/vorn" "$@"
