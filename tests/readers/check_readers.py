#!/usr/bin/python3
"""Reads the files that write_fixtures wrote with one independent reader and
checks every record's values against the tables below.

    check_readers.py READER FOLDER      READER: dbfread, dbfdump, ogrinfo, csv

dbfread runs under /usr/bin/python3 (Debian's python3-dbfread); dbfdump is
shapelib's, ogrinfo GDAL's.  Numbers are compared as numbers, dates as dates,
logicals as booleans; "C" values as each reader gives them (dbfdump keeps the
trailing spaces of the field, the others strip them).  A reader that rejects
or misreads a file that follows the format is listed under KNOWN_LIMITATIONS
with its message: that one check is reported, not failed, as long as the
reader still says exactly that.
"""
import csv
import datetime
import math
import os
import re
import subprocess
import sys

D = datetime.date


def field(name, type_letter, length, decimals=0):
    return {'name': name, 'type': type_letter, 'length': length, 'decimals': decimals}


def sixty_four_fields():
    fields, record, row, names = [], [], [], []
    for g in range(16):
        fields += [field('C%d' % g, 'C', len('c%d' % g)), field('N%d' % g, 'N', len('%d.5' % g), 1),
                   field('L%d' % g, 'L', 1), field('D%d' % g, 'D', 8)]
        record += ['c%d' % g, g + 0.5, g % 2 == 0, D(2026, 1, g + 1)]
        row += ['c%d' % g, '%d.5' % g, 'T' if g % 2 == 0 else 'F', '01/%02d/2026' % (g + 1)]
        names += ['C%d' % g, 'N%d' % g, 'L%d' % g, 'D%d' % g]
    return {'fields': fields, 'records': [record, record], 'csv': [names, row, row]}


LONG_VALUE = 'a' * 254 + 'b' * 46

# Each table as it stands in the dBASE file (descriptor names, types,
# lengths and decimal bytes; None for a missing value) and the rows that
# Python's csv module should give for the comma-separated file.
FIXTURES = {
    'road': {
        'fields': [field('NAME', 'C', 4), field('QTY', 'N', 5, 2), field('DAY', 'D', 8)],
        'records': [['Bolt', 1.5, D(2026, 12, 30)], ['Nut', 12.25, D(2027, 1, 15)]],
        'csv': [['NAME', 'QTY', 'DAY'], ['Bolt', '1.50', '12/30/2026'], ['Nut', '12.25', '01/15/2027']],
    },
    'types': {
        'fields': [field('NAME', 'C', 6), field('DAY', 'D', 8), field('RATE', 'F', 6), field('OK', 'L', 1),
                   field('QTY', 'N', 3), field('ATTM9', 'C', 8)],
        'records': [['Bolt', D(2026, 12, 30), 2.5, True, 12, '13453099'],
                    ['Nut M6', D(2027, 1, 1), -0.125, False, -3, '00000001'],
                    ['Washer', None, None, None, None, '']],
        'csv': [['NAME', 'DAY', 'RATE', 'OK', 'QTY', 'AT'],
                ['Bolt', '12/30/2026', '2.500', 'T', '12', '13:45:30.99'],
                ['Nut M6', '01/01/2027', '-0.125', 'F', '-3', '00:00:00.01'],
                ['Washer', '', '', '', '', '']],
    },
    'fields64': sixty_four_fields(),
    'norecords': {
        'fields': [field('NAME', 'C', 0), field('QTY', 'N', 0), field('DAY', 'D', 0), field('ATTM9', 'C', 0),
                   field('RATE', 'F', 0)],
        'records': [],
        'csv': [['NAME', 'QTY', 'DAY', 'AT', 'RATE']],
    },
    'norecords_logical': {
        'fields': [field('NAME', 'C', 0), field('OK', 'L', 0)],
        'records': [],
        'csv': [['NAME', 'OK']],
    },
    'longtext': {
        'fields': [field('LONG', 'C', 254), field('NEXT', 'C', 1)],
        'records': [['a' * 254, 'z']],
        'csv': [['LONG', 'NEXT'], [LONG_VALUE, 'z']],
    },
    'overflow': {
        'fields': [field('QTY', 'N', 4, 2)],
        'records': [[10.5], [1.25]],
        'csv': [['QTY'], ['10.50'], ['1.25']],
    },
    'decimals12': {
        'fields': [field('RATE', 'F', 6), field('AMOUNT', 'N', 6, 12)],
        'records': [[8192.7, 8192.7]],
        'csv': [['RATE', 'AMOUNT'], ['8192.700000000000', '8192.700000000000']],
    },
}

