#!/bin/sh
# catalogue_complete.sh XGETTEXT MSGCMP CATALOGUE.po TEMPLATE.pot SOURCE_DIR
# Fails, naming each message, when a message of the sources has no translation in the
# catalogue (untranslated and fuzzy entries count as missing).
set -eu
xgettext=$1 msgcmp=$2 po=$3 pot=$4 sources=$5
"$xgettext" --language=C++ --from-code=UTF-8 --keyword=_ --keyword=N_ --package-name=papergen \
  -o "$pot" "$sources"/*.cpp
"$msgcmp" "$po" "$pot"
