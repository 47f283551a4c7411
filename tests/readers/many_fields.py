#!/usr/bin/python3
"""A dBASE III table of many fields, and whether a reader reads every one.

    many_fields.py write COUNT FILE.dbf     writes the table of COUNT fields
    many_fields.py csv COUNT FILE.csv       the same table as a CSV file
    many_fields.py command DBFMT COUNT FILE.dbf
                                            the command's conversion of that CSV file
                                            (FILE.in.csv) to FILE.dbf, FILE.csv and FILE.txt
    many_fields.py check READER COUNT FILE

The table: fields F001, F002, ... cycling through the types C, N, D and L,
three records whose every value tells its field and record apart (see
expected_value), so that a reader that drops, shifts or merges a field is
seen.  `write` is a writer of its own, by hand with struct after the dBASE
III layout (docs/files.md), independent of the library and the command.
`check` reads any dBASE file that holds this table, whoever wrote it, and
compares field names, types and every value; it does not check lengths or
decimals, which another writer may choose otherwise.

READER: dbfread, dbf (Python's dbf), pyshp, dbfdump (shapelib), ogrinfo
(GDAL), r (R's foreign::read.dbf through Rscript), libreoffice (soffice
--headless --convert-to csv).  The command's text files of the table are
read by ogrinfo and csv (Python's csv module) for a .csv FILE, and by
columns (each line cut where the header's cells start) for its
column-aligned FILE.txt; their values are read in the text forms the
command writes (dates MM/DD/YYYY, logicals T and F).  Exit 0 when every
field and value is read.
"""
import csv
import datetime
import os
import re
import struct
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_readers  # noqa: E402  (its dbfdump and ogrinfo value parsers)

TYPES = 'CNDL'
RECORDS = 3
LENGTHS = {'C': 10, 'N': 8, 'D': 8, 'L': 1}


def field_name(i):
    return 'F%03d' % (i + 1)


def field_type(i):
    return TYPES[i % len(TYPES)]


def expected_value(i, r):
    """Field i's value in record r: each C and N value unique to its field and record."""
    t = field_type(i)
    if t == 'C':
        return 'c%dr%d' % (i + 1, r)
    if t == 'N':
        return i + 1 + r * 0.25
    if t == 'D':
        return datetime.date(2026, r + 1, i % 28 + 1)
    return (i + r) % 2 == 0


def stored_text(i, r):
    value, t = expected_value(i, r), field_type(i)
    if t == 'C':
        return value.ljust(LENGTHS['C'])
    if t == 'N':
        return ('%.2f' % value).rjust(LENGTHS['N'])
    if t == 'D':
        return value.strftime('%Y%m%d')
    return 'T' if value else 'F'


def write(count, path):
    record_length = 1 + sum(LENGTHS[field_type(i)] for i in range(count))
    header_length = 32 + 32 * count + 1
    out = bytearray(struct.pack('<BBBBIHH20x', 0x03, 126, 12, 30, RECORDS, header_length, record_length))
    for i in range(count):
        t = field_type(i)
        out += struct.pack('<11sc4xBB14x', field_name(i).encode('ascii'), t.encode('ascii'), LENGTHS[t],
                           2 if t == 'N' else 0)
    out += b'\r'
    for r in range(RECORDS):
        out += b' ' + ''.join(stored_text(i, r) for i in range(count)).encode('ascii')
    out += b'\x1a'
    with open(path, 'wb') as f:
        f.write(out)


def write_csv(count, path):
    with open(path, 'w', newline='') as f:
        rows = csv.writer(f)
        rows.writerow([field_name(i) for i in range(count)])
        for r in range(RECORDS):
            rows.writerow([csv_text(i, r) for i in range(count)])


def csv_text(i, r):
    """The value as a CSV cell: dates as YYYY-MM-DD, which a reader of the CSV takes for a date, not a number."""
    if field_type(i) == 'D':
        return expected_value(i, r).isoformat()
    return stored_text(i, r).strip()