# (reader, fixture): the message with which the reader refuses the file.
KNOWN_LIMITATIONS = {
    # dbfread refuses a logical field of length 0, which a table without
    # records (or whose records hold no logical value) has.
    ('dbfread', 'norecords_logical'): 'Field type L must have length 1 (was 0)',
    # GDAL 3.6 cannot open a table of two or more fields that all have
    # length 0 (a table without records).
    ('ogrinfo', 'norecords'): 'Unable to open datasource',
    ('ogrinfo', 'norecords_logical'): 'Unable to open datasource',
}
# GDAL reads an "F" field, whose decimal byte is 0, as an integer field and
# drops the fraction, warning with this message; such values are reported,
# not compared, while the warning stands.
GDAL_FLOAT_AS_INTEGER = "parsed incompletely to integer"


class Failures:
    def __init__(self):
        self.messages = []

    def check(self, condition, message):
        if not condition:
            self.messages.append(message)


def same_value(expected, actual, type_letter):
    if expected is None or actual is None:
        return expected is None and actual is None
    if type_letter in 'FN':
        return math.isclose(float(actual), expected, rel_tol=1e-12, abs_tol=0.0)
    return actual == expected


def compare_records(fields, expected, got, failures, where, skip=lambda i, r, e: False):
    failures.check(len(got) == len(expected), '%s: %d records, expected %d' % (where, len(got), len(expected)))
    for r, (want, have) in enumerate(zip(expected, got)):
        for i, f in enumerate(fields):
            if skip(i, r, want[i]):
                continue
            failures.check(same_value(want[i], have[i], f['type']),
                           '%s record %d %s: got %r, expected %r' % (where, r, f['name'], have[i], want[i]))


def run(command):
    done = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    return done.returncode, done.stdout.decode('latin-1'), done.stderr.decode('latin-1')


# ---- readers ---------------------------------------------------------------

def check_dbfread(fixture, path, failures):
    import dbfread
    table = dbfread.DBF(path, char_decode_errors='strict')
    fields = [field(f.name, f.type, f.length, f.decimal_count) for f in table.fields]
    failures.check(fields == FIXTURES[fixture]['fields'], 'dbfread %s: fields %r' % (fixture, fields))
    failures.check(table.header.numrecords == len(FIXTURES[fixture]['records']),
                   'dbfread %s: header record count %d' % (fixture, table.header.numrecords))
    written = datetime.date.fromtimestamp(os.path.getmtime(path))
    failures.check(table.date in (written, written - datetime.timedelta(days=1)),
                   'dbfread %s: date of last update %r, file written %r' % (fixture, table.date, written))
    records = [[record[f.name] for f in table.fields] for record in table]
    compare_records(FIXTURES[fixture]['fields'], FIXTURES[fixture]['records'], records, failures,
                    'dbfread %s' % fixture)


def dbfdump_value(text, f):
    if f['type'] == 'C':
        return text  # the field as stored, trailing spaces included
    text = text.strip()
    if text == '':
        return None
    if f['type'] == 'D':
        return D(int(text[:4]), int(text[4:6]), int(text[6:8]))
    if f['type'] == 'L':
        return {'T': True, 'F': False}[text]
    return float(text)


def check_dbfdump(fixture, path, failures):
    fields = FIXTURES[fixture]['fields']
    code, header, err = run(['dbfdump', '-h', path])
    failures.check(code == 0, 'dbfdump -h %s: exit %d %s' % (fixture, code, err))
    described = re.findall(r"Field (\d+): Type=(\w)/\w+, Title=`([^']*)', Width=(\d+), Decimals=(\d+)", header)
    failures.check([field(n, t, int(w), int(d)) for _, t, n, w, d in described] == fields,
                   'dbfdump %s: fields %r' % (fixture, described))

    # -r: the values as shapelib reads them from the file, not reformatted.
    code, out, err = run(['dbfdump', '-m', '-r', path])
    failures.check(code == 0, 'dbfdump -m -r %s: exit %d %s' % (fixture, code, err))
    records = []
    for block in out.split('\nRecord: ')[1:]:
        lines = block.split('\n')[1:1 + len(fields)]
        values = []
        for f, line in zip(fields, lines):
            failures.check(line.startswith(f['name'] + ': '), 'dbfdump %s: line %r' % (fixture, line))
            values.append(dbfdump_value(line[len(f['name']) + 2:], f))
        records.append(values)
    padded = [[v.ljust(f['length']) if f['type'] == 'C' else v for f, v in zip(fields, r)]
              for r in FIXTURES[fixture]['records']]
    compare_records(fields, padded, records, failures, 'dbfdump %s' % fixture)


