#!/usr/bin/env bash
# Installs what is missing, builds vorn in Release and starts it; arguments go to vorn.
# With --web [--port N]: builds the browser page into build/web/ and serves it on
# 127.0.0.1:8000 (or port N).
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/.ci/common.sh"
source "$(dirname "${BASH_SOURCE[0]}")/.ci/web.sh"

# The page's port, checked before anything is built: one line and status 2 when it is bad.
web_port=8000
if [ "${1:-}" = "--web" ]; then
    if [ $# -eq 3 ] && [ "$2" = "--port" ]; then
        web_port="$3"
    elif [ $# -ne 1 ]; then
        echo "usage: ./run.sh --web [--port N]" >&2
        exit 2
    fi
    if ! [[ "$web_port" =~ ^[0-9]{1,5}$ ]] || [ "$((10#$web_port))" -gt 65535 ]; then
        echo "run.sh: the port \"$web_port\" is not a number from 0 to 65535" >&2
        exit 2
    fi
fi

install_missing_packages
cd "$vorn_root" || die "cannot enter $vorn_root"
if [ "${1:-}" = "--web" ]; then
    build_web
    echo "==> open http://127.0.0.1:$web_port/ in a browser"
    exec node "$vorn_root/tools/web_server.mjs" "$vorn_root/build/web" --port "$web_port"
fi
# The game and what it needs (its font and pictures, and its icon), not the tests.
build_preset release vorn vorn_icon
cd - >/dev/null || true
echo "==> starting vorn"
exec "$vorn_root/build/release/vorn" "$@"
