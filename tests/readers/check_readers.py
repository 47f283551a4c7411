#!/usr/bin/python3
"""Reads the files that write_fixtures wrote with one independent reader and
checks every record's values against the tables below.

    check_readers.py READER FOLDER      READER: dbfread, dbfdump, ogrinfo, pyshp, csv

dbfread and pyshp run under /usr/bin/python3 (Debian's python3-dbfread and
python3-pyshp); dbfdump is shapelib's, ogrinfo GDAL's.  Numbers are compared
as numbers, exactly: the file's digits must give the very double that the
stored text gives.  Dates are compared as dates, logicals as booleans; "C"
values as each reader gives them (dbfdump keeps the trailing spaces of the
field, the others strip them; all but dbfread strip leading spaces too).
A reader that rejects or misreads a file that follows the format is listed
under KNOWN_LIMITATIONS with its message: that one check is reported, not
failed, as long as the reader still says exactly that.
"""
import csv
import datetime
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
HUGE_TEXT = 'a' * 65535 + 'b' * 34465
MONEY = [4780.17, 282.76, 2207.01, 8192.7, -2207.01, 1500.05]
# 123456789012345678 is stored with 15 digits: 1.23456789012346e+17.
MAGNITUDES = [1e20, 1.5e-07, -2.5e-07, 1e-10, 1.23456789012346e17]
# The comma-separated file's rows: names and values as they went in.
QUOTING = [['PART, SIZE', 'NOTE "X"'],
           ['Hinge "Heavy", 100 mm', 'Wood screw 2" brass'],
           ['"Quoted" start', ' spaced '],
           ['line\rfeed', 'a,b'],
           ['"', ',']]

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
        'fields': [field('NAME', 'C', 6), field('DAY', 'D', 8), field('RATE', 'F', 6, 3), field('OK', 'L', 1),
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
    # A field that no value widened has length 1 (readers refuse length 0).
    'norecords': {
        'fields': [field('NAME', 'C', 1), field('QTY', 'N', 1), field('DAY', 'D', 1), field('ATTM9', 'C', 1),
                   field('RATE', 'F', 1)],
        'records': [],
        'csv': [['NAME', 'QTY', 'DAY', 'AT', 'RATE']],
    },
    'norecords_logical': {
        'fields': [field('NAME', 'C', 1), field('OK', 'L', 1)],
        'records': [],
        'csv': [['NAME', 'OK']],
    },
    'longtext': {
        'fields': [field('LONG', 'C', 254), field('NEXT', 'C', 1)],
        'records': [['a' * 254, 'z']],
        'csv': [['LONG', 'NEXT'], [LONG_VALUE, 'z']],
    },
    # 10.5 padded to 2 decimals: the column is 5 wide for 10.50.
    'padded': {
        'fields': [field('QTY', 'N', 5, 2)],
        'records': [[10.5], [1.25]],
        'csv': [['QTY'], ['10.50'], ['1.25']],
    },
    # A mixed column: 10036042.9767873 padded to the 11 decimals of
    # 0.12345678901 is 20 characters, and the column as wide; a fixed-width
    # reader of the column-aligned file finds every value in its cell.
    'world': {
        'fields': [field('AREA', 'N', 20, 11), field('NAME', 'C', 7)],
        'records': [[10036042.9767873, 'Canada'], [0.12345678901, 'Fiji'], [-17.5, 'Nowhere']],
        'csv': [['AREA', 'NAME'], ['10036042.97678730000', 'Canada'], ['0.12345678901', 'Fiji'],
                ['-17.50000000000', 'Nowhere']],
        'txt': [['AREA', 'NAME'], ['10036042.97678730000', 'Canada'], ['0.12345678901', 'Fiji'],
                ['-17.50000000000', 'Nowhere']],
    },
    # inf, -inf and nan are blank in the dBASE file, a missing value to
    # every reader; the comma-separated file keeps their text.
    'nonfinite': {
        'fields': [field('QTY', 'N', 6, 3), field('RATE', 'F', 6, 3)],
        'records': [[None, None], [2.5, 2.5], [None, None], [None, None], [-0.125, -0.125]],
        'csv': [['QTY', 'RATE'], ['inf', 'inf'], ['2.500', '2.500'], ['-inf', '-inf'], ['nan', 'nan'],
                ['-0.125', '-0.125']],
    },
    # A missing logical is "?" in the dBASE file (null pointer, a record that
    # ends early, a column no value reached), empty in the text files.
    'logicals': {
        'fields': [field('NAME', 'C', 7), field('OK', 'L', 1), field('NEVER', 'L', 1)],
        'records': [['yes', True, None], ['unknown', None, None], ['no', False, None], ['short', None, None]],
        'csv': [['NAME', 'OK', 'NEVER'], ['yes', 'T', ''], ['unknown', '', ''], ['no', 'F', ''],
                ['short', '', '']],
    },
    # A text longer than a width can say: its first 254 bytes in the dBASE
    # file, whole in both text files.
    'hugetext': {
        'fields': [field('TEXT', 'C', 254), field('NEXT', 'C', 1)],
        'records': [['a' * 254, 'z'], ['short', 'y']],
        'csv': [['TEXT', 'NEXT'], [HUGE_TEXT, 'z'], ['short', 'y']],
        'txt_lines': ['TEXT'.ljust(65537) + 'NEXT'.ljust(6), HUGE_TEXT + '  ' + 'z'.ljust(6),
                      'short'.ljust(65537) + 'y'.ljust(6)],
    },
    # One field: an empty or missing value is a record of its own ("").
    'onefield': {
        'fields': [field('NOTE', 'C', 5)],
        'records': [['first'], [''], [''], ['last']],
        'csv': [['NOTE'], ['first'], [''], [''], ['last']],
    },
    # The decimal count is the stored texts' (2), not the binary fraction's.
    'money': {
        'fields': [field('PRICE', 'N', 8, 2), field('COST', 'F', 8, 2)],
        'records': [[p, p] for p in MONEY],
        'csv': [['PRICE', 'COST']] + [['%.2f' % p] * 2 for p in MONEY],
    },
    # -0.5 padded to 3 decimals, -0.500, makes the column 6 wide.
    'fractions': {
        'fields': [field('RATE', 'F', 6, 3)],
        'records': [[2.25], [-0.5], [3.125]],
        'csv': [['RATE'], ['2.250'], ['-0.500'], ['3.125']],
    },
    'quoting': {
        'fields': [field('PART, SIZE', 'C', 21), field('NOTE "X"', 'C', 19)],
        'records': [[t.rstrip(' ') for t in r] for r in QUOTING[1:]],
        'csv': QUOTING,
    },
    # Stored as 1e+20, 1.5e-07, -2.5e-07, 1e-10 and 1.23456789012346e+17; the
    # dBASE file holds their point forms, padded to 10 decimals (width 32,
    # for 100000000000000000000.0000000000).
    'magnitudes': {
        'fields': [field('AMOUNT', 'N', 32, 10), field('RATE', 'F', 32, 10)],
        'records': [[v, v] for v in MAGNITUDES],
        'csv': [['AMOUNT', 'RATE']] + [['%.15g' % v] * 2 for v in MAGNITUDES],
    },
    # Widths and decimals a host set: no number but the stored one, or
    # stars (A: 1e+19 has 20 digits), a missing value to every reader; -.5
    # for -0.5 in 3 bytes.  The comma-separated file keeps every number.
    'hostfigures': {
        'fields': [field('A', 'N', 19, 15), field('B', 'N', 18, 15), field('C', 'N', 3, 1), field('D', 'N', 4, 3)],
        'records': [[None, 2.22222222222222e17, -0.5, 2.5]],
        'csv': [['A', 'B', 'C', 'D'], ['1e+19', '2.22222222222222e+17', '-0.5', '2.500']],
    },
    # Missing values before and after given ones; NEVER only ever receives
    # missing values, so its width is 0 and its length 1.
    'missing': {
        'fields': [field('NAME', 'C', 4), field('QTY', 'N', 3, 1), field('DAY', 'D', 8), field('OK', 'L', 1),
                   field('RATE', 'F', 5, 2), field('ATTM9', 'C', 8), field('NEVER', 'N', 1)],
        'records': [['Bolt', None, D(2026, 12, 30), None, -1.25, '', None],
                    ['', 7.5, None, True, None, '12000000', None],
                    ['', None, None, None, None, '', None]],
        'csv': [['NAME', 'QTY', 'DAY', 'OK', 'RATE', 'AT', 'NEVER'],
                ['Bolt', '', '12/30/2026', '', '-1.25', '', ''],
                ['', '7.5', '', 'T', '', '12:00:00.00', ''],
                ['', '', '', '', '', '', '']],
    },
}

