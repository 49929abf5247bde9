#!/usr/bin/env bash
# Installs what is missing, builds the Debian package (and its -dbgsym package) into dist/, and
# checks it: lintian finds no error, and unpacked into a scratch root, or installed with
# cmake --install below another prefix, the program starts offscreen and creates a database.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
lanxi_ensure_packages package
lanxi_build build-package -DLANXI_TESTS=OFF -DLANXI_BENCH=OFF
bash tests/package/test_package.sh "$PWD/build-package" "$PWD/dist"
echo "Install with: sudo apt install ./dist/$(ls dist | grep '^lanxi_.*\.deb$' | tail -n 1)"
