#!/usr/bin/env bash
# The start benchmark on a display of its own: ./bench/start.sh [build folder] [display]
#   build folder  where lanxi and the benchmarks were built (default build)
#   display       the X display to start Xvfb on (default :97)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build} display=${2:-:97}
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb; wait $xvfb 2>/dev/null' EXIT
for _ in $(seq 200); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
unset QT_QPA_PLATFORM
DISPLAY=$display "$build/bin/bench_start" --program "${LANXI_BENCH_PROGRAM:-$build/bin/lanxi}" --bare "$build/bin/bare_login" "${@:3}"