# (reader, fixture): the message with which the reader refuses the file.
# None at present: dbfread's refusal of a logical field of length 0 and
# GDAL's of a table whose fields all had length 0 ended when such fields
# got length 1.
KNOWN_LIMITATIONS = {}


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
        return float(actual) == expected
    return actual == expected


def compare_records(fields, expected, got, failures, where):
    failures.check(len(got) == len(expected), '%s: %d records, expected %d' % (where, len(got), len(expected)))
    for r, (want, have) in enumerate(zip(expected, got)):
        for i, f in enumerate(fields):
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
    if f['type'] == 'L':
        # shapelib's null test for "L" is "?" alone: a blank reads as false
        # once a reader takes "L" for a Boolean, so it is not a missing value.
        return {'T': True, 'F': False, '?': None}.get(text, 'blank' if text == '' else text)
    if text == '' or text == '*' * len(text):
        return None  # shapelib's null: a blank, or a field of stars
    if f['type'] == 'D':
        return D(int(text[:4]), int(text[4:6]), int(text[6:8]))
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
              for r in without_leading_spaces(fixture)]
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
        # GDAL 3.6 reads "L" fields as text, and shows the unknown mark "?".
        return {'T': True, 'F': False, '1': True, '0': False, '?': None}[text]
    return float(text)


