#!/usr/bin/env bash
# Installs what is missing, builds, and starts the front-desk program on its embedded
# database (created on first start as build/bin/data/zy.qvd).
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
lanxi_ensure_packages
lanxi_build build -DLANXI_TESTS=OFF -DLANXI_BENCH=OFF
exec build/bin/lanxi "$@"