def convert_with_command(dbfmt, count, path):
    base = os.path.splitext(path)[0]
    write_csv(count, base + '.in.csv')
    run([dbfmt, 'convert', base + '.in.csv', '--dbf', path, '--csv', base + '.csv', '--txt', base + '.txt'])


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if done.returncode != 0:
        raise RuntimeError('%s exit %d: %s' % (command[0], done.returncode, done.stderr.decode('latin-1')[:300]))
    return done.stdout.decode('latin-1')


# ---- readers: each gives (field names, field types or None, records) -------

def read_dbfread(path):
    import dbfread
    table = dbfread.DBF(path)
    names = [f.name for f in table.fields]
    return names, [f.type for f in table.fields], [[rec[n] for n in names] for rec in table]


def read_dbf(path):
    import dbf
    with dbf.Table(path) as table:
        names = list(table.field_names)
        types = [chr(table.field_info(n).field_type) for n in names]
        return [n.upper() for n in names], types, [[rec[n] for n in names] for rec in table]


def read_pyshp(path):
    import shapefile
    with open(path, 'rb') as f:
        table = shapefile.Reader(dbf=f)
        described = table.fields[1:]  # the first is the deletion flag
        return [d[0] for d in described], [d[1] for d in described], [list(r) for r in table.iterRecords()]


def read_dbfdump(path):
    header = run(['dbfdump', '-h', path])
    names, types = [], []
    for line in header.splitlines():
        if line.startswith('Field ') and 'Title=`' in line:
            names.append(line.split('Title=`')[1].split("'")[0])
            types.append(line.split('Type=')[1][0])
    records = []
    for block in run(['dbfdump', '-m', '-r', path]).split('\nRecord: ')[1:]:
        lines = block.split('\n')[1:1 + len(names)]
        # dbfdump keeps a "C" field's trailing spaces; same() strips them.
        records.append([check_readers.dbfdump_value(line.split(': ', 1)[1], {'type': t})
                        for t, line in zip(types, lines)])
    return names, types, records


def text_value(i, text):
    """Field i's value from the command's text files."""
    t = field_type(i)
    if t == 'N':
        return float(text)
    if t == 'D':
        return datetime.datetime.strptime(text, '%m/%d/%Y').date()
    if t == 'L':
        return {'T': True, 'F': False}.get(text, text)
    return text


def text_rows(rows):
    return rows[0], None, [[text_value(i, v) for i, v in enumerate(row)] for row in rows[1:]]


def read_csv(path):
    with open(path, newline='', encoding='ascii') as f:
        return text_rows(list(csv.reader(f)))


def read_columns(path):
    with open(path, 'rb') as f:
        lines = f.read().decode('ascii').split('\r\n')[:-1]
    starts = [match.start() for match in re.finditer(r'\S+', lines[0])]
    return text_rows([[line[a:b].strip() for a, b in zip(starts, starts[1:] + [len(line)])] for line in lines])


def read_ogrinfo(path):
    out = run(['ogrinfo', '-ro', '-al', '-q', path])
    names, types, records = [], [], []
    for feature in out.split('\nOGRFeature(')[1:]:
        values = {}
        for line in feature.split('\n')[1:]:
            if line.startswith('  ') and ' = ' in line:
                key, value = line[2:].split(' = ', 1)
                name, ogr_type = key.rsplit(' (', 1)
                values[name] = value
                if not records:
                    names.append(name)
                    types.append(ogr_type.rstrip(')'))
        records.append([values.get(n, '(null)') for n in names])
    if path.endswith('.csv'):  # every field a String
        return text_rows([names] + records)
    letters = [{'String': 'C', 'Real': 'N', 'Integer': 'N', 'Integer64': 'N', 'Date': 'D'}.get(t, t) for t in types]
    # GDAL 3.6 reads "L" as a one-character string: the letters say C there.
    letters = [('L' if field_type(i) == 'L' and t == 'C' else t) for i, t in enumerate(letters)]
    return names, letters, [[check_readers.ogr_value(v, {'type': t}) for v, t in zip(r, letters)]
                            for r in records]


