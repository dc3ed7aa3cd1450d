#!/usr/bin/env bash
# Writes the .xls workbooks of the tests (tests/data/*.xls) and the import template that ships beside the
# program (assets/data/template.xls) from their readable sources, with LibreOffice Calc. The results are
# committed, so neither the build nor the tests need LibreOffice; run this after changing a source.
#   apt-get install libreoffice-calc-nogui && tests/data/make_fixtures.sh
set -euo pipefail

HERE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ROOT="$(cd "$HERE/../.." && pwd)"
SOURCES="$HERE/sources"
WORK="$(mktemp -d)"
trap 'rm -rf "$WORK"' EXIT

# A profile of its own, so a running LibreOffice does not take the conversion over.
soffice_convert() {
    soffice -env:UserInstallation="file://$WORK/profile" --headless --convert-to 'xls:MS Excel 97' \
        --outdir "$WORK/out" "$@" >/dev/null
}

# CSV as UTF-8, comma-separated, double-quoted texts, read with the decimal point of en-US.
soffice_convert --infilter='CSV:44,34,76,1,,1033' "$SOURCES"/*.csv
soffice_convert "$SOURCES"/*.fods "$ROOT/assets/data/template.fods"
# The template's questions saved as an .xlsx workbook, which the import names as such instead of reading.
soffice -env:UserInstallation="file://$WORK/profile" --headless --convert-to 'xlsx:Calc MS Excel 2007 XML' \
    --infilter='CSV:44,34,76,1,,1033' --outdir "$WORK/xlsx" "$SOURCES/template_layout.csv" >/dev/null
cp "$WORK/xlsx/template_layout.xlsx" "$HERE/template_layout.xlsx"

for f in "$WORK"/out/*.xls; do
    name="$(basename "$f")"
    if [ "$name" = template.xls ]; then
        cp "$f" "$ROOT/assets/data/template.xls"
    else
        cp "$f" "$HERE/$name"
    fi
done

# Damaged workbooks: the first half of a real one, and a text file under an .xls name.
size="$(stat -c %s "$HERE/template_layout.xls")"
head -c "$((size / 2))" "$HERE/template_layout.xls" >"$HERE/broken_truncated.xls"
printf '题号,题型,题目\n1,必答题,这是一个改了扩展名的文本文件\n' >"$HERE/broken_text.xls"

ls -l "$HERE"/*.xls "$HERE"/*.xlsx "$ROOT/assets/data/template.xls"
