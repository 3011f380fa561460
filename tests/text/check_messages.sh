#!/usr/bin/env bash
# Every message of the sources has its Russian in po/ru.po, translated and
# not fuzzy, with the same printf conversions (msgfmt --check).
#   check_messages.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
pot=$(mktemp --suffix=.pot)
trap 'rm -f "$pot"' EXIT
"$source_dir/scripts/extract-messages" "$pot"
msgcmp "$source_dir/po/ru.po" "$pot"
msgfmt --check-format --check-header -o /dev/null "$source_dir/po/ru.po"