def read_r(path):
    script = 'd <- foreign::read.dbf(commandArgs(TRUE)[1], as.is = TRUE); write.csv(d, stdout(), row.names = FALSE)'
    rows = list(csv.reader(run(['Rscript', '-e', script, path]).splitlines()))
    return rows[0], None, [[parse_loose(v) for v in row] for row in rows[1:]]


def read_libreoffice(path):
    with tempfile.TemporaryDirectory() as folder:
        profile = 'file://' + os.path.join(folder, 'profile')
        run(['soffice', '-env:UserInstallation=' + profile, '--headless', '--convert-to', 'csv', '--outdir',
             folder, path])
        name = os.path.splitext(os.path.basename(path))[0] + '.csv'
        with open(os.path.join(folder, name), newline='', encoding='latin-1') as f:
            rows = list(csv.reader(f))
    # Calc puts the type and length in the first row: "F001,C,10".
    return [h.split(',')[0] for h in rows[0]], None, [[parse_loose(v) for v in row] for row in rows[1:]]


def parse_loose(text):
    """A value from a reader's text output: a date, a logical or a number where it reads as one."""
    for form in ('%Y-%m-%d', '%m/%d/%y', '%m/%d/%Y'):
        try:
            return datetime.datetime.strptime(text, form).date()
        except ValueError:
            pass
    if text in ('TRUE', 'FALSE'):
        return text == 'TRUE'
    try:
        return float(text)
    except ValueError:
        return text


READERS = {'dbfread': read_dbfread, 'dbf': read_dbf, 'pyshp': read_pyshp, 'dbfdump': read_dbfdump,
           'ogrinfo': read_ogrinfo, 'r': read_r, 'libreoffice': read_libreoffice, 'csv': read_csv,
           'columns': read_columns}


def same(expected, got, t):
    if isinstance(got, datetime.datetime):
        got = got.date()
    if t == 'N':
        try:
            return float(got) == expected
        except (TypeError, ValueError):
            return False
    if t == 'C' and isinstance(got, str):
        return got.strip() == expected
    return got == expected


def check(reader, count, path):
    names, types, records = READERS[reader](path)
    problems = []
    if names != [field_name(i) for i in range(count)]:
        problems.append('%d fields read (%s ... %s), expected %d' % (len(names), names[:2], names[-2:], count))
    if types is not None and types != [field_type(i) for i in range(len(types))]:
        problems.append('types %s' % ''.join(str(t)[0] for t in types))
    if len(records) != RECORDS:
        problems.append('%d records, expected %d' % (len(records), RECORDS))
    for r, record in enumerate(records[:RECORDS]):
        wrong = [field_name(i) for i in range(min(count, len(record)))
                 if not same(expected_value(i, r), record[i], field_type(i))]
        if wrong:
            problems.append('record %d: %d values differ (%s: %r)' % (r, len(wrong), wrong[0],
                                                                      record[int(wrong[0][1:]) - 1]))
    print('%s %s: %s' % (reader, path, '; '.join(problems) if problems else
                        'all %d fields and %d records read' % (count, RECORDS)))
    return 1 if problems else 0


def main():
    args = sys.argv[1:]
    if len(args) == 3 and args[0] in ('write', 'csv') and args[1].isdigit():
        (write if args[0] == 'write' else write_csv)(int(args[1]), args[2])
        return 0
    if len(args) == 4 and args[0] == 'command' and args[2].isdigit():
        convert_with_command(args[1], int(args[2]), args[3])
        return 0
    if len(args) == 4 and args[0] == 'check' and args[1] in READERS and args[2].isdigit():
        return check(args[1], int(args[2]), args[3])
    sys.exit(__doc__)


if __name__ == '__main__':
    sys.exit(main())
