#!/usr/bin/env bash
# Checks that a build reads the body paragraphs of Word files exactly as an older build did: the
# newer text without its table rows, box lines and notes must equal the older text byte for byte.
#   bench/docx_rows/same_paragraphs.sh OLD_VELTARIS_CORPUS NEW_VELTARIS_CORPUS FILE.docx...
set -euo pipefail
old=$1
new=$2
shift 2
status=0
for file in "$@"; do
  if diff <("$old" --no-cache --no-ocr "$file") \
          <("$new" --no-cache --no-ocr "$file" \
            | grep -vE "^\[[^]]* - Sezione: '.*', (Tabella [0-9]+, Riga [0-9]+|Riquadro [0-9]+)\]: |^\[[^]]* - Nota (finale )?[^]]*\]: ") \
          >/dev/null; then
    echo "same: $(basename "$file")"
  else
    echo "DIFFERENT: $(basename "$file")"
    status=1
  fi
done
exit $status
