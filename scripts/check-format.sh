#!/usr/bin/env bash
# Fails when a C++ file tracked in git (src/, tests/, bench/) differs from what .clang-format
# makes of it, naming the files. Registered as the test `format` (label docs) when the build is
# configured with -DLANXI_CHECK_FORMAT=ON. Formatting depends on clang-format's version: the
# files are checked against the one scripts/deps.sh installs.
#   scripts/check-format.sh            names the files that differ, with the start of each diff
#   scripts/check-format.sh --list     names them only
#   scripts/check-format.sh --apply    formats them in place (the build's `format` target)
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang-format >/dev/null || { echo "clang-format is not installed" >&2; exit 1; }
command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1 ||
  { echo "not a git checkout: the files checked are those tracked in git" >&2; exit 1; }
mapfile -t files < <(git ls-files -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' \
  'bench/*.cpp' 'bench/*.h')
if [ "${1:-}" = --apply ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -r clang-format -i
  echo "formatted: ${#files[@]} files"
  exit 0
fi
differ=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue  # deleted in the working tree, not yet in git
  clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
  echo "${#differ[@]} of ${#files[@]} files differ from .clang-format" \
    "(apply: scripts/check-format.sh --apply):" >&2
  for f in "${differ[@]}"; do
    echo "  $f" >&2
    [ "${1:-}" = --list ] || clang-format "$f" | diff -u --label "$f" --label "$f (formatted)" "$f" - \
      | head -20 >&2 || true
  done
  exit 1
fi
echo "formatting ok: ${#files[@]} files"
