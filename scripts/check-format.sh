#!/usr/bin/env bash
# Fails when a source file differs from what .clang-format makes of it, naming the files
# (the same files as the `format` target: src/, tests/ and bench/). Not called by .ci/run yet:
# the tree is formatted once first, then .ci/run calls this before test.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
mapfile -t files < <(find src tests bench -name '*.cpp' -o -name '*.h' | sort)
differ=()
for f in "${files[@]}"; do
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "${#differ[@]} files differ from .clang-format (cmake --build <dir> --target format):" >&2
  printf '  %s\n' "${differ[@]}" >&2
  exit 1
fi
echo "formatting ok: ${#files[@]} files"
