#!/usr/bin/env bash
# Installs what is missing, builds vorn in Release and starts it; arguments go to vorn.
# SPDX-License-Identifier: GPL-2.0-or-later
set -uo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/.ci/common.sh"

install_missing_packages
cd "$vorn_root" || die "cannot enter $vorn_root"
build_preset release
cd - >/dev/null || true
echo "==> starting vorn"
exec "$vorn_root/build/release/vorn" "$@"
