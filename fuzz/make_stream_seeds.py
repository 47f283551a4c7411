#!/usr/bin/python3
"""Writes the seeds of the streaming path's differential fuzz target into
fuzz/corpus_stream_differential/: the command's CSV and dBASE fixtures,
and small tables whose figures change in a later part (a wider value, more
decimals, a type that a later row refutes).  A seed is the option byte
(bits 0-3 the option set, bit 4 the plan's --schema, bits 5-7 the part
size), the input byte (bits 0-1: 0 CSV text, 1 a dBASE table made of the
CSV text, 2 a dBASE table's bytes; bits 2-3 the outputs), then the input, as
fuzz/stream_differential_target.cpp reads it.  Standard library only.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', 'tests', 'command', 'data')
OUT = os.path.join(HERE, 'corpus_stream_differential')

# The option sets of the target's kOptionSets, by what they give.
PLAIN, ALL_TEXT, NO_HEADER, SEMICOLON, DECIMAL_COMMA, CP1252_INPUT, STRICT, SELECT = range(8)
CP1252_OUTPUT, NULL_JOIN, DATE_FORMS, SPREADSHEET, EXCLUDE, COMMENT, WHITESPACE, NO_HEADER_PIN = range(8, 16)
SCHEMA = 16
# The part sizes of kPartSizes, by index.
PART_1, PART_2, PART_3, PART_4, PART_7, PART_16, PART_100, PART_OWN = range(8)
CSV, DBASE_MADE, DBASE_BYTES = range(3)
# The outputs of kOutputSets, by index, shifted into the input byte.
DBASE_ALONE, TEXT_FILES, COLUMNS_ALONE = (1 << 2, 2 << 2, 3 << 2)


def read(*parts):
    path = os.path.join(DATA, *parts)
    if not os.path.exists(path):
        return b''
    with open(path, 'rb') as f:
        return f.read()


def seed(options, part, source, data):
    return bytes([options | part << 5, source]) + data


def dbase_bytes(name):
    table = read('dbase', name + '.dbf')
    memo = read('dbase', name + '.dbt') + read('dbase', name + '.fpt')
    return struct.pack('<H', len(table)) + table + memo


def dbase_table(fields, records, deleted=()):
    """A dBASE III table's bytes: fields as (name, type, length, decimals),
    records as tuples of texts, those of deleted flagged so."""
    header_length = 32 + 32 * len(fields) + 1
    record_length = 1 + sum(length for _, _, length, _ in fields)
    header = struct.pack('<BBBBIHH20x', 3, 126, 1, 2, len(records), header_length, record_length)
    for name, kind, length, decimals in fields:
        header += struct.pack('<11sc4xBB14x', name.encode(), kind.encode(), length, decimals)
    body = b''
    for i, record in enumerate(records):
        body += b'*' if i in deleted else b' '
        for (_, kind, length, _), text in zip(fields, record):
            cell = text.encode('latin-1')
            body += cell.rjust(length) if kind == 'N' else cell.ljust(length)
    table = header + b'\r' + body + b'\x1a'
    return struct.pack('<H', len(table)) + table


def later_dbase_parts():
    """dBASE tables whose later records are deleted, wider or missing."""
    fields = [('ID', 'N', 4, 0), ('NAME', 'C', 12, 0), ('AMOUNT', 'N', 9, 3), ('DAY', 'D', 8, 0),
              ('OK', 'L', 1, 0)]
    records = [('1', 'a', '1.500', '20240101', 'T'), ('2', 'b', '2.500', '20240202', 'F'),
               ('3', 'c', '', '', '?'), ('4', 'a longer one', '4444.125', '20241231', 'Y'),
               ('5', 'e', '-5.000', '20250101', 'N')]
    return {
        'dbase_deleted_later': (PLAIN, PART_1, DBASE_BYTES, dbase_table(fields, records, {2, 3})),
        'dbase_deleted_first': (SELECT, PART_2, DBASE_BYTES, dbase_table(fields, records, {0})),
        'dbase_missing_later': (ALL_TEXT | SCHEMA, PART_1, DBASE_BYTES, dbase_table(fields, records)),
        'dbase_cp1252_later': (CP1252_INPUT, PART_1, DBASE_BYTES,
                               dbase_table(fields, records[:3] + [('9', 'caf\xe9 \x80', '1', '', 'T')])),
    }


def later_parts():
    """Tables whose later rows change what the first rows settled."""
    return {
        'wider_later': (PLAIN, PART_1, CSV, b'A,B\n1,x\n2,y\n3,z\n12345,a much longer text\n'),
        'more_decimals_later': (PLAIN, PART_2, CSV, b'N,M\n1.5,1\n2.5,2\n3.25,3\n4.125,4.5\n-0.0625,5\n'),
        'number_refuted_later': (PLAIN, PART_1, CSV, b'X,Y\n1,2\n2,3\n3,4\nabc,5\n'),
        'date_refuted_later': (PLAIN, PART_2, CSV, b'D\n2024-01-02\n2024-02-03\n2024-03-04\n2024-13-45\n'),
        'logical_refuted_later': (PLAIN, PART_3, CSV, b'L\nT\nF\ny\nn\nmaybe\n'),
        'integer_then_fraction': (PLAIN, PART_1, CSV, b'I\n1\n22\n333\n4444.5\n'),
        'long_text_later': (PLAIN, PART_2, CSV, b'T\nshort\nshort\n' + b'w' * 300 + b'\n'),
        'utf8_text_later': (PLAIN, PART_1, CSV, 'T,U\na,1\nb,2\nM\u00fcller \u6771\u4eac,3\n'.encode()),
        'substitute_later': (CP1252_OUTPUT, PART_1, CSV, 'T\nplain\nplain\n\u6771\u20ac\n'.encode()),
        'missing_later': (NULL_JOIN, PART_2, CSV, b'A,B\n1,x\n2,y\nNA,"two\nlines"\n,\n'),
        'short_row_later': (PLAIN, PART_1, CSV, b'A,B,C\n1,2,3\n4,5,6\n7,8\n'),
        'many_digits_later': (PLAIN, PART_2, CSV, b'P\n0.5\n1.25\n0.23837975086644292\n12345678901234567\n'),
        'pinned_number_later': (SCHEMA, PART_1, CSV, b'P\n12.5\n12.5\n1234567890123456\n'),
        'exact_two_parts': (PLAIN, PART_2, CSV, b'A\n1\n2\n3\n4\n'),
        'header_alone': (PLAIN, PART_1, CSV, b'A,B,C\n'),
        'refused_later': (PLAIN, PART_1, CSV, b'N:N\n1\n2\n3\nx\n'),
        'typed_header_wider_later': (PLAIN, PART_1, CSV, b'N:N,D:D,L:L\n1,2024-01-01,T\n22.75,2024-01-02,F\n-333,,\n'),
        'strict_warning_later': (STRICT, PART_1, CSV, b'A,B\n1,2\n3\n'),
        'decimal_comma_later': (DECIMAL_COMMA, PART_2, CSV, b'A;B\n1,5;x\n2,5;y\n3,125;z\n'),
        'thousands_later': (SPREADSHEET, PART_1, CSV, b'A;B\n1;x\n2;y\n1.234.567,5;z\n'),
        'date_forms_later': (DATE_FORMS, PART_1, CSV, b'D\n01.02.2024\n2.3.2024\n2024-04-05\n'),
        'select_later': (SELECT, PART_1, CSV, b'A,B,C,D\n1,2,3,4\n5,6,7,8\n9,10,11,long text here\n'),
        'exclude_later': (EXCLUDE, PART_3, CSV, b'A,B,C\n1,x,2\n3,y,4\n5,z,66.25\n7,w,8\n'),
        'comment_later': (COMMENT, PART_1, CSV, b'title\nA,B\n1,2\n# note\n3,4.5\n'),
        'cp1252_input_later': (CP1252_INPUT, PART_1, CSV, b'T,N\nabc,1\nd\xe9f,2\n\x80uro,3\n'),
        'no_header_later': (NO_HEADER, PART_1, CSV, b'1,a\n2,b\n3.5,cc\n'),
        'all_text_later': (ALL_TEXT, PART_2, CSV, b'A,B\n1,2\n3,4\nlonger,5.5\n'),
        'whitespace_later': (WHITESPACE, PART_1, CSV, b'A  B\n1  2\n3  44.5\n'),
        'pin_number_form_later': (NO_HEADER_PIN, PART_1, CSV, '1,a\n2,b\n1234567890123450,\u00e9\n'.encode()),
        'pin_wider_later': (NO_HEADER_PIN, PART_2, CSV, b'1\n22\n333\n12345678901234567\n4.5\n'),
        'made_wider_later': (PLAIN, PART_1, DBASE_MADE, b'A,B,D\n1,x,2024-01-01\n2,y,\n333.25,zzzz,2024-12-31\n'),
        'made_schema_later': (SCHEMA, PART_2, DBASE_MADE, b'N,T,L\n1,a,T\n2,bb,F\n3.5,ccc,\n4,dddd,T\n'),
        'made_select_later': (SELECT, PART_1, DBASE_MADE, b'A,B,C\n1,2,3\n4,5,6\n7,8,9.75\n'),
        'utf8_cut_later': (PLAIN, PART_2, CSV, ('T\nshort\nshort\nx' + '\u00e9' * 150 + '\n').encode()),
        'number_form_later': (SCHEMA, PART_1, CSV, b'P,Q\n12.5,1\n12.5,2\n1234567890123450,3\n0.000001,4\n'),
        'wide_character_later': (PLAIN, PART_1, CSV, 'T\na\nb\n\u0142\u00f3d\u017a\n'.encode()),
        'dbase_file_alone_later': (PLAIN, PART_1, CSV | DBASE_ALONE, b'A,B\n1,x\n2.5,yy\n-33,\n'),
        'text_files_later': (PLAIN, PART_2, CSV | TEXT_FILES, b'A,D\n1,2024-01-01\n2,\n3.75,2024-02-29\n'),
        'columns_alone_later': (DATE_FORMS, PART_1, CSV | COLUMNS_ALONE, b'D,T\n1.2.2024,a\n,bbbbbb\n'),
        'made_text_files_later': (PLAIN, PART_1, DBASE_MADE | TEXT_FILES, b'N,T\n1,a\n22.5,\n,ccc\n'),
        'made_encoding_later': (CP1252_OUTPUT, PART_1, DBASE_MADE, 'T\na\nb\n\u00e9\u6771\n'.encode()),
    }


def fixtures():
    """The fixtures with the options that read them, small enough for the
    fuzzer's inputs."""
    csv = {
        'addresses_no_header.csv': (NO_HEADER, PART_2),
        'aligned_columns.txt': (WHITESPACE, PART_1),
        'distro_debian.csv': (PLAIN, PART_1),
        'fixed_width_ratings.txt': (PLAIN, PART_3),
        'gdal_ozi_datum.csv': (COMMENT | SCHEMA, PART_4),
        'gdal_s57objectclasses.csv': (PLAIN, PART_2),
        'infer.csv': (PLAIN, PART_1),
        'multiline_addresses.csv': (NULL_JOIN, PART_1),
        'numpy_savetxt.txt': (COMMENT, PART_2),
        'protocol_numbers.txt': (COMMENT, PART_3),
        'r_airquality.csv': (NULL_JOIN | SCHEMA, PART_1),
        'r_write_table.txt': (WHITESPACE, PART_1),
        'r_write_table_rows.csv': (PLAIN, PART_1),
        'services_tabs.txt': (NO_HEADER, PART_2),
        'sklearn_counts.csv': (COMMENT | SCHEMA, PART_2),
                'typed.csv': (PLAIN, PART_1),
        'unicode_data_head.txt': (NO_HEADER, PART_2),
        'words_single_blanks.txt': (PLAIN, PART_1),
    }
    seeds = {}
    for name, (options, part) in csv.items():
        seeds[name.replace('.', '_')] = (options, part, CSV, read(name))
    # Its title line left out: the option set reads the header from line 1.
    spreadsheet = read('spreadsheet_de.csv')
    seeds['spreadsheet_de_csv'] = (SPREADSHEET, PART_1, CSV, spreadsheet[spreadsheet.index(b'\n') + 1:])
    seeds['typed_made_dbase'] = (PLAIN, PART_1, DBASE_MADE, read('typed.csv'))
    seeds['infer_made_dbase'] = (CP1252_OUTPUT, PART_2, DBASE_MADE, read('infer.csv'))
    dbase = {
        'dbf_db3': (NULL_JOIN, PART_1), 'dbf_fox': (NULL_JOIN | SCHEMA, PART_1),
        'dbf_vfp': (NULL_JOIN, PART_2), 'gdal_cp1252': (CP1252_INPUT, PART_1),
        'gdal_iso885915': (CP1252_INPUT, PART_1), 'gdal_utf8': (CP1252_INPUT | SCHEMA, PART_1),
        'lo_cp1252': (CP1252_INPUT, PART_1), 'xbase_db3': (NULL_JOIN, PART_1),
        'xbase_db4': (NULL_JOIN, PART_2), 'xbase_v4': (EXCLUDE, PART_1), 'xbase_v4_memo': (NULL_JOIN, PART_1),
    }
    for name, (options, part) in dbase.items():
        seeds['dbase_' + name] = (options, part, DBASE_BYTES, dbase_bytes(name))
    return seeds


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (options, part, source, data) in {**fixtures(), **later_parts(), **later_dbase_parts()}.items():
        assert data, name
        with open(os.path.join(OUT, name), 'wb') as f:
            f.write(seed(options, part, source, data))


if __name__ == '__main__':
    main()
