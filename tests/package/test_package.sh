#!/usr/bin/env bash
# Builds the Debian package and checks it: lintian finds no error, the program is stripped
# (its symbols in the -dbgsym package), the settings file is a conffile in /etc linked from
# beside the program, and the program unpacked into a scratch root creates a database. Then
# installs with cmake --install below a user's own folder and, staged with DESTDIR, below
# /usr/local, and starts each installed program. With a second argument the package is kept
# in that folder.
set -euo pipefail
build=$1
keep=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*" >&2; exit 1; }
cd "$build"
cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/lanxi_*.deb)
ddeb=$(ls "$work"/out/lanxi-dbgsym_*.ddeb 2>/dev/null) || fail "no -dbgsym package"
info=$(dpkg-deb --info "$deb")  # read whole: grep -q stopping early would break the pipe
grep -q 'Depends:.*libqt6sql6-psql' <<<"$info" || fail "no PostgreSQL driver dependency"
grep -q 'fonts-noto-cjk' <<<"$info" || fail "no CJK font dependency"
dpkg-deb -e "$deb" "$work/control"
grep -qx /etc/lanxi/lanxi.INI "$work/control/conffiles" || fail "settings file is no conffile"

if command -v lintian >/dev/null; then
  lintian --fail-on error --tag-display-limit 0 "$deb" "$ddeb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log"; fail "lintian reports errors"; }
else
  echo "lintian is not installed: the package's lint is not checked"
fi

dpkg-deb -x "$deb" "$work/root"
root=$work/root
for f in usr/lib/lanxi/lanxi usr/lib/lanxi/readme.htm usr/lib/lanxi/lanxi.INI usr/bin/lanxi \
         etc/lanxi/lanxi.INI usr/share/applications/lanxi.desktop \
         usr/share/icons/hicolor/scalable/apps/lanxi.svg usr/share/man/man1/lanxi.1.gz \
         usr/share/doc/lanxi/copyright usr/share/doc/lanxi/changelog.gz; do
  [ -e "$root/$f" ] || [ -L "$root/$f" ] || fail "missing in the package: /$f"
done
[ "$(readlink "$root/usr/lib/lanxi/lanxi.INI")" = /etc/lanxi/lanxi.INI ] \
  || fail "the settings link beside the program is $(readlink "$root/usr/lib/lanxi/lanxi.INI")"
[ "$(readlink "$root/usr/bin/lanxi")" = ../lib/lanxi/lanxi ] || fail "usr/bin/lanxi is no link to the program"
if readelf -S "$root/usr/lib/lanxi/lanxi" | grep -q '\.debug_info'; then fail "the program is not stripped"; fi
symbols=$(dpkg-deb -c "$ddeb")
grep -q '/usr/lib/debug/.build-id/.*\.debug$' <<<"$symbols" || fail "no debug symbols in $(basename "$ddeb")"
grep -qx 'Name=岚汐足浴管理系统' "$root/usr/share/applications/lanxi.desktop"
grep -qx 'File=/var/lib/lanxi/zy.qvd' "$root/etc/lanxi/lanxi.INI" || fail "the package's data folder is not /var/lib/lanxi"
grep -qx 'Folder=/var/lib/lanxi/backup' "$root/etc/lanxi/lanxi.INI" || fail "the package's backups are not in /var/lib/lanxi"
zcat "$root/usr/share/man/man1/lanxi.1.gz" | grep -q '^\.I /etc/lanxi/lanxi.INI$' || fail "the manual page names no settings file"
version=$(dpkg-deb -f "$deb" Version)
zcat "$root/usr/share/doc/lanxi/changelog.gz" | head -n 1 | grep -qF "lanxi ($version)" \
  || fail "the changelog's last entry is not version $version"
# Unpacked, the absolute link points at the machine's /etc: point it into the scratch root.
ln -sfn "$root/etc/lanxi/lanxi.INI" "$root/usr/lib/lanxi/lanxi.INI"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/lanxi" --create-database "$work/data/zy.qvd"
[ -s "$work/data/zy.qvd" ] || fail "no database created by the unpacked package"

# cmake --install: PREFIX DESTDIR, the settings file and data folder expected below PREFIX.
check_install() {
  local prefix=$1 destdir=$2 staged settings file
  DESTDIR=$destdir cmake --install . --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log"; fail "cmake --install --prefix $prefix failed"; }
  staged=$destdir$prefix
  settings=$staged/etc/lanxi/lanxi.INI
  [ -f "$settings" ] || fail "$prefix: no settings file in $prefix/etc/lanxi"
  [ "$(readlink -f "$staged/lib/lanxi/lanxi.INI")" = "$(readlink -f "$settings")" ] \
    || fail "$prefix: the link beside the program points at $(readlink "$staged/lib/lanxi/lanxi.INI")"
  case $(readlink "$staged/lib/lanxi/lanxi.INI") in /*) fail "$prefix: the settings link is absolute" ;; esac
  grep -qx "File=$prefix/var/lib/lanxi/zy.qvd" "$settings" || fail "$prefix: the data folder is not below the prefix"
  zcat "$staged/share/man/man1/lanxi.1.gz" | grep -q "^\.I $prefix/etc/lanxi/lanxi.INI$" \
    || fail "$prefix: the manual page names another settings file"
  outside=$(grep -E -- '^-- (Installing|Up-to-date): ' "$work/install.log" | grep -vF -- ": $staged/" || true)
  [ -z "$outside" ] || fail "$prefix: installed outside the prefix: $outside"
  file=$destdir$(sed -n 's/^File=//p' "$settings")
  QT_QPA_PLATFORM=offscreen "$staged/bin/lanxi" --create-database "$file"
  [ -s "$file" ] || fail "$prefix: no database created by the installed program"
}
check_install "$work/home/lanxi" ""
check_install /usr/local "$work/stage"

if [ -n "$keep" ]; then mkdir -p "$keep"; cp "$deb" "$ddeb" "$keep/"; fi
echo "package ok: $(basename "$deb") $(du -h "$root/usr/lib/lanxi/lanxi" | cut -f1) stripped"
