#!/bin/sh
# Writes the fixtures made by GDAL's ogr2ogr (Debian's gdal-bin) and by
# LibreOffice's headless dBASE export (libreoffice-calc):
# - gdal_cp1252.dbf and .cpg: a CSV in UTF-8 written as a dBASE III table
#   in cp1252, numbers and dates typed by GDAL, missing numbers as GDAL
#   writes them (all '*');
# - gdal_utf8.dbf and .cpg: the same in UTF-8 (language driver byte 0);
# - gdal_iso885915.dbf and .cpg: names with the euro sign and the letters
#   that ISO-8859-15 has in place of ISO-8859-1's signs, in ISO-8859-15
#   (byte 29 is 0: only the .cpg names it);
# - lo_cp1252.dbf: a sheet of the same kind saved as dBASE in cp1252.
# The date of the last change is set to 2026-01-02 in each writer's form
# of the year byte, so that a rerun writes the same bytes.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fix_date() {
    year=$(od -An -tu1 -j1 -N1 "$1" | tr -d ' ')
    if [ "$year" -lt 100 ]; then year=26; else year=126; fi
    printf "\\$(printf '%03o' "$year")\\001\\002" | dd of="$1" bs=1 seek=1 conv=notrunc status=none
}

printf 'name,amount,born\nZoé,12.5,2026-01-02\nÅsa Öberg,-3,\n,,2000-12-31\n' > "$work/people.csv"
for encoding in CP1252 UTF-8; do
    out="$work/$encoding"
    ogr2ogr -f 'ESRI Shapefile' -oo AUTODETECT_TYPE=YES -lco ENCODING="$encoding" "$out" "$work/people.csv"
    name=gdal_$(echo "$encoding" | tr 'A-Z' 'a-z' | tr -d '-')
    cp "$out/people.dbf" "$here/$name.dbf"
    cp "$out/people.cpg" "$here/$name.cpg"
    fix_date "$here/$name.dbf"
done

printf 'name,price\nŒuvre € 5,5\nŠárka Žižka,\n' > "$work/latin9.csv"
ogr2ogr -f 'ESRI Shapefile' -oo AUTODETECT_TYPE=YES -lco ENCODING=ISO-8859-15 "$work/latin9" "$work/latin9.csv"
cp "$work/latin9/latin9.dbf" "$here/gdal_iso885915.dbf"
cp "$work/latin9/latin9.cpg" "$here/gdal_iso885915.cpg"
fix_date "$here/gdal_iso885915.dbf"

printf 'NAME,AMOUNT,BORN,OK\nZoé,12.5,2026-01-02,TRUE\nÅsa,-3,,FALSE\n,,2000-12-31,\n' > "$work/sheet.csv"
# Comma-separated, quoted with '"', UTF-8 (76), from line 1; saved in
# cp1252 (1).
soffice --headless --norestore -env:UserInstallation="file://$work/profile" \
    --infilter='CSV:44,34,76,1' --convert-to 'dbf:dBase:1' --outdir "$work/lo" "$work/sheet.csv" >/dev/null 2>&1
cp "$work/lo/sheet.dbf" "$here/lo_cp1252.dbf"
fix_date "$here/lo_cp1252.dbf"