def check_ogrinfo(fixture, path, failures):
    fields = FIXTURES[fixture]['fields']
    code, out, err = run(['ogrinfo', '-ro', '-al', '-q', path])
    if code != 0:
        return 'ogrinfo exit %d: %s' % (code, ' '.join((out + err).strip().splitlines()[:2]))
    records, ogr_types = [], {}
    for feature in re.split(r'\nOGRFeature\([^)]*\):\d+\n', out)[1:]:
        values = {}
        for line in feature.split('\n'):
            match = re.match(r'^  (.+?) \((\w+)\) = (.*)$', line)
            if match:
                values[match.group(1)] = match.group(3)
                ogr_types[match.group(1)] = match.group(2)
        # GDAL leaves out a null date, and reads an all-space "C" field as null.
        record = []
        for f in fields:
            value = ogr_value(values.get(f['name'], '(null)'), f)
            record.append('' if value is None and f['type'] == 'C' else value)
        records.append(record)
    # A numeric field with decimals must be a column of reals: GDAL takes
    # one whose descriptor says 0 decimals for integers and drops fractions.
    for f in fields:
        if f['type'] in 'FN' and f['decimals'] > 0 and f['name'] in ogr_types:
            failures.check(ogr_types[f['name']] == 'Real',
                           'ogrinfo %s: %s read as %s' % (fixture, f['name'], ogr_types[f['name']]))
    failures.check(not err.strip(), 'ogrinfo %s: %s' % (fixture, err.strip()))
    compare_records(fields, without_leading_spaces(fixture), records, failures, 'ogrinfo %s' % fixture)
    return None


def without_leading_spaces(fixture):
    """The expected records with the leading spaces of "C" values dropped, as all readers but dbfread give them."""
    fields = FIXTURES[fixture]['fields']
    return [[v.lstrip(' ') if f['type'] == 'C' else v for v, f in zip(r, fields)]
            for r in FIXTURES[fixture]['records']]


def check_pyshp(fixture, path, failures):
    import shapefile
    with open(path, 'rb') as dbf:
        table = shapefile.Reader(dbf=dbf)
        # The first field pyshp lists is the deletion flag.
        fields = [field(name, t, length, decimals) for name, t, length, decimals in table.fields[1:]]
        failures.check(fields == FIXTURES[fixture]['fields'], 'pyshp %s: fields %r' % (fixture, fields))
        failures.check(table.numRecords == len(FIXTURES[fixture]['records']),
                       'pyshp %s: header record count %d' % (fixture, table.numRecords))
        records = [list(record) for record in table.iterRecords()]
    compare_records(FIXTURES[fixture]['fields'], without_leading_spaces(fixture), records, failures,
                    'pyshp %s' % fixture)


def check_csv(fixture, folder, failures):
    path = os.path.join(folder, fixture + '.csv')
    with open(path, 'rb') as f:
        raw = f.read()
    failures.check(raw.endswith(b'\r\n') and raw.count(b'\n') == raw.count(b'\r\n'),
                   'csv %s: a line does not end with CR LF' % fixture)
    with open(path, newline='', encoding='ascii') as f:
        rows = list(csv.reader(f))
    failures.check(rows == FIXTURES[fixture]['csv'], 'csv %s: rows %r' % (fixture, rows[:8]))
    check_columns_file(fixture, os.path.join(folder, fixture + '.txt'), failures)


def check_columns_file(fixture, path, failures):
    """The column-aligned file read as a fixed-width reader does: each line cut where the header's cells start."""
    with open(path, 'rb') as f:
        lines = f.read().decode('ascii').split('\r\n')[:-1]
    if 'txt_lines' in FIXTURES[fixture]:
        failures.check(lines == FIXTURES[fixture]['txt_lines'], 'txt %s: lines differ' % fixture)
    if 'txt' not in FIXTURES[fixture]:
        return
    starts = [match.start() for match in re.finditer(r'\S+', lines[0])]
    rows = [[line[a:b].strip() for a, b in zip(starts, starts[1:] + [len(line)])] for line in lines]
    failures.check(rows == FIXTURES[fixture]['txt'], 'txt %s: rows %r' % (fixture, rows))


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ('dbfread', 'dbfdump', 'ogrinfo', 'pyshp', 'csv'):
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
            elif reader == 'pyshp':
                check_pyshp(fixture, path, failures)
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
