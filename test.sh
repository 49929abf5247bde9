#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: on SQLite, then on a throwaway
# PostgreSQL server started here on loopback and stopped at the end.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
source scripts/pg.sh
lanxi_ensure_packages test
lanxi_build build-test -DLANXI_TESTS=ON -DLANXI_BENCH=ON
trap lanxi_pg_stop EXIT
lanxi_pg_start "$PWD/build-test/pg"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build-test --output-on-failure -j"$(nproc)" -L sqlite "$@" || status=$?
ctest --test-dir build-test --output-on-failure -j"$(nproc)" -LE sqlite "$@" || status=$?
exit ${status:-0}
