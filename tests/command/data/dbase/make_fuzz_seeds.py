#!/usr/bin/python3
"""Writes the seeds of the dBASE reader's fuzz target into
fuzz/corpus_dbase_input/: each fixture of this folder with its memo file,
and a few of them broken in the header or the memo file.  A seed is the
table's length (2 bytes, little-endian), the table, then the memo file,
as fuzz/dbase_input_target.cpp reads its input.  Standard library only.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, '..', '..', '..', '..', 'fuzz', 'corpus_dbase_input')


def read(name):
    path = os.path.join(HERE, name)
    if not os.path.exists(path):
        return b''
    with open(path, 'rb') as f:
        return f.read()


def table_and_memo(name):
    return read(name + '.dbf'), read(name + '.dbt') + read(name + '.fpt')


def patched(data, at, new):
    return data[:at] + new + data[at + len(new):]


def seed(name, table, memo=b''):
    with open(os.path.join(OUT, name), 'wb') as f:
        f.write(struct.pack('<H', len(table)) + table + memo)


os.makedirs(OUT, exist_ok=True)
FIXTURES = ['dbf_db3', 'dbf_fox', 'dbf_vfp', 'xbase_db3', 'xbase_db4', 'xbase_v4', 'gdal_cp1252', 'lo_cp1252']
for name in FIXTURES:
    seed(name, *table_and_memo(name))

db3, db3_memo = table_and_memo('xbase_db3')
seed('short_header', db3[:20])
seed('no_terminator', db3[:db3.index(b'\x0d', 32)])
seed('count_above_records', patched(db3, 4, struct.pack('<I', 40)), db3_memo)
seed('header_inside_descriptors', patched(db3, 8, struct.pack('<H', 70)), db3_memo)
seed('memo_file_cut', db3, db3_memo[:600])
db4, db4_memo = table_and_memo('xbase_db4')
seed('dbase4_memo_length_past_end', db4, patched(db4_memo, 516, struct.pack('<I', 5000)))
vfp, vfp_memo = table_and_memo('dbf_vfp')
seed('vfp_memo_block_size_0', vfp, patched(vfp_memo, 6, b'\0\0'))
# Found by the fuzz target: a block inside the header of a memo file that
# is shorter than its header was refused at an offset past the file's end.
seed('vfp_memo_file_shorter_than_header', vfp, vfp_memo[:178])
# For the command's steps on the table (its names and texts decoded, its
# types judged): no code page for texts above 0x7F, a name with such a
# byte, and a field of a type whose values are not read.
seed('no_code_page', patched(db3, 29, b'\0'), db3_memo)
seed('high_byte_name', patched(db3, 32, b'N\x8eME'), db3_memo)
seed('general_field', patched(db3, 32 + 11, b'G'), db3_memo)
# Numbers of more than 15 significant digits in their own layout: kept at
# 15 in a form N(18,15) holds; refused where N(19,15) holds none.


def number_table(length, decimals, cell):
    header = struct.pack('<B3BIHH20x', 3, 126, 1, 2, 1, 65, 1 + length)
    descriptor = b'X'.ljust(11, b'\0') + b'N' + b'\0' * 4 + bytes([length, decimals]) + b'\0' * 14
    return header + descriptor + b'\r' + b' ' + cell.rjust(length) + b'\x1a'


seed('long_number_n18', number_table(18, 15, b'222222222222222222'))
seed('long_number_n19', number_table(19, 15, b'9999999999999999999'))
