#!/usr/bin/python3
"""End-to-end tests of dBASE tables as dbfmt's input.

Usage: cli_dbase_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]

The fixtures of data/dbase/ (written by independent programs) converted to
CSV against the values dbfread reads from them; the files the library
writes (tests/readers' fixtures, in the folder DBFMT_READER_FIXTURES
names) read back into the CSV it wrote; the refusals, warnings, the plan,
re-encoding, and the options on a dBASE input.  Small tables are made here
by dbase_table(), byte by byte.
"""
import csv
import datetime
import io
import os
import re
import resource
import shutil
import struct
import subprocess
import unittest

import cli_test
from cli_test import Workspace, read, read_dbf

FIXTURES = os.path.join(cli_test.DATA, "dbase")


def dbase_table(fields, records, version=0x03, driver=0, count=None, end=b"\x1a", deleted=()):
    """A dBASE III table: fields (name, type, length, decimals), records as lists of
    field texts (each padded to its length), deleted: the indexes of deleted records."""
    record_length = 1 + sum(length for _, _, length, _ in fields)
    header_length = 32 + 32 * len(fields) + 1
    count = len(records) if count is None else count
    header = struct.pack("<B3BIHH20x", version, 126, 1, 2, count, header_length, record_length)
    header = header[:29] + bytes([driver]) + header[30:]
    descriptors = b"".join(name.ljust(11, b"\0") + type_.encode() + b"\0" * 4 + bytes([length, decimals]) +
                           b"\0" * 14 for name, type_, length, decimals in fields)
    body = b""
    for index, values in enumerate(records):
        body += b"*" if index in deleted else b" "
        for (_, type_, length, _), value in zip(fields, values):
            body += value.rjust(length) if type_ == "N" else value.ljust(length)
    return header + descriptors + b"\r" + body + end


def vfp_table(fields, records):
    """A Visual FoxPro table (version 0x30): fields (name, type, length), records as
    lists of field bytes; each descriptor says where its field starts."""
    record_length = 1 + sum(length for _, _, length in fields)
    header_length = 32 + 32 * len(fields) + 1 + 263
    header = struct.pack("<B3BIHH20x", 0x30, 126, 1, 2, len(records), header_length, record_length)
    descriptors, offset = b"", 1
    for name, type_, length in fields:
        descriptors += name.ljust(11, b"\0") + type_.encode() + struct.pack("<I", offset) + bytes([length, 0])
        descriptors += b"\0" * 14
        offset += length
    body = b"".join(b" " + b"".join(values) for values in records)
    return header + descriptors + b"\r" + b"\0" * 263 + body + b"\x1a"


def csv_rows(data):
    return list(csv.reader(io.StringIO(data.decode("utf-8"), newline="")))


def descriptors(path):
    """(name, type, length, decimals) of each field of a dBASE file."""
    return [(name.decode("latin-1"), type_, length, decimals) for name, type_, length, decimals in read_dbf(path)[0]]


# The fixtures, each with what its conversion needs: the code page of its
# texts (from the table, or --input-encoding) and the options.  Their memos
# hold line breaks, which --join-lines writes as spaces.
FIXTURE_RUNS = [
    ("dbf_db3", "cp1252", ["--join-lines"]),
    ("dbf_fox", "cp850", ["--join-lines"]),
    # COUNT, an I field, holds -2147483647, which its N(11) holds as every
    # reader reads it: this one waits for the pin rule that a value fits
    # where its dBASE form fits (the layout-from branch).
    ("dbf_vfp", "cp1250", ["--join-lines"]),
    ("xbase_db3", "cp437", ["--join-lines"]),
    ("xbase_db4", "cp850", ["--join-lines"]),
    ("xbase_v4", "cp1252", []),
    ("xbase_v4_memo", "cp1252", ["--join-lines"]),  # version byte 0x84, as Perl's XBase writes it
    ("gdal_cp1252", "cp1252", []),
    ("gdal_utf8", "utf-8", []),
    ("gdal_iso885915", "iso-8859-15", []),  # by its .cpg alone
    ("lo_cp1252", "cp1252", ["--input-encoding", "cp1252"]),
]


def dbfread_values(name):
    """What dump_dbfread.py wrote of a fixture: the version, fields and live records."""
    fields, live = [], []
    with open(os.path.join(FIXTURES, name + ".dbfread.txt"), encoding="ascii") as f:
        for line in f.read().splitlines():
            words = line.split("\t") if "\t" in line else line.split(" ")
            if words[0] == "field":
                fields.append((words[1], words[2], int(words[3]), int(words[4])))
            elif words[0] == "live":
                live.append(words[1:])
            elif words[0] == "version":
                version = int(words[1], 16)
    return version, fields, live


def fifteen_digits(text):
    return float("%.15g" % float(text))


class Fixtures(Workspace):
    """Every value of every fixture is what dbfread reads (its known differences aside)."""

    def expected_cell(self, kind_value, field, page, version):
        """dbfread's value as the CSV shows it, or None to compare as a number."""
        kind, _, value = kind_value.partition(":")
        if kind in ("none", "null"):
            return ""  # None, and Visual FoxPro's nulls, which dbfread reads past
        if kind == "text":
            data = bytes.fromhex(value)
            if field[1] == "M" and version in (0x84, 0x8B) and data:
                # dbfread takes a dBASE IV memo's length without the 8
                # bytes before the text, and reads 8 bytes past it.
                data = data[:-8]
            text = data.decode(page).rstrip(" ")
            return re.sub("\r\n|\r|\n", " ", text)
        if kind == "date":
            return "%s/%s/%s" % (value[4:6], value[6:8], value[:4])
        if kind == "datetime":
            return value[:19]
        if kind == "bool":
            return value
        return None

    def test_every_value_is_dbfreads(self):
        for name, page, args in FIXTURE_RUNS:
            with self.subTest(name):
                for extension in (".dbf", ".dbt", ".fpt", ".cpg"):
                    if os.path.exists(os.path.join(FIXTURES, name + extension)):
                        shutil.copy(os.path.join(FIXTURES, name + extension), self.path(name + extension))
                result = self.run_dbfmt("convert", name + ".dbf", *args, "--csv", "-")
                self.assertEqual(result.returncode, 0, result.stderr)
                version, fields, live = dbfread_values(name)
                rows = csv_rows(result.stdout)
                self.assertEqual(rows[0], [f[0] for f in fields])
                self.assertEqual(len(rows) - 1, len(live))
                for row, values in zip(rows[1:], live):
                    for cell, value, field in zip(row, values, fields):
                        expected = self.expected_cell(value, field, page, version)
                        if expected is None:  # int, float, decimal: the number, at 15 digits
                            self.assertEqual(fifteen_digits(cell), fifteen_digits(value.partition(":")[2]),
                                             (field, cell, value))
                        else:
                            self.assertEqual(cell, expected, (field, value))