def ogr_value(text, f):
    if text == '(null)':
        return None
    if f['type'] == 'C':
        return text
    if f['type'] == 'D':
        year, month, day = text.split('/')
        return D(int(year), int(month), int(day))
    if f['type'] == 'L':
        return {'T': True, 'F': False, '1': True, '0': False}[text]
    return float(text)


def check_ogrinfo(fixture, path, failures):
    fields = FIXTURES[fixture]['fields']
    code, out, err = run(['ogrinfo', '-ro', '-al', '-q', path])
    if code != 0:
        return 'ogrinfo exit %d: %s' % (code, ' '.join((out + err).strip().splitlines()[:2]))
    records = []
    for feature in re.split(r'\nOGRFeature\([^)]*\):\d+\n', out)[1:]:
        values = {}
        for line in feature.split('\n'):
            match = re.match(r'^  (\S+) \((.*?)\) = (.*)$', line)
            if match:
                values[match.group(1)] = match.group(3)
        # GDAL leaves out a null date, and reads an all-space "C" field as null.
        record = []
        for f in fields:
            value = ogr_value(values.get(f['name'], '(null)'), f)
            record.append('' if value is None and f['type'] == 'C' else value)
        records.append(record)

    def float_read_as_integer(i, r, want):
        f = fields[i]
        known = (f['type'] == 'F' and f['decimals'] == 0 and want is not None and want != int(want)
                 and GDAL_FLOAT_AS_INTEGER in err)
        if known:
            print('KNOWN LIMITATION: ogrinfo %s record %d %s: %s (got %r, file holds %r)'
                  % (fixture, r, f['name'], GDAL_FLOAT_AS_INTEGER, records[r][i], want))
        return known

    compare_records(fields, FIXTURES[fixture]['records'], records, failures, 'ogrinfo %s' % fixture,
                    skip=float_read_as_integer)
    return None


def check_csv(fixture, folder, failures):
    path = os.path.join(folder, fixture + '.csv')
    with open(path, 'rb') as f:
        raw = f.read()
    failures.check(raw.endswith(b'\r\n') and raw.count(b'\n') == raw.count(b'\r\n'),
                   'csv %s: a line does not end with CR LF' % fixture)
    with open(path, newline='', encoding='ascii') as f:
        rows = list(csv.reader(f))
    failures.check(rows == FIXTURES[fixture]['csv'], 'csv %s: rows %r' % (fixture, rows))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('dbfread', 'dbfdump', 'ogrinfo', 'csv'):
        sys.exit(__doc__)
    reader, folder = sys.argv[1], sys.argv[2]
    failures = Failures()
    for fixture in FIXTURES:
        path = os.path.join(folder, fixture + '.dbf')
        refusal = None
        try:
            if reader == 'dbfread':
                check_dbfread(fixture, path, failures)
            elif reader == 'dbfdump':
                check_dbfdump(fixture, path, failures)
            elif reader == 'ogrinfo':
                refusal = check_ogrinfo(fixture, path, failures)
            else:
                check_csv(fixture, folder, failures)
        except Exception as error:  # a reader that raises refuses the file
            refusal = '%s: %s' % (type(error).__name__, error)
        known = KNOWN_LIMITATIONS.get((reader, fixture))
        if refusal is None:
            if known:
                print('%s %s: read, although listed as a known limitation (%s)' % (reader, fixture, known))
            continue
        if known and known in refusal:
            print('KNOWN LIMITATION: %s refuses %s.dbf: %s' % (reader, fixture, refusal))
        else:
            failures.messages.append('%s %s: %s' % (reader, fixture, refusal))
    for message in failures.messages:
        print('FAIL', message)
    print('%s: %s' % (reader, 'failed' if failures.messages else 'every table read as written'))
    return 1 if failures.messages else 0


if __name__ == '__main__':
    sys.exit(main())
