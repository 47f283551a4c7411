#!/usr/bin/env bash
# The shared library exports the constructor, the destructor and the five
# operations of DbFormatter, nothing else, under the SONAME libdbfmt.so.1.
# Usage: check-exports.sh path/to/libdbfmt.so
set -euo pipefail
library=$1

expected='T DbFormatter::AddField(char, char const*)
T DbFormatter::AddRecord(int, ...)
T DbFormatter::DbFormatter()
T DbFormatter::WriteColumns(char const*)
T DbFormatter::WriteDbase(char const*)
T DbFormatter::WriteDelimited(char const*)
T DbFormatter::~DbFormatter()'

# "address type name"; the complete and base object constructors (and
# destructors) demangle alike, hence sort -u.
exported=$(nm -D --defined-only --demangle "$library" | cut -d' ' -f2- | LC_ALL=C sort -u)
if [ "$exported" != "$(LC_ALL=C sort <<<"$expected")" ]; then
    echo "exported symbols differ from DbFormatter's members:" >&2
    diff <(LC_ALL=C sort <<<"$expected") <(echo "$exported") >&2 || true
    exit 1
fi

soname=$(objdump -p "$library" | awk '$1 == "SONAME" { print $2 }')
if [ "$soname" != "libdbfmt.so.1" ]; then
    echo "SONAME is '$soname', not libdbfmt.so.1" >&2
    exit 1
fi
if [ ! -e "$(dirname "$library")/$soname" ]; then
    echo "no $soname beside $library for hosts to load" >&2
    exit 1
fi
echo "exports and SONAME as expected"