class RoundTrip(Workspace):
    """Each table the library writes reads back into the comma-separated file it writes."""

    # The differences that a dBASE file cannot help: a time field is a text
    # field named ...TM9 there, texts keep 254 bytes and lose the blanks at
    # their end (a field is filled with blanks), inf and nan are blank, and
    # a carriage return in a text needs --join-lines.
    OPTIONS = {
        "types": ["--rename", "ATTM9=AT", "--schema", "AT:T"],
        "missing": ["--rename", "ATTM9=AT", "--schema", "AT:T"],
        "norecords": ["--rename", "ATTM9=AT", "--schema", "AT:T"],
        "quoting": ["--join-lines"],
    }

    @staticmethod
    def expected(name, rows):
        rows = [rows[0]] + [[cell.rstrip(" ") for cell in row] for row in rows[1:]]
        if name in ("longtext", "hugetext"):
            return [rows[0]] + [[row[0][:254]] + row[1:] for row in rows[1:]]
        if name == "nonfinite":
            return [[("" if cell in ("inf", "-inf", "nan") else cell) for cell in row] for row in rows]
        if name == "quoting":
            return [[cell.replace("\r", " ") for cell in row] for row in rows]
        if name == "hostfigures":  # a field of stars is a missing value
            return [rows[0]] + [[""] + row[1:] for row in rows[1:]]
        return rows

    def test_library_tables_read_back(self):
        folder = os.environ.get("DBFMT_READER_FIXTURES")
        if not folder or not os.path.isdir(folder):
            self.skipTest("DBFMT_READER_FIXTURES names no folder of the library's reader fixtures")
        names = sorted(n[:-4] for n in os.listdir(folder) if n.endswith(".dbf"))
        self.assertGreater(len(names), 10)
        for name in names:
            with self.subTest(name):
                shutil.copy(os.path.join(folder, name + ".dbf"), self.path("t.dbf"))
                result = self.run_dbfmt("convert", "t.dbf", *self.OPTIONS.get(name, []), "--csv", "-")
                self.assertEqual(result.returncode, 0, result.stderr)
                written = csv_rows(read(os.path.join(folder, name + ".csv")))
                self.assertEqual(csv_rows(result.stdout), self.expected(name, written))

    def test_dbase_to_dbase_keeps_every_descriptor_and_value(self):
        # Through the command from CSV, then from its dBASE file to another.
        self.write("in.csv", "NAME:C,QTY:N,RATE:F,DAY:D,OK:L\nBolt,12,2.5,2026-12-30,T\nNut,-3,0.125,,F\n,,,,\n")
        first = self.run_dbfmt("convert", "in.csv", "--dbf", "a.dbf")
        self.assertEqual(first.returncode, 0, first.stderr)
        second = self.run_dbfmt("convert", "a.dbf", "--dbf", "b.dbf")
        self.assertEqual(second.returncode, 0, second.stderr)
        self.assertEqual(second.stderr, b"")
        self.assertEqual(read_dbf(self.path("b.dbf")), read_dbf(self.path("a.dbf")))

    def test_a_table_of_100_fields_to_every_output(self):
        # More fields than the library's hosts may define: each keeps its
        # descriptor and values, in order, in all three files.
        kinds = [("C", 6, 0, lambda i, r: b"c%dr%d" % (i, r)), ("N", 7, 2, lambda i, r: b"%d.%02d" % (i, r)),
                 ("D", 8, 0, lambda i, r: b"2026%02d%02d" % (r + 1, i % 28 + 1)),
                 ("L", 1, 0, lambda i, r: b"TF"[(i + r) % 2:][:1])]
        fields = [(b"F%03d" % i, kinds[i % 4][0], kinds[i % 4][1], kinds[i % 4][2]) for i in range(100)]
        records = [[kinds[i % 4][3](i, r) for i in range(100)] for r in range(2)]
        self.write("t.dbf", dbase_table(fields, records))
        result = self.run_dbfmt("convert", "t.dbf", "--dbf", "out/t.dbf", "--csv", "out/t.csv", "--txt",
                                "out/t.txt")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[:2], (fields, records))
        def shown(kind, value):  # a date as MM/DD/YYYY
            text = value.decode()
            return "%s/%s/%s" % (text[4:6], text[6:], text[:4]) if kind == "D" else text

        expected = [[name.decode() for name, *_ in fields]] + [
            [shown(kind, value) for (_, kind, _, _), value in zip(fields, record)] for record in records]
        self.assertEqual(csv_rows(read(self.path("out/t.csv"))), expected)
        lines = read(self.path("out/t.txt")).decode().splitlines()
        self.assertEqual([line.split() for line in lines], expected)


    def test_an_empty_table_keeps_its_descriptors(self):
        # No value widens a column of a table without records: its layout is
        # the descriptors' alone (a date field too, which the library would
        # write 1 wide).
        template = os.path.join(cli_test.DATA, "templates", "legacy_ledger.dbf")
        shutil.copy(template, self.path("t.dbf"))
        result = self.run_dbfmt("convert", "t.dbf", "--dbf", "b.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_dbf(self.path("b.dbf"))[0], read_dbf(template)[0])

class Refusals(Workspace):
    """What a dBASE input cannot give, refused with its place and the option that helps."""

    NOTE_FIELDS = [(b"NAME", "C", 5, 0), (b"NOTE", "M", 10, 0)]

    def assert_refused(self, args, message, code=1, stdin=b""):
        result = self.run_dbfmt("convert", *args, stdin=stdin)
        self.assertEqual(result.returncode, code, result.stderr)
        self.assertIn(message, result.stderr.decode())
        self.assert_out_empty()
        return result.stderr.decode()

    def test_a_memo_file_that_is_missing(self):
        self.write("t.dbf", dbase_table(self.NOTE_FIELDS, [[b"Bolt", b"         1"]], version=0x83))
        self.assert_refused(["t.dbf", "--csv", "out/t.csv"],
                            "dbfmt: t.dbf, field 2 (NOTE:C): the memo field's texts are in t.dbt, which is not "
                            "there (nor t.DBT); put the memo file beside the table, or leave the field out with "
                            "--exclude NOTE\ndbfmt: no file was written\n")
        self.assert_refused(["-", "--from", "dbase", "--csv", "out/t.csv"],
                            "dbfmt: standard input, field 2 (NOTE:C): the memo field's texts are in a memo file "
                            "beside the table, and standard input has none; give the table's path in place of -, "
                            "or leave the field out with --exclude NOTE\n", stdin=read(self.path("t.dbf")))
        # Without the memo field, no memo file is needed.
        result = self.run_dbfmt("convert", "t.dbf", "--exclude", "NOTE", "--csv", "-")
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME\r\nBolt\r\n"), result.stderr)

    def test_a_memo_file_that_is_no_regular_file(self):
        self.write("t.dbf", dbase_table(self.NOTE_FIELDS, [[b"Bolt", b"         1"]], version=0x83))
        os.mkdir(self.path("t.dbt"))
        self.assert_refused(["t.dbf", "--csv", "out/t.csv"],
                            "dbfmt: t.dbf, field 2 (NOTE:C): the memo field's texts are in t.dbt, which cannot be "
                            "read (it is no regular file), or leave the field out with --exclude NOTE\n")

    def test_a_memo_block_outside_its_file(self):
        self.write("t.dbf", dbase_table(self.NOTE_FIELDS, [[b"Bolt", b"         9"]], version=0x83))
        self.write("t.dbt", b"\x02" + b"\0" * 511 + b"memo\x1a" + b"\0" * 507)
        stderr = self.assert_refused(["t.dbf", "--csv", "out/t.csv"], "dbfmt: t.dbf, record 1, field 2 (NOTE:C): ")
        self.assertIn(" of t.dbt)\n", stderr)

    def test_a_type_not_read(self):
        fields = [(b"NAME", "C", 5, 0), (b"PIC", "G", 10, 0)]
        self.write("t.dbf", dbase_table(fields, [[b"Bolt", b"         1"]]))
        self.assert_refused(["t.dbf", "--csv", "out/t.csv"],
                            "dbfmt: t.dbf, field 2: field PIC is of type G (general (OLE object)), whose values "
                            "dbfmt does not read; leave it out with --exclude PIC\n")
        result = self.run_dbfmt("convert", "t.dbf", "--exclude", "PIC", "--csv", "-")
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME\r\nBolt\r\n"), result.stderr)

    def test_bytes_above_0x7f_without_a_code_page(self):
        shutil.copy(os.path.join(FIXTURES, "lo_cp1252.dbf"), self.path("t.dbf"))
        self.assert_refused(["t.dbf", "--csv", "out/t.csv"],
                            "dbfmt: t.dbf, record 1, field 1 (NAME:C): byte 0xE9 is no ASCII character, and the "
                            "table names no code page (byte 29 is 0x00, and there is no t.cpg); give "
                            "--input-encoding with the code page of its texts, such as cp850 (DOS) or cp1252 "
                            "(Windows)\n")
        self.write("n.dbf", dbase_table([(b"G\xc4ST", "C", 3, 0)], [[b"abc"]]))
        self.assert_refused(["n.dbf", "--csv", "out/t.csv"],
                            'dbfmt: n.dbf, field 1: the field name "G\\xC4ST": byte 0xC4 is no ASCII character')
        # A byte that the page lacks, under the page the table names.
        self.write("u.dbf", dbase_table([(b"NAME", "C", 3, 0)], [[b"a\x81c"]], driver=0x03))
        self.assert_refused(["u.dbf", "--csv", "out/t.csv"],
                            "dbfmt: u.dbf, record 1, field 1 (NAME:C): byte 0x81 is no character of code page "
                            "cp1252 (byte 29 (0x03)); is the table in another code page? (--input-encoding)\n")
        # A .cpg of UTF-8 over texts that are none.
        self.write("v.dbf", dbase_table([(b"NAME", "C", 3, 0)], [[b"Zo\xe9"]]))
        self.write("v.cpg", "UTF-8")
        self.assert_refused(["v.dbf", "--csv", "out/t.csv"],
                            "dbfmt: v.dbf, record 1, field 1 (NAME:C): byte 0xE9 is not UTF-8 text, as v.cpg says "
                            "the texts are; give --input-encoding with the code page they are written in, such as "
                            "cp1252\n")

    def test_headers_that_are_none(self):
        good = dbase_table([(b"NAME", "C", 5, 0), (b"QTY", "N", 3, 0)], [[b"Zoe", b"12"]])
        cases = [
            ("too short", good[:20], "t.dbf, byte 20: the file is 20 bytes long, shorter than the 32-byte header "
                                     "of a dBASE table; is it a dBASE table? (give --from csv to read a CSV file "
                                     "of this name)\n"),
            ("no version of dBASE", b"\x02" + good[1:], "t.dbf, byte 0: version byte 0x02 is that of no dBASE "
                                                        "table read; is it a dBASE table?"),
            ("a record shorter than its fields", good[:10] + b"\x05\x00" + good[12:],
             "t.dbf, byte 10: the record length 5 is shorter than the 9 bytes"),
            ("records past the file", good[:8] + b"\xff\x0f" + good[10:], "t.dbf, byte 8: the records start at "
                                                                          "byte 4095"),
            ("no terminator", good[:96], "t.dbf, byte 96: "),
        ]
        for case, data, message in cases:
            with self.subTest(case):
                self.write("t.dbf", data)
                self.assert_refused(["t.dbf", "--csv", "out/t.csv"], "dbfmt: " + message)

    def test_more_than_255_fields(self):
        fields = [(b"F%d" % i, "C", 1, 0) for i in range(1, 261)]
        self.write("t.dbf", dbase_table(fields, [[b"x"] * 260]))
        self.assert_refused(["t.dbf", "--csv", "out/t.csv"],
                            "dbfmt: t.dbf: the table has 260 fields; a table holds at most 255: choose at most that "
                            "many with --select, or leave some out with --exclude (--select 1-255 takes the first "
                            "255)\n")
        result = self.run_dbfmt("convert", "t.dbf", "--exclude", "256-", "--csv", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(csv_rows(result.stdout)[0], ["F%d" % i for i in range(1, 256)])

    def test_csv_options_are_bad_usage(self):
        self.write("t.dbf", dbase_table([(b"NAME", "C", 5, 0)], [[b"Zoe"]]))
        for option in (["--delimiter", ";"], ["--skip-lines", "1"], ["--no-header"], ["--decimal-comma"]):
            with self.subTest(option[0]):
                self.assert_refused(["t.dbf", *option, "--csv", "out/t.csv"],
                                    "dbfmt: %s tells how a CSV file is written, but t.dbf is read as a dBASE table "
                                    "(its name ends in .dbf), whose fields and values its descriptors lay out; "
                                    "leave %s out, or give --from csv to read t.dbf as CSV\n"
                                    % (option[0], option[0]), code=2)
        self.assert_refused(["-", "--from", "dbase", "--no-header", "--csv", "out/t.csv"],
                            "but standard input is read as a dBASE table (--from dbase)", code=2)
        self.assert_refused(["t.dbf", "--from", "xls", "--csv", "out/t.csv"],
                            'dbfmt: --from: "xls" is no input kind; give --from csv or --from dbase', code=2)
        self.assert_refused(["t.dbf", "--from", "dbase", "--from", "dbase", "--csv", "out/t.csv"],
                            "dbfmt: --from is given twice; give it once", code=2)

    # An output (or the .cpg file beside a dBASE output) over the table, its
    # memo file or its .cpg file, or over those of the template: named so, in
    # another case, or as a hard link; refused before anything is written.
    FILES_READ_WITH_THE_TABLE = [
        (["--csv", "t.dbt"], "t.dbt is the memo file of the input t.dbf; give --csv another file"),
        (["--dbf", "T.DBT"], "T.DBT is the memo file of the input t.dbf (as t.dbt); give --dbf another file"),
        (["--csv", "./t.fpt"], "./t.fpt is the memo file of the input t.dbf (as t.fpt)"),
        (["--dbf", "t.DBF"], "t.DBF is the input file (as t.dbf); give --dbf another file"),
        (["--txt", "t.cpg"], "t.cpg is the .cpg file of the input t.dbf; give --txt another file"),
        (["--dbf", "t.dbase"], "t.cpg is the .cpg file of the input t.dbf, which --dbf t.dbase writes as its .cpg "
                               "file; give --dbf another file"),
        (["--csv", "out/memo.txt"], "out/memo.txt is the memo file of the input t.dbf (as t.dbt)"),
        (["--layout-from", "l.dbf", "--csv", "L.CPG"],
         "L.CPG is the .cpg file of the template l.dbf of --layout-from (as l.cpg); give --csv another file"),
        (["--layout-from", "l.dbf", "--dbf", "out/l.dbf", "--csv", "l.dbt"],
         "l.dbt is the memo file of the template l.dbf of --layout-from"),
    ]

    def test_outputs_over_the_files_read_with_the_table(self):
        table = dbase_table(self.NOTE_FIELDS, [[b"Bolt", b"         1"]], version=0x83)
        files = {"t.dbf": table, "t.dbt": b"\x02" + b"\0" * 511 + b"memo\x1a" + b"\0" * 507, "t.cpg": b"1252",
                 "l.dbf": dbase_table([(b"NAME", "C", 5, 0)], []), "l.cpg": b"1252"}
        for args, message in self.FILES_READ_WITH_THE_TABLE:
            with self.subTest(args):
                for name, data in files.items():
                    self.write(name, data)
                if not os.path.exists(self.path("out/memo.txt")):
                    os.link(self.path("t.dbt"), self.path("out/memo.txt"))
                result = self.run_dbfmt("convert", "t.dbf", "--exclude", "NOTE", *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("dbfmt: " + message, result.stderr.decode())
                self.assertEqual(sorted(os.listdir(self.folder)), sorted([*files, "out"]))
                self.assertEqual(os.listdir(self.path("out")), ["memo.txt"])
                for name, data in files.items():
                    self.assertEqual(read(self.path(name)), data, name)
        result = self.run_dbfmt("convert", "t.dbf", "--csv", "-")
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME,NOTE\r\nBolt,memo\r\n"), result.stderr)

    def test_the_kind_by_name_and_by_from(self):
        # A CSV file named .DBF, read as CSV with --from csv; a table named
        # .bin, read as one with --from dbase.
        self.write("T.DBF", "NAME:C\nZoe\nAsa\nBob\nEve\nIda\nUlf\nJan\n")
        self.assert_refused(["T.DBF", "--csv", "out/t.csv"], "dbfmt: T.DBF, byte 0: version byte 0x4E")
        result = self.run_dbfmt("convert", "T.DBF", "--from", "csv", "--csv", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"NAME\r\nZoe\r\nAsa\r\nBob\r\nEve\r\nIda\r\nUlf\r\nJan\r\n")
        self.write("t.bin", dbase_table([(b"NAME", "C", 5, 0)], [[b"Zoe"]]))
        result = self.run_dbfmt("convert", "t.bin", "--from", "dbase", "--csv", "-")
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME\r\nZoe\r\n"), result.stderr)
        result = self.run_dbfmt("convert", "-", "--from", "dbase", "--csv", "-", stdin=read(self.path("t.bin")))
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME\r\nZoe\r\n"), result.stderr)


class Warnings(Workspace):
    """Faults read past are told, and --strict refuses them."""

    FIELDS = [(b"NAME", "C", 5, 0), (b"QTY", "N", 3, 0)]

    def assert_warned(self, args, warning, csv_out):
        result = self.run_dbfmt("convert", *args, "--csv", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("dbfmt: warning: " + warning, result.stderr.decode())
        self.assertEqual(result.stdout, csv_out)
        strict = self.run_dbfmt("convert", *args, "--strict", "--csv", "out/t.csv")
        self.assertEqual(strict.returncode, 1)
        self.assertIn("dbfmt: --strict makes warnings errors\n", strict.stderr.decode())
        self.assert_out_empty()

    def test_header_faults(self):
        two = [[b"Zoe", b"12"], [b"Asa", b"-3"]]
        self.write("t.dbf", dbase_table(self.FIELDS, two, count=5))
        self.assert_warned(["t.dbf"], "t.dbf, byte 4: the header counts 5 records, but the file holds only 2 whole "
                                      "records after its header: those 2 are read (--strict refuses such a table)\n",
                           b"NAME,QTY\r\nZoe,12\r\nAsa,-3\r\n")
        self.write("t.dbf", dbase_table(self.FIELDS, two, end=b""))
        self.assert_warned(["t.dbf"], "t.dbf, byte 115: the file has no end-of-file byte (0x1A) after its last "
                                      "record, which many writers leave out (--strict refuses such a table)\n",
                           b"NAME,QTY\r\nZoe,12\r\nAsa,-3\r\n")
        data = bytearray(dbase_table(self.FIELDS, two))
        data[106] = ord("A")
        self.write("t.dbf", bytes(data))
        self.assert_warned(["t.dbf"], "t.dbf, byte 106: record 2 starts with the byte 0x41, neither ' ' nor the '*' "
                                      "of a deleted record", b"NAME,QTY\r\nZoe,12\r\nAsa,-3\r\n")

    def test_memo_and_stream_faults(self):
        fields = [(b"NAME", "C", 5, 0), (b"NOTE", "M", 10, 0)]
        self.write("t.dbf", dbase_table(fields, [[b"Zoe", b"         1"], [b"Asa", b"         2"]], version=0x83))
        # The last memo runs to the file's end: its 0x1A is missing.
        self.write("t.dbt", b"\x03" + b"\0" * 511 + b"first\x1a\x1a" + b"\0" * 505 + b"no end")
        self.assert_warned(["t.dbf"], "t.dbt, byte 1024: field NOTE of record 2: the memo at block 2 has no end "
                                      "mark (0x1A): it is read to the memo file's end (later memos without one are "
                                      "not warned of) (--strict refuses such a table)\n",
                           b"NAME,NOTE\r\nZoe,first\r\nAsa,no end\r\n")
        # Standard input is read no further than the table its header
        # describes, or its first 64 KiB: what follows is not read.
        table = dbase_table(self.FIELDS, [[b"Zoe", b"12"]])
        result = self.run_dbfmt("convert", "-", "--from", "dbase", "--csv", "-", stdin=table + b"x" * 70000)
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME,QTY\r\nZoe,12\r\n"), result.stderr)
        self.assertIn("dbfmt: warning: standard input, byte 4: the header counts 1 records, but the file holds %d "
                      "whole records after its header" % ((65536 - 97) // 9), result.stderr.decode())
        self.assertIn("dbfmt: warning: standard input, byte 65536: standard input goes on past the records its "
                      "header counts and the byte after them; the rest is not read (--strict refuses such a "
                      "table)\n", result.stderr.decode())
        result = self.run_dbfmt("convert", "-", "--from", "dbase", "--csv", "-", stdin=table)
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME,QTY\r\nZoe,12\r\n"), result.stderr)
        self.assertNotIn(b"warning", result.stderr)

    def test_code_pages_that_disagree(self):
        table = dbase_table([(b"NAME", "C", 5, 0)], [[b"M\x81ller"[:5]]], driver=0x02)  # cp850 ü
        self.write("t.dbf", table)
        self.assert_warned(["t.dbf", "--input-encoding", "cp437"],
                           "t.dbf: the texts are read as cp437 (--input-encoding), but byte 29 (0x02) says cp850; "
                           "leave --input-encoding out to read them as cp850\n", "NAME\r\nMülle\r\n".encode())
        self.write("t.cpg", "1252")
        self.assert_warned(["t.dbf"], "t.dbf: byte 29 (0x02) says cp850, t.cpg says cp1252: the texts are read as "
                                      "cp850; give --input-encoding cp1252 to read them as t.cpg says\n",
                           "NAME\r\nMülle\r\n".encode())
        # --input-encoding wins over both: the two need not agree then.
        result = self.run_dbfmt("convert", "t.dbf", "--input-encoding", "cp850", "--csv", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn(b"warning", result.stderr)
        # A .cpg alone names the page; one that agrees is no warning.
        self.write("u.dbf", dbase_table([(b"NAME", "C", 5, 0)], [[b"M\xfcll"]]))
        self.write("u.cpg", "CP1252\r\n")
        result = self.run_dbfmt("convert", "u.dbf", "--input-encoding", "windows-1252", "--csv", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertNotIn(b"warning", result.stderr)
        self.assertEqual(result.stdout, "NAME\r\nMüll\r\n".encode())

    def test_deleted_records_are_counted(self):
        rows = [[b"Zoe", b"12"], [b"gone", b"1"], [b"Asa", b"-3"], [b"old", b"2"]]
        self.write("t.dbf", dbase_table(self.FIELDS, rows, deleted={1, 3}))
        result = self.run_dbfmt("convert", "t.dbf", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout.decode(),
                         r"^2 records, 2 fields -> out/t\.csv \(2 deleted records skipped\) \(\d+\.\d\d s\)\n$")
        self.assertEqual(read(self.path("out/t.csv")), b"NAME,QTY\r\nZoe,12\r\nAsa,-3\r\n")
        # A record's number counts the deleted ones, as dBASE programs count.
        self.write("t.dbf", dbase_table(self.FIELDS, rows[:2] + [[b"Asa", b"x"]], deleted={1}))
        result = self.run_dbfmt("convert", "t.dbf", "--csv", "out/t.csv")
        self.assertIn("dbfmt: t.dbf, record 3, field 2 (QTY:N): expected a number", result.stderr.decode())


class Plans(Workspace):
    def test_plan_of_a_foxpro_table(self):
        for extension in (".dbf", ".fpt"):
            shutil.copy(os.path.join(FIXTURES, "dbf_fox" + extension), self.path("fox" + extension))
        result = self.run_dbfmt("convert", "fox.dbf", "--join-lines", "--plan")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode(), """\
input: FoxPro 2 with memo (version byte 0xF5), memo file fox.fpt
code page: cp850, from byte 29 (0x02)
records: 3, and 0 deleted records skipped
field  dBASE name  type  width  decimals  missing  warnings
NAME   NAME        C     10     0         1
QTY    QTY         N     5      0         1
RATE   RATE        F     10     4         1
DAY    DAY         D     8      0         2
PAID   PAID        L     1      0         1
NOTE   NOTE        C     131    0         1
--schema 'NAME:C(10),QTY:N(5),RATE:F(10,4),DAY:D,PAID:L,NOTE:C(131)'
""")
        # The table's faults are the run's warnings.
        self.assertIn("fox.dbf, byte 8: the header length 488", result.stderr.decode())

    def test_a_name_that_retitles_the_terminal_is_shown_escaped(self):
        # The plan shows the descriptor's ESC and BEL escaped; its --schema
        # word, in $'...' quotes, carries the bytes themselves.
        self.write("t.dbf", dbase_table([(b"N\x1b]0;t\x07", "C", 5, 0)], [[b"Bolt"]]))
        result = self.run_dbfmt("convert", "t.dbf", "--plan")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode().splitlines()[-2:],
                         [r"N\x1B]0;t\x07  N\x1B]0;t\x07  C     5      0         0",
                          r"--schema $'N\x1B]0;t\x07:C(5)'"])
        result = self.run_dbfmt("convert", "t.dbf", "--csv", "-")
        self.assertEqual(result.stdout, b"N\x1b]0;t\x07\r\nBolt\r\n")  # the file keeps the bytes


class Encodings(Workspace):
    """A dBASE file from a dBASE file keeps its layout, whatever the code pages."""

    def test_cp850_to_cp1252_and_utf8_keeps_the_descriptors(self):
        for extension in (".dbf", ".fpt"):
            shutil.copy(os.path.join(FIXTURES, "dbf_fox" + extension), self.path("fox" + extension))
        source = descriptors(self.path("fox.dbf"))
        for encoding, driver in (("cp1252", 0x03), ("utf-8", 0x00), ("cp850", 0x02)):
            with self.subTest(encoding):
                result = self.run_dbfmt("convert", "fox.dbf", "--exclude", "NOTE", "--encoding", encoding,
                                        "--dbf", "out/t.dbf")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(descriptors(self.path("out/t.dbf")), source[:5])
                fields, records, byte29 = read_dbf(self.path("out/t.dbf"))
                self.assertEqual(byte29, driver)
                self.assertEqual(records[0][0].decode(encoding), "Müller")
                self.assertEqual(records[1][:3], ["Ærø".encode(encoding), b"-7", b"-0.5000"])

    def test_times_keep_their_milliseconds(self):
        # 1999-12-31 (Julian day 2451544) at 23:59:59.500 stays in its day
        # and year; its text field is as wide as the text.
        times = [struct.pack("<II", 2451544, ms) for ms in (86399500, 49500000)]
        self.write("t.dbf", vfp_table([(b"SEEN", "T", 8)], [[t] for t in times]))
        result = self.run_dbfmt("convert", "t.dbf", "--csv", "-", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"SEEN\r\n1999-12-31T23:59:59.500\r\n1999-12-31T13:45:00\r\n")
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[:2],
                         ([(b"SEEN", "C", 23, 0)], [[b"1999-12-31T23:59:59.500"], [b"1999-12-31T13:45:00"]]))

    def test_cpg_spellings_name_their_pages(self):
        # As ogr2ogr writes them: the ENCODING it is given, in its case.
        # "\xa4\xbc" is "€Œ" in ISO-8859-15 and "¤¼" in ISO-8859-1.
        cases = [("ISO-8859-15", b"\xa4\xbc", "€Œ"), ("iso8859-15", b"\xa4\xbc", "€Œ"),
                 ("ISO885915", b"\xa4\xbc", "€Œ"), ("885915", b"\xa4\xbc", "€Œ"), ("LATIN9", b"\xa4\xbc", "€Œ"),
                 ("ISO-8859-1", b"\xa4\xbc", "¤¼"), ("88591", b"\xa4\xbc", "¤¼"), ("ISO88591", b"\xa4\xbc", "¤¼"),
                 ("1252", b"\x80\xe9", "€é"), ("CP1252", b"\x80\xe9", "€é"), ("cp1252", b"\x80\xe9", "€é"),
                 ("WINDOWS-1252", b"\x80\xe9", "€é"), ("850", b"\x82\x9b", "éø"), ("CP850", b"\x82\x9b", "éø"),
                 ("IBM850", b"\x82\x9b", "éø"), ("UTF-8", "€é".encode(), "€é"), ("UTF8", "€é".encode(), "€é"),
                 ("utf8", "€é".encode(), "€é")]
        for cpg, stored, text in cases:
            with self.subTest(cpg):
                self.write("t.dbf", dbase_table([(b"NAME", "C", 5, 0)], [[stored]]))
                self.write("t.cpg", cpg)
                result = self.run_dbfmt("convert", "t.dbf", "--csv", "-")
                self.assertEqual((result.returncode, result.stdout.decode()), (0, "NAME\r\n%s\r\n" % text),
                                 result.stderr)
        # The page as --input-encoding, and as an output's with its .cpg.
        self.write("t.dbf", dbase_table([(b"NAME", "C", 5, 0)], [[b"\xa4\xbc"]]))
        os.remove(self.path("t.cpg"))
        result = self.run_dbfmt("convert", "t.dbf", "--input-encoding", "iso-8859-15", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((read(self.path("out/t.cpg")), read_dbf(self.path("out/t.dbf"))[1:]),
                         (b"UTF-8", ([["€Œ".encode()]], 0)))
        result = self.run_dbfmt("convert", "t.dbf", "--input-encoding", "latin9", "--encoding", "iso-8859-15",
                                "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual((read(self.path("out/t.cpg")), read_dbf(self.path("out/t.dbf"))[1:]),
                         (b"ISO-8859-15", ([[b"\xa4\xbc"]], 0)))

    def test_a_text_longer_in_utf8_widens_its_field(self):
        self.write("t.dbf", dbase_table([(b"NAME", "C", 3, 0)], [[b"Zo\xe9"], [b"abc"]], driver=0x03))
        result = self.run_dbfmt("convert", "t.dbf", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode(), cli_test.utf8_note("--encoding cp1252") +
                         "dbfmt: warning: field NAME: its longest value takes 4 bytes in UTF-8, more than the "
                         "input field's 3: the dBASE field is 4 wide; give --schema 'NAME:C(3)' to keep the width, "
                         "cutting such values\n")
        self.assertEqual(descriptors(self.path("out/t.dbf")), [("NAME", "C", 4, 0)])
        result = self.run_dbfmt("convert", "t.dbf", "--encoding", "cp1252", "--dbf", "out/t.dbf")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(descriptors(self.path("out/t.dbf")), [("NAME", "C", 3, 0)])

    def test_memo_texts_are_cut_for_the_dbase_file_only(self):
        self.write("t.dbf", dbase_table([(b"NOTE", "M", 10, 0)], [[b"         1"]], version=0x83))
        self.write("t.dbt", b"\x03" + b"\0" * 511 + b"x" * 300 + b"\x1a\x1a" + b"\0" * 210)
        result = self.run_dbfmt("convert", "t.dbf", "--dbf", "out/t.dbf", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("warning: field NOTE: 1 value is longer than 254 bytes (the longest 300)", result.stderr.decode())
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[1], [[b"x" * 254]])
        self.assertEqual(read(self.path("out/t.csv")), b"NOTE\r\n" + b"x" * 300 + b"\r\n")

    def test_whole_numbers_that_fill_their_field(self):
        # Waits for the pin rule that a value fits where its dBASE form fits
        # (the layout-from branch): N(5) holds 99999 and N(3) 100, as every
        # reader reads them.
        fields = [(b"QTY", "N", 5, 0), (b"SMALL", "N", 3, 0)]
        self.write("t.dbf", dbase_table(fields, [[b"99999", b"100"], [b"-9999", b"-99"]]))
        result = self.run_dbfmt("convert", "t.dbf", "--dbf", "out/t.dbf", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[:2],
                         ([(b"QTY", "N", 5, 0), (b"SMALL", "N", 3, 0)], [[b"99999", b"100"], [b"-9999", b"-99"]]))
        self.assertEqual(read(self.path("out/t.csv")), b"QTY,SMALL\r\n99999,100\r\n-9999,-99\r\n")


    def test_values_that_their_own_descriptor_does_not_describe(self):
        # Writers put more decimals in a field than its descriptor counts
        # (0.1111049 in N(12,3)), or fewer than a whole number padded to them
        # needs (9 digits and 14 decimals in N(24,15)); every reader reads the
        # values as stored, and so does the command: neither rounded nor
        # refused, and the dBASE output holds them as the input did.
        fields = [(b"AREA", "N", 12, 3), (b"POP", "N", 24, 15)]
        records = [[b"   0.1111049", b"318622525.00000000000000"], [b"   2.5000000", b"      1.500000000000000"]]
        self.write("t.dbf", dbase_table(fields, records))
        result = self.run_dbfmt("convert", "t.dbf", "--dbf", "out/t.dbf", "--csv", "out/t.csv")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        written = read_dbf(self.path("out/t.dbf"))
        self.assertEqual(written[0], [(b"AREA", "N", 12, 3), (b"POP", "N", 24, 15)])
        self.assertEqual(written[1], [[b"0.1111049", b"318622525.00000000000000"],
                                      [b"2.500", b"1.500000000000000"]])
        values = [[float(cell) for cell in row] for row in csv_rows(read(self.path("out/t.csv")))[1:]]
        self.assertEqual(values, [[0.1111049, 318622525.0], [2.5, 1.5]])

    def test_numbers_of_more_than_15_digits(self):
        # Kept at 15 significant digits with the warning, whether the layout
        # is the input's own, a --schema pin of it or a template of it; the
        # dBASE field holds the kept number in a form it has room for
        # (222222222222222000 in N(18,15), no decimals).
        warning = ("dbfmt: warning: field V (N): 1 value has more than 15 significant digits and is kept at 15 "
                   "(first: record 1, 1234567890123456.5 -> 1.23456789012346e+15); give --schema V:C to keep its "
                   "text\n")
        self.write("v.dbf", dbase_table([(b"V", "N", 20, 1)], [[b"1234567890123456.5"]]))
        for args in ([], ["--schema", "V:N(20,1)"], ["--layout-from", "v.dbf"]):
            with self.subTest(args=args):
                result = self.run_dbfmt("convert", "v.dbf", *args, "--dbf", "out/v.dbf", "--csv", "out/v.csv")
                self.assertEqual((result.returncode, result.stderr.decode()), (0, warning))
                self.assertEqual(read_dbf(self.path("out/v.dbf"))[:2],
                                 ([(b"V", "N", 20, 1)], [[b"1234567890123460.0"]]))
                self.assertEqual(read(self.path("out/v.csv")), b"V\r\n1.23456789012346e+15\r\n")
                self.assertEqual(self.run_dbfmt("convert", "v.dbf", *args, "--strict", "--dbf", "out/s.dbf").returncode, 1)
        self.write("x.dbf", dbase_table([(b"X", "N", 18, 15)], [[b"222222222222222222"]]))
        result = self.run_dbfmt("convert", "x.dbf", "--dbf", "out/x.dbf", "--csv", "out/x.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn('"222222222222222222" on record 1, is written as 2.22222222222222e+17', result.stderr.decode())
        self.assertEqual(read_dbf(self.path("out/x.dbf"))[:2], ([(b"X", "N", 18, 15)], [[b"222222222222222000"]]))
        self.assertEqual(read(self.path("out/x.csv")), b"X\r\n2.22222222222222e+17\r\n")
        # 9999999999999999999 at 15 digits is 1e+19, 20 digits, which N(19,15)
        # holds in no form: refused for the dBASE file, which would hold no
        # number there; the text files hold it.
        self.write("y.dbf", dbase_table([(b"Y", "N", 19, 15)], [[b"9999999999999999999"]]))
        result = self.run_dbfmt("convert", "y.dbf", "--dbf", "out/y.dbf", "--csv", "out/y.csv")
        self.assertEqual(result.returncode, 1)
        self.assertIn('y.dbf, record 1, field 1 (Y:N): "9999999999999999999" is kept at 15 significant digits as '
                      "1e+19, which takes 20 characters in the dBASE file, more than its field N(19,15) holds; give "
                      "--schema 'Y:N(36,15)' to widen the field, or --schema Y:C to keep its text",
                      result.stderr.decode())
        self.assertFalse(os.path.exists(self.path("out/y.dbf")) or os.path.exists(self.path("out/y.csv")))
        result = self.run_dbfmt("convert", "y.dbf", "--schema", "Y:N(36,15)", "--dbf", "out/y.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read_dbf(self.path("out/y.dbf"))[1], [[b"10000000000000000000.000000000000000"]])
        result = self.run_dbfmt("convert", "y.dbf", "--csv", "out/y.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/y.csv")), b"Y\r\n1e+19\r\n")

    def test_more_fields_than_dbase_holds(self):
        # R writes tables of more than 255 fields; --select takes from them.
        fields = [(b"F%d" % i, "N", 3, 0) for i in range(282)]
        self.write("t.dbf", dbase_table(fields, [[b"%3d" % i for i in range(282)]]))
        result = self.run_dbfmt("convert", "t.dbf", "--select", "1-2,282", "--csv", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"F0,F1,F281\r\n0,1,281\r\n")
        self.assertIn(b"warning: t.dbf, byte 8192: the table has 282 fields, more than the 255", result.stderr)

class PosixDbaseFiles(Workspace):
    """Memory follows the memos read, not the size of the memo file or of standard input."""

    FIELDS = [(b"NAME", "C", 5, 0), (b"NOTE", "M", 10, 0)]
    LIMIT = 256 << 20  # address space: far less than the files below

    def run_limited(self, *args, stdin=b""):
        """The command under the address space LIMIT (none under AddressSanitizer, whose
        shadow memory needs more); stdin: bytes, or a file opened."""
        feed = {"input": stdin} if isinstance(stdin, bytes) else {"stdin": stdin}
        if "ASAN_OPTIONS" not in os.environ:
            feed["preexec_fn"] = lambda: resource.setrlimit(resource.RLIMIT_AS, (self.LIMIT, self.LIMIT))
        return subprocess.run([*cli_test.DBFMT, *args], cwd=self.folder, capture_output=True, timeout=60, **feed)

    def test_memo_files_that_are_no_regular_file(self):
        self.write("t.dbf", dbase_table(self.FIELDS, [[b"Bolt", b"         1"]], version=0x83))
        os.symlink("/dev/zero", self.path("t.dbt"))
        os.mkfifo(self.path("u.dbt"))
        shutil.copy(self.path("t.dbf"), self.path("u.dbf"))
        for name in ("t", "u"):
            with self.subTest(name):
                result = self.run_limited("convert", name + ".dbf", "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("the memo field's texts are in %s.dbt, which cannot be read (it is no regular file)"
                              % name, result.stderr.decode())

    def test_a_sparse_memo_file_of_2_gib(self):
        self.write("t.dbf", dbase_table(self.FIELDS, [[b"Bolt", b"         1"]], version=0x83))
        with open(self.path("t.dbt"), "wb") as f:
            f.write(b"\x02" + b"\0" * 511 + b"short memo\x1a\x1a")
            f.truncate(2 << 30)
        result = self.run_limited("convert", "t.dbf", "--csv", "-")
        self.assertEqual((result.returncode, result.stdout), (0, b"NAME,NOTE\r\nBolt,short memo\r\n"), result.stderr)

    def test_standard_input_is_refused_at_its_header(self):
        with open("/dev/zero", "rb") as zeros:
            result = self.run_limited("convert", "-", "--from", "dbase", "--csv", "out/t.csv", stdin=zeros)
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("dbfmt: standard input, byte 0: version byte 0x00 is that of no dBASE table read",
                      result.stderr.decode())
        self.assert_out_empty()


class Options(Workspace):
    """--select, --exclude, --rename, --schema and --null on a dBASE input."""

    def setUp(self):
        super().setUp()
        fields = [(b"NAME", "C", 6, 0), (b"QTY", "N", 5, 1), (b"DAY", "D", 8, 0), (b"CODE", "C", 5, 0)]
        self.write("t.dbf", dbase_table(fields, [[b"Bolt", b"12.5", b"20261230", b"08075"],
                                                 [b"n/a", b"-3.0", b"        ", b"00001"]]))

    def test_cases(self):
        cases = [
            ([], "NAME,QTY,DAY,CODE\r\nBolt,12.5,12/30/2026,08075\r\nn/a,-3.0,,00001\r\n"),
            (["--select", "CODE,1"], "CODE,NAME\r\n08075,Bolt\r\n00001,n/a\r\n"),
            (["--exclude", "2-3"], "NAME,CODE\r\nBolt,08075\r\nn/a,00001\r\n"),
            (["--rename", "NAME=PART", "--select", "PART"], "PART\r\nBolt\r\nn/a\r\n"),
            (["--null", "n/a", "--select", "NAME"], "NAME\r\nBolt\r\n\"\"\r\n"),
            (["--schema", "QTY:N(6,2)", "--select", "QTY"], "QTY\r\n12.50\r\n-3.00\r\n"),
            (["--schema", "DAY:C", "--select", "DAY"], "DAY\r\n20261230\r\n\"\"\r\n"),
        ]
        for args, expected in cases:
            with self.subTest(args):
                result = self.run_dbfmt("convert", "t.dbf", *args, "--csv", "-")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.decode(), expected)

    def test_schema_and_select_refusals_name_the_table(self):
        result = self.run_dbfmt("convert", "t.dbf", "--schema", "PRICE:N", "--csv", "-")
        self.assertEqual(result.returncode, 1)
        self.assertIn("dbfmt: --schema names field PRICE, which the header of t.dbf does not have",
                      result.stderr.decode())
        result = self.run_dbfmt("convert", "t.dbf", "--schema", "CODE:N", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("field CODE: 2 numbers cannot keep their text (the first, \"08075\" on record 1,",
                      result.stderr.decode())


class ManualCommands(Workspace):
    """The commands of the manual's DBASE INPUT run as shown on the installed sample, the plan as printed.

    DBFMT_MANUAL_SAMPLES names the files that the build installs with the
    manual, separated by colons (CMake sets it from docs/CMakeLists.txt).
    """

    def test_manual_commands(self):
        with open(os.path.join(cli_test.HERE, "..", "..", "docs", "command.md"), encoding="utf-8") as f:
            section = f.read().split("## DBASE INPUT\n", 1)[1].split("\n## ", 1)[0]
        commands = section.split("```sh\n", 1)[1].split("```\n", 1)[0].splitlines()
        self.assertEqual(len(commands), 3)
        samples = os.environ.get("DBFMT_MANUAL_SAMPLES", "")
        self.assertIn("kunden.dbf", samples, "DBFMT_MANUAL_SAMPLES names no dBASE sample")
        for sample in samples.split(os.pathsep):
            shutil.copy(sample, self.folder)
        for command in commands:
            with self.subTest(command):
                result = self.run_dbfmt(*command.split()[1:])
                self.assertEqual(result.returncode, 0, result.stderr)
        plan = section.split("and its records with the deleted ones:\n\n```\n", 1)[1].split("```\n", 1)[0]
        self.assertEqual(result.stdout.decode(), plan)
        self.assertEqual(read(self.path("kunden.csv")).decode().splitlines()[1],
                         "10001,Müller GmbH,Köln,12500.50,03/01/1998,T,Stammkunde seit 1998. Zahlt per Überweisung.")
        layout = [field[:4] for field in read_dbf(self.path("kunden_utf8.dbf"))[0]]
        self.assertEqual(layout[:6], [field[:4] for field in read_dbf(self.path("kunden.dbf"))[0]][:6])
        self.assertEqual(layout[6], (b"NOTIZ", "C", 45, 0))


if __name__ == "__main__":
    cli_test.main()
