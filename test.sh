#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: on SQLite, then on a throwaway
# PostgreSQL server started here on loopback and stopped at the end.
#   ./test.sh [--sanitize] [--no-install] [ctest arguments...]
#   --sanitize    builds build-sanitize with AddressSanitizer and UndefinedBehaviorSanitizer
#                 (and clang-tidy's checks over src/) and runs the logic and widget tests there
#   --no-install  installs nothing (says what is missing)
set -euo pipefail
cd "$(dirname "$0")"
sanitize=
while [ $# -gt 0 ]; do
  case $1 in
    --sanitize) sanitize=1; shift ;;
    --no-install) export LANXI_NO_INSTALL=1; shift ;;
    *) break ;;
  esac
done
source scripts/deps.sh
source scripts/pg.sh
lanxi_ensure_packages test ${sanitize:+sanitize}
dir=build-test labels=()
if [ -n "$sanitize" ]; then
  dir=build-sanitize labels=(-L 'logic|widgets')
  lanxi_build "$dir" -DLANXI_TESTS=ON -DLANXI_BENCH=OFF -DLANXI_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug \
    -DLANXI_CLANG_TIDY=ON
  export ASAN_OPTIONS=detect_leaks=0:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1
else
  lanxi_build "$dir" -DLANXI_TESTS=ON -DLANXI_BENCH=ON
fi
trap lanxi_pg_stop EXIT
lanxi_pg_start "$PWD/$dir/pg"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -L sqlite "${labels[@]}" "$@" || status=$?
ctest --test-dir "$dir" --output-on-failure -j"$(nproc)" -LE sqlite "${labels[@]}" "$@" || status=$?
exit ${status:-0}
