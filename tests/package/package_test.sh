#!/bin/sh
# package_test.sh BUILD_DIR SOURCE_DIR: makes the Debian package from the build, checks what it
# holds and what it depends on, installs it into a fresh root of its own, uses papergen and the
# launcher's registration from there as from a desktop that never saw the source, removes it
# again, and runs Debian's and the desktop's checks over it.
set -eu
build=$(realpath "$1") source=$(realpath "$2")
work=$(mktemp -d "${TMPDIR:-/tmp}/papergen-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "package test: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/out/papergen_*_amd64.deb 2>/dev/null | head -1)
[ -n "$deb" ] || fail "no papergen_VERSION_amd64.deb made"

# Every piece a desktop needs is in it.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/files"
for f in /usr/bin/papergen /usr/bin/sheetbar /usr/lib/x86_64-linux-gnu/papergen/libpapergen.so \
  "/usr/lib/x86_64-linux-gnu/papergen/鹿岗设备评估底稿.xlt" /usr/share/sheetbar/help.chm \
  /usr/share/sheetbar/help/index.html /usr/share/man/man1/papergen.1.gz /usr/share/man/man1/sheetbar.1.gz \
  /usr/share/bash-completion/completions/papergen /usr/share/locale/zh_CN/LC_MESSAGES/papergen.mo \
  /usr/share/applications/sheetbar.desktop /usr/share/metainfo/sheetbar.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/sheetbar.svg /usr/share/icons/hicolor/48x48/apps/sheetbar.png \
  /usr/share/icons/hicolor/256x256/apps/sheetbar.png /usr/share/doc/papergen/copyright; do
  grep -qxF "$f" "$work/files" || fail "the package lacks $f"
done

# Depends is computed from the binaries; the office is recommended, not required.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libc6 libqt6widgets6 libuno-cppu3; do
  echo "$depends" | grep -q "$d" || fail "Depends lacks $d: $depends"
done
echo "$depends" | grep -q "libreoffice-calc" && fail "Depends requires the office: $depends"
dpkg-deb -f "$deb" Recommends | grep -q "libreoffice-calc" || fail "the office is not recommended"

# A fresh root: the package's files only, its database of its own.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
: >"$root/var/lib/dpkg/status"
: >"$root/var/lib/dpkg/available"
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
  { cat "$work/dpkg.log" >&2; fail "dpkg could not install the package"; }

export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" LC_ALL=C.UTF-8
unset PAPERGEN_REGISTRY PAPERGEN_HOST
mkdir -p "$HOME"
"$root/usr/bin/papergen" new "$work/book.xlsx" 2>/dev/null || fail "papergen new failed from the installed paths"
"$root/usr/bin/papergen" run "$work/book.xlsx" xspapergencs --yes >/dev/null 2>&1 || fail "papergen run failed"
"$root/usr/bin/papergen" dump "$work/book.xlsx" --sheets | grep -qx '首页' || fail "the new workbook has no 首页"
QT_QPA_PLATFORM=offscreen "$root/usr/bin/sheetbar" --register || fail "sheetbar --register failed"
grep -q "$root/usr/lib/x86_64-linux-gnu/papergen/libpapergen.so" "$XDG_CONFIG_HOME/papergen/registry" ||
  fail "the registration is not in the person's configuration folder"

dpkg --root="$root" --force-script-chrootless -r papergen >>"$work/dpkg.log" 2>&1 || fail "dpkg could not remove it"
left=$(cd "$root" && find usr -type f 2>/dev/null | head -5)
[ -z "$left" ] || fail "removing the package left files: $left"
[ -f "$XDG_CONFIG_HOME/papergen/registry" ] || fail "removing the package took the person's own files"

# Debian's checks and the desktop's.
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || { cat "$work/lintian.log" >&2; fail "lintian"; }
desktop-file-validate "$source/launcher/sheetbar.desktop" || fail "desktop-file-validate"
appstream-util validate-relax "$build/packaging/sheetbar.metainfo.xml" >/dev/null || fail "appstream-util"
echo "package test: $(basename "$deb") installs, works from a fresh root and goes again; lintian, desktop-file-validate and appstream-util pass"
