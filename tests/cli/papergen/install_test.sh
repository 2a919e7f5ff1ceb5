#!/bin/sh
# install_test.sh BUILD_DIR: installs the build into a fresh prefix and uses papergen from
# there as a person would: its version, a new workbook (the library and template found beside
# each other), its manual page through man, its Chinese messages, and its completion.
set -eu
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/papergen-install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

fail() { echo "install test: $*" >&2; exit 1; }
papergen=$prefix/bin/papergen
export PAPERGEN_REGISTRY=$prefix/registry LC_ALL=C.UTF-8
unset LANGUAGE

"$papergen" --version | grep -q '^papergen [0-9]' || fail "no version"
"$papergen" new "$prefix/book.xlsx" 2>/dev/null || fail "papergen new failed from the installed folders"
"$papergen" dump "$prefix/book.xlsx" --sheets | grep -qx '首页' || fail "the new workbook has no 首页"

MANWIDTH=80 man -M "$prefix/share/man" papergen 2>&1 | grep -q 'working papers of an equipment appraisal' || fail "man papergen shows no page"

status=0
LANGUAGE=zh_CN "$papergen" 2>"$prefix/err" || status=$?
[ "$status" -eq 2 ] || fail "no arguments exited with $status"
grep -q '用法：papergen' "$prefix/err" || fail "no Chinese usage: $(cat "$prefix/err")"

[ -f "$prefix/share/bash-completion/completions/papergen" ] || fail "no bash completion"
echo "install test: papergen, its library, template, manual page, catalogue and completion work from $prefix"
