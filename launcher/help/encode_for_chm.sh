#!/bin/sh
# encode_for_chm.sh FROM TO: the help's sources as a help compiler for the project's language
# (0x804, Chinese PRC) reads them: GBK bytes, and every page saying so. The pages themselves are
# written in UTF-8, which the launcher's own help window shows as they are.
set -eu
from=$1 to=$2
rm -rf "$to"
mkdir -p "$to"
for f in "$from"/*; do
  name=$(basename "$f")
  case "$name" in
    *.sh) continue ;;
  esac
  sed -e 's/charset="\{0,1\}utf-8"\{0,1\}/charset=gb2312/I' "$f" | iconv -f UTF-8 -t GBK >"$to/$name"
done
