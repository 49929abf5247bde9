#!/usr/bin/env bash
# Builds the Debian package, unpacks it into a scratch root and starts the unpacked program
# offscreen to create a database in a temporary folder; with a second argument the package is
# kept in that folder.
set -euo pipefail
build=$1
keep=${2:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$build"
cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/lanxi_*.deb)
info=$(dpkg-deb --info "$deb")  # read whole: grep -q stopping early would break the pipe
grep -q 'Depends:.*libqt6sql6-psql' <<<"$info" || { echo "no PostgreSQL driver dependency"; exit 1; }
grep -q 'fonts-noto-cjk' <<<"$info" || { echo "no CJK font dependency"; exit 1; }
dpkg-deb -e "$deb" "$work/control"
grep -qx /etc/lanxi/lanxi.INI "$work/control/conffiles" || { echo "settings file is no conffile"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
root=$work/root
for f in usr/lib/lanxi/lanxi usr/lib/lanxi/readme.htm usr/lib/lanxi/lanxi.INI usr/bin/lanxi \
         etc/lanxi/lanxi.INI usr/share/applications/lanxi.desktop \
         usr/share/icons/hicolor/scalable/apps/lanxi.svg; do
  [ -e "$root/$f" ] || { echo "missing in the package: /$f"; exit 1; }
done
grep -qx 'Name=岚汐足浴管理系统' "$root/usr/share/applications/lanxi.desktop"
grep -qx 'File=/var/lib/lanxi/zy.qvd' "$root/etc/lanxi/lanxi.INI"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/lanxi" --create-database "$work/data/zy.qvd"
[ -s "$work/data/zy.qvd" ] || { echo "no database created"; exit 1; }
if [ -n "$keep" ]; then mkdir -p "$keep"; cp "$deb" "$keep/"; fi
echo "package ok: $(basename "$deb")"
