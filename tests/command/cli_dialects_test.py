#!/usr/bin/python3
"""End-to-end tests of the options that read other CSV forms and pin layouts:
--delimiter, --skip-lines, --input-encoding, --decimal-comma, --select,
--exclude, sizes in --schema, and --plan.

Usage: cli_dialects_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]
"""
import csv
import os
import re
import shlex
import shutil
import subprocess

import cli_test
from cli_test import DATA, Workspace, read

ROOT = os.path.normpath(os.path.join(cli_test.HERE, "..", ".."))
EXAMPLES = os.path.join(ROOT, "examples", "data")
LEDGER_SCHEMA = "NAME:C(20),AMOUNT:N(12,2),QTY:N(5),RATE:F(9,4),BOOKED:D"


class DialectFiles(Workspace):
    """Files shaped like the real ones, each converted with the options it needs."""

    def sample(self, folder, name):
        """A copy of a sample file in the test's folder, named as given (wine reads relative paths alike)."""
        shutil.copy(os.path.join(folder, name), self.path(name))
        return name

    def convert(self, *args):
        result = self.run_dbfmt("convert", *args)
        self.assertEqual(result.returncode, 0, result.stderr)
        return result

    def test_spreadsheet_export(self):
        # cp1252, semicolons, decimal commas (one in exponent form), a title
        # line with a delimiter for each column, a quoted semicolon, CR LF.
        source = self.sample(EXAMPLES, "umsatz_maerz.csv")
        self.convert(source, "--input-encoding", "cp1252", "--delimiter", ";", "--skip-lines", "1",
                     "--decimal-comma", "--infer", "--csv", "out/t.csv", "--dbf", "out/t.dbf",
                     "--encoding", "cp1252")
        self.assertEqual(read(self.path("out/t.csv")).decode("cp1252"),
                         "Kunde,Ort,Betrag,Menge,Bezahlt\r\n"
                         "M\u00fcller GmbH,K\u00f6ln,1234.50,3,ja\r\n"
                         "B\u00e4ckerei Sch\u00e4fer,D\u00fcsseldorf,-0.25,12,nein\r\n"
                         "Wei\u00df; S\u00f6hne,Stra\u00dfburg,1250.00,,ja\r\n"
                         "Gr\u00f6\u00dfenwahn AG,N\u00fcrnberg,0.50,1,nein\r\n")
        dbf = read(self.path("out/t.dbf"))
        self.assertEqual(dbf[29], 0x03)  # the cp1252 driver byte: the text went through UTF-8 and back
        self.assertIn("M\u00fcller GmbH".encode("cp1252"), dbf)
        # Without --input-encoding the bytes are no UTF-8; without
        # --skip-lines the title is the header; with commas given, the
        # header is one cell.
        cases = [
            (["--delimiter", ";", "--skip-lines", "1", "--decimal-comma", "--infer", "--encoding", "cp1252"],
             "umsatz_maerz.csv, line 1: byte 0xFC is not UTF-8 text; give --input-encoding"),
            (["--input-encoding", "cp1252", "--delimiter", ";", "--decimal-comma", "--infer"],
             "umsatz_maerz.csv, line 1: the header names one field and leaves the other 4 cells empty; when "
             "line 1 is a title above the header, give --skip-lines 1"),
            (["--input-encoding", "cp1252", "--skip-lines", "1", "--delimiter", ",", "--schema",
              "Kunde;Ort;Betrag;Menge;Bezahlt:C"],
             "umsatz_maerz.csv, line 2: the header is one cell with semicolons in it; dbfmt reads values "
             "separated by commas: give --delimiter ';'"),
            (["--input-encoding", "cp1252", "--delimiter", ";", "--skip-lines", "1", "--schema", "Betrag:N",
              "--infer"],
             'line 3, column 3 (Betrag:N): expected a number such as 12, -3.5 or 1.25e3, found "1234,50" (give '
             '--decimal-comma for numbers written with a decimal comma)'),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_dbfmt("convert", source, *args, "--csv", "out/u.csv")
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr.decode())
                self.assertFalse(os.path.exists(self.path("out/u.csv")))

    def test_tab_separated_values(self):
        # A quoted tab is a value's own; "\t" and a real tab name the same delimiter.
        for delimiter in ("tab", "\\t", "\t"):
            with self.subTest(delimiter=delimiter):
                self.convert(self.sample(EXAMPLES, "scores.tsv"), "--delimiter", delimiter, "--infer",
                             "--csv", "out/t.csv")
                self.assertEqual(read(self.path("out/t.csv")).decode(),
                                 "id,name,score,passed\r\n1,Ana,9.5,T\r\n2,Bo\tJr.,7.0,F\r\n3,C\u00e9,,T\r\n")

    def test_every_delimiter_with_quotes_and_long_cells(self):
        # Cells longer than the reader's eight-byte steps, the delimiter
        # inside quotes and at a line's end, a comma that is no delimiter.
        long_cell = "abcdefghijklmnopqrstuvwxyz,0123"
        for delimiter in (",", ";", "|", "\t"):
            with self.subTest(delimiter=delimiter):
                d = delimiter
                text = "A:C%sB:C%sC:N\n" % (d, d) + '"x%sy"%s%s%s12\n' % (d, d, long_cell if d != "," else "z", d) + \
                    "%s%s%s\n" % (long_cell.replace(",", ";" if d == "," else ","), d, d)
                self.write("in.csv", text)
                self.convert("in.csv", "--delimiter", "tab" if d == "\t" else d, "--csv", "out/t.csv")
                with open(self.path("out/t.csv"), newline="") as f:
                    rows = list(csv.reader(f))
                second = long_cell.replace(",", ";" if d == "," else ",")
                self.assertEqual(rows, [["A", "B", "C"], ["x%sy" % d, long_cell if d != "," else "z", "12"],
                                        [second, "", ""]])

    def test_wide_table(self):
        source = self.sample(EXAMPLES, "census_77.csv")
        self.convert(source, "--infer", "--csv", "out/t.csv")
        with open(self.path("out/t.csv"), newline="") as f:
            self.assertEqual(len(next(csv.reader(f))), 77)
        # --select sets the order and takes names and numbers; --exclude
        # leaves out what --select took, or what it would have taken.
        cases = [
            (["--select", "NAME,GEOID,77"], "NAME,GEOID,B01001_075E", '"Autauga County, Alabama",0500000US01001,1525'),
            (["--select", "NAME,GEOID,77", "--exclude", "GEOID"], "NAME,B01001_075E", '"Autauga County, Alabama",1525'),
            (["--exclude", ",".join(str(n) for n in range(3, 66))], "GEOID,NAME," + ",".join(
                "B01001_%03dE" % n for n in range(64, 76)), '0500000US01001,"Autauga County, Alabama",1448,'),
        ]
        for args, header, row in cases:
            with self.subTest(args=args):
                self.convert(source, "--infer", *args, "--csv", "out/t.csv")
                lines = read(self.path("out/t.csv")).decode().splitlines()
                self.assertEqual(len(lines), 4)
                self.assertEqual(lines[0], header)
                self.assertTrue(lines[1].startswith(row), lines[1])
        self.write("wide.csv", ",".join("c%d" % i for i in range(300)) + "\n" + ",".join(["1"] * 300) + "\n")
        result = self.run_dbfmt("convert", "wide.csv", "--infer", "--exclude", "3,4,5", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 1)
        self.assertIn("line 1: the header names 300 fields, of which 297 are chosen; a table holds at most 255: "
                      "choose at most that many with --select, or leave some out with --exclude",
                      result.stderr.decode())

    def test_selected_columns_of_an_r_export(self):
        # R's row names under an empty header cell, NA for missing values;
        # a column number counts in the header as written, and messages
        # name the input's column.
        source = self.sample(DATA, "r_airquality.csv")
        self.convert(source, "--rename", "=ROW", "--null", "NA", "--infer", "--select", "Wind,2,ROW",
                     "--csv", "out/t.csv")
        self.assertEqual(read(self.path("out/t.csv")).decode().splitlines()[:3],
                         ["Wind,Ozone,ROW", "7.4,41,1", "14.3,,5"])
        result = self.run_dbfmt("convert", source, "--rename", "=ROW", "--select", "Wind,Ozone",
                                "--schema", "Wind:N,Ozone:N", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 1)
        self.assertIn('line 3, column 2 (Ozone:N): expected a number such as 12, -3.5 or 1.25e3, found "NA"',
                      result.stderr.decode())


class InputEncodings(Workspace):
    """--input-encoding decodes every byte through the code page's table."""

    PAGES = [("cp1252", "cp1252"), ("cp850", "cp850"), ("cp437", "cp437"), ("iso-8859-1", "latin-1")]

    def test_every_byte_of_each_code_page(self):
        for name, codec in self.PAGES:
            with self.subTest(name):
                upper = []
                for byte in range(0x80, 0x100):
                    try:
                        bytes([byte]).decode(codec)
                        upper.append(byte)
                    except UnicodeDecodeError:
                        pass  # cp1252's five holes
                self.write("in.csv", b"TEXT:C\n" + b"\n".join(b"x" + bytes([b]) for b in upper) + b"\n")
                result = self.run_dbfmt("convert", "in.csv", "--input-encoding", name, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                expected = "TEXT\r\n" + "".join("x%s\r\n" % bytes([b]).decode(codec) for b in upper)
                self.assertEqual(read(self.path("out/t.csv")).decode("utf-8"), expected)

    def test_names_and_values_alike(self):
        # A decoded name is matched by --schema and --select in UTF-8, and
        # converted again by --encoding.
        self.write("in.csv", "Stra\u00dfe,Nr\n\u00c4u\u00dferes,1\n".encode("cp1252"))
        result = self.run_dbfmt("convert", "in.csv", "--input-encoding", "windows-1252", "--select",
                                "Nr,Stra\u00dfe", "--schema", "Stra\u00dfe:C,Nr:N", "--encoding", "cp850",
                                "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), "Nr,Stra\u00dfe\r\n1,\u00c4u\u00dferes\r\n".encode("cp850"))

    def test_bytes_that_are_no_character(self):
        cases = [
            ("cp1252", b"A:C,B:C\nx,ok\ny,z\x81\n", "in.csv, line 3, column 2: byte 0x81 is no character of code "
             "page cp1252; is the input in another code page? (--input-encoding)"),
            ("utf-8", b"A:C,B:C\nx,\"a\nb\",\xe9\n", "in.csv, line 3, column 3: byte 0xE9 is not UTF-8 text; give "
             "--input-encoding with the code page the input is written in, such as cp1252"),
            ("utf-8", b"title \xff\nA:C\nx\n", "in.csv, line 1: byte 0xFF is not UTF-8 text"),
            # The UTF-8 mark read through a one-byte page would open the first name.
            ("cp1252", b"\xef\xbb\xbfA:C\nx\n", 'in.csv, line 1: the input starts with the UTF-8 byte-order mark '
             '(bytes EF BB BF), which code page cp1252 would read as the characters "\u00ef\u00bb\u00bf"; the '
             'input is UTF-8: give --input-encoding utf-8'),
            ("cp850", b"\xef\xbb\xbfA:C\nx\n", 'which code page cp850 would read as the characters '
             '"\u00b4\u2557\u2510"; the input is UTF-8: give --input-encoding utf-8'),
        ]
        for page, data, message in cases:
            with self.subTest(page=page, data=data):
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--input-encoding", page, "--skip-lines",
                                        "1" if data.startswith(b"title") else "0", "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 1)
                self.assertIn(message, result.stderr.decode())
                self.assert_out_empty()
        # Declared UTF-8, the mark is skipped, as without the option.
        result = self.run_dbfmt("convert", "in.csv", "--input-encoding", "utf-8", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"A\r\nx\r\n")


class DecimalComma(Workspace):
    def test_numbers_with_a_decimal_comma(self):
        # (cells, type from --schema or None for --infer, expected output cells or a message)
        cases = [
            (["1234,5", "-0,25", "1,25e3", "+3", " 7,0 "], "N", ["1234.50", "-0.25", "1250.00", "3.00", "7.00"]),
            (["1234,5", "-0,25", "1,25e3"], None, ["1234.50", "-0.25", "1250.00"]),
            (["1,5", "2.5"], None, ["1,5", "2.5"]),  # a point: no number column
            (["1,5", "2.5"], "N", 'line 3, column 2 (Q:N): expected a number with a decimal comma '
                                  '(--decimal-comma) such as 12, -3,5 or 1,25e3, found "2.5" (with --decimal-comma '
                                  'a comma, never a point, stands before the decimals, and there are no thousands '
                                  'separators but those of --thousands)'),
            (["1.234,5"], "N", 'found "1.234,5"'),
            (["1,2,3"], "N", 'found "1,2,3"'),
        ]
        for cells, type_letter, expected in cases:
            with self.subTest(cells=cells, type=type_letter):
                shutil.rmtree(self.path("out"))
                os.mkdir(self.path("out"))
                self.write("in.csv", "A;Q\n" + "".join("x;%s\n" % c for c in cells))
                typing = ["--schema", "A:C,Q:" + type_letter] if type_letter else ["--infer"]
                result = self.run_dbfmt("convert", "in.csv", "--delimiter", ";", "--decimal-comma", *typing,
                                        "--csv", "out/t.csv")
                if isinstance(expected, str):
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(expected, result.stderr.decode())
                    self.assert_out_empty()
                else:
                    self.assertEqual(result.returncode, 0, result.stderr)
                    lines = read(self.path("out/t.csv")).decode().splitlines()[1:]
                    self.assertEqual([line.split(",", 1)[1].strip('"') for line in lines], expected)


class PinnedFigures(Workspace):
    def test_pinned_layout_bytes_and_plan(self):
        # Rounded on the digits (2.675 -> 2.68, -0.005 -> -0.01, -2.665 ->
        # -2.67, 0.00005 -> 0.0001), a name cut at a whole character,
        # missing values, a whole-number field: every descriptor as pinned.
        shutil.copy(os.path.join(EXAMPLES, "ledger.csv"), self.path("ledger.csv"))
        result = self.run_dbfmt("convert", "ledger.csv", "--schema", LEDGER_SCHEMA, "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        written, expected = read(self.path("out/t.dbf")), read(os.path.join(DATA, "ledger.expected.dbf"))
        self.assertEqual(written[:1] + written[4:], expected[:1] + expected[4:])
        self.assertIn("warning: field AMOUNT: 3 values with more than the pinned 2 decimals rounded half away "
                      "from zero (the first on line 2)", result.stderr.decode())
        plan = self.run_dbfmt("convert", "ledger.csv", "--schema", LEDGER_SCHEMA, "--plan", "--dbf", "out/p.dbf")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        self.assertEqual(plan.stdout, read(os.path.join(DATA, "ledger.plan.txt")))
        self.assertFalse(os.path.exists(self.path("out/p.dbf")))
        # --strict: the same exit status as a real run.
        strict = self.run_dbfmt("convert", "ledger.csv", "--schema", LEDGER_SCHEMA, "--plan", "--strict")
        self.assertEqual(strict.returncode, 1)

    def test_plan_schema_pins_what_a_run_writes(self):
        # The plan of an unpinned run, passed back, writes the same file;
        # widths count the decimals added to 10.5 and the point of whole
        # numbers, so that every value fits.
        self.write("in.csv", "NAME,AMOUNT,COUNT,WHEN,OK\nBolt,10.5,12345,2026-01-02,T\nNut,1.25,-7,,F\n,,,,\n")
        base = ["convert", "in.csv", "--infer"]
        plan = self.run_dbfmt(*base, "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        lines = plan.stdout.decode().splitlines()
        self.assertEqual(lines[-1], "--schema 'NAME:C(4),AMOUNT:N(5,2),COUNT:N(6),WHEN:D,OK:L'")
        self.assertEqual(lines[2].split(), ["AMOUNT", "AMOUNT", "N", "5", "2", "1"])
        self.assertEqual(self.run_dbfmt(*base, "--csv", "out/a.csv", "--txt", "out/a.txt").returncode, 0)
        schema = shlex.split(lines[-1])[1]
        pinned = self.run_dbfmt(*base, "--schema", schema, "--strict", "--csv", "out/b.csv", "--txt", "out/b.txt",
                                "--dbf", "out/b.dbf")
        self.assertEqual(pinned.returncode, 0, pinned.stderr)
        for kind in ("csv", "txt"):
            self.assertEqual(read(self.path("out/a." + kind)), read(self.path("out/b." + kind)), kind)

    def test_rounding_and_fitting(self):
        # (value, layout, written or the message of its refusal).  A pair is
        # (the text files' form, the dBASE file's): they differ for a number
        # that the table stores in exponent form, below 1e-4 and from 1e15;
        # a stored form longer than the pin widens the text files' column,
        # never the dBASE field.
        cases = [
            ("0.00005", "F(9,6)", ("5e-05", "0.000050")), ("-0.00000015", "N(12,8)", ("-1.5e-07", "-0.00000015")),
            ("1e15", "N(20,2)", ("1e+15", "1000000000000000.00")),
            ("1234567890123450", "N(17)", ("1.23456789012345e+15", "1234567890123450")),
            ("-1.23456789012345e15", "N(17,0)", ("-1.23456789012345e+15", "-1234567890123450")),
            ("1234567890123450", "N(19,2)", ("1.23456789012345e+15", "1234567890123450.00")),
            # A whole number's dBASE form has no point: it may fill the width.
            ("99999", "N(5)", "99999"), ("-9999", "N(5)", "-9999"), ("999999", "N(6,0)", "999999"),
            ("100", "N(3,0)", "100"), ("99999.4", "N(5)", "99999"),
            ("100000", "N(5)", '"100000" does not fit the pinned width 5 (N(5) holds -9999 to 99999)'),
            ("-99999", "N(5)", '"-99999" does not fit the pinned width 5 (N(5) holds -9999 to 99999)'),
            ("1000", "N(3,0)", '"1000" does not fit the pinned width 3 (N(3) holds -99 to 999)'),
            ("99999.5", "N(5)", '"99999.5" does not fit the pinned width 5'),
            ("2.675", "N(12,2)", "2.68"), ("2.665", "N(12,2)", "2.67"), ("-2.675", "N(12,2)", "-2.68"),
            ("9.995", "N(12,2)", "10.00"), ("-0.004", "N(12,2)", "0.00"), ("0.5", "N(5)", "1"),
            ("-1.5", "N(5)", "-2"), ("1.25e3", "F(9,4)", "1250.0000"), ("7", "N(12,2)", "7.00"),
            ("999999999.994", "N(12,2)", "999999999.99"),
            ("999999999.995", "N(12,2)", 'line 2, column 1 (V:N): "999999999.995" does not fit the pinned width 12 '
                                         'at 2 decimals (N(12,2) holds -99999999.99 to 999999999.99)'),
            # More than 15 significant digits: kept at 15 (with the warning
            # of long digits), and fitted as that number.
            ("1234567890123456.5", "N(20,1)", ("1.23456789012346e+15", "1234567890123460.0")),
            ("9999999999999999.5", "N(18,1)", '"9999999999999999.5" does not fit the pinned width 18 at 1 decimals'),
            # Its point form passes the widest field: exponent text in every file.
            ("1e300", "N(20,2)", ("1e+300", "1e+300")),
            ("1e300", "N(5)", '"1e300" does not fit the pinned width 5'),
            # 254 digits and the point: kept in exponent form, as unpinned.
            ("1e253", "N(6,1)", ("1e+253", "1e+253")),
            # Below 1e-250 or so the point form passes the widest field: a
            # pin rounds it at its decimals, as any number.
            ("9e-282", "N(6,4)", "0.0000"),
            # W-1 decimals: a number below 1 without its 0 before the point where
            # it needs all its digits (".9999", "-.5"), as readers read it.
            # The text files keep the 0, in a column as wide as they need.
            ("0.5", "N(5,4)", ("0.5000", "0.500")), ("0.99994", "N(5,4)", ("0.9999", ".9999")),
            ("0", "N(5,4)", ("0.0000", "0.000")), ("-0.5", "N(3,1)", ("-0.5", "-.5")),
            ("1", "N(5,4)", '"1" does not fit the pinned width 5 at 4 decimals (N(5,4) holds 0 to .9999)'),
            ("-0.5", "N(5,4)", '"-0.5" does not fit the pinned width 5 at 4 decimals (N(5,4) holds 0 to .9999)'),
            ("-1", "N(3,1)", '"-1" does not fit the pinned width 3 at 1 decimals (N(3,1) holds -.9 to 9.9)'),
            # -0 is the same number at any decimals.
            ("-0", "N(3)", "-0"), ("-0.0", "N(5,2)", "-0.00"),
        ]
        for value, layout, expected in cases:
            with self.subTest(value=value, layout=layout):
                shutil.rmtree(self.path("out"))
                os.mkdir(self.path("out"))
                self.write("in.csv", "V\n%s\n" % value)
                result = self.run_dbfmt("convert", "in.csv", "--schema", "V:" + layout, "--csv", "out/t.csv",
                                        "--txt", "out/t.txt", "--dbf", "out/t.dbf")
                if isinstance(expected, str) and expected.startswith(("line", '"', "has")):
                    self.assertEqual(result.returncode, 1)
                    self.assertIn(expected, result.stderr.decode())
                    self.assert_out_empty()
                    continue
                text, dbase = expected if isinstance(expected, tuple) else (expected, expected)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read(self.path("out/t.csv")), ("V\r\n%s\r\n" % text).encode())
                width = int(re.match(r"\w\((\d+)", layout).group(1))
                cell = max(width, len(text)) + 2
                self.assertEqual(read(self.path("out/t.txt")), ("V".ljust(cell) + "\r\n" +
                                                                text.ljust(cell) + "\r\n").encode())
                dbf = read(self.path("out/t.dbf"))
                self.assertEqual(dbf[32 + 16], width)
                self.assertEqual(dbf[65:-1], (" " + dbase.rjust(width)).encode())

    def test_stored_forms_longer_than_the_pin(self):
        # Numbers from 1e15 are stored in exponent form, longer than N(17):
        # the text files show them whole in a wider, aligned column; the
        # dBASE field keeps the pin and holds each in point form, in every
        # record and beside other fields.  99999 fills N(5).
        self.write("in.csv", "K,V,Q,W\nx,1234567890123450,99999,a\ny,12,-9999,b\nz,-1.5e15,7,c\n")
        schema = "K:C(1),V:N(17),Q:N(5),W:C(1)"
        result = self.run_dbfmt("convert", "in.csv", "--schema", schema, "--csv", "out/t.csv", "--txt", "out/t.txt",
                                "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"K,V,Q,W\r\nx,1.23456789012345e+15,99999,a\r\n"
                                                      b"y,12,-9999,b\r\nz,-1.5e+15,7,c\r\n")
        self.assertEqual(read(self.path("out/t.txt")).decode().splitlines(),
                         ["K  V                     Q      W  ", "x  1.23456789012345e+15  99999  a  ",
                          "y  12                    -9999  b  ", "z  -1.5e+15              7      c  "])
        dbf = read(self.path("out/t.dbf"))
        self.assertEqual([dbf[32 * f + 16] for f in range(1, 5)], [1, 17, 5, 1])
        records = dbf[32 * 5 + 1:-1]
        self.assertEqual([records[r:r + 25] for r in range(0, len(records), 25)],
                         [b" x " + b"1234567890123450" + b"99999a", b" y" + b"12".rjust(17) + b"-9999b",
                          b" z" + b"-1500000000000000" + b"    7c"])
        plan = self.run_dbfmt("convert", "in.csv", "--schema", schema, "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        self.assertEqual(plan.stdout.decode().splitlines()[-1], "--schema '%s'" % schema)
        try:
            import dbfread
        except ImportError:
            self.skipTest("dbfread is not installed")
        rows = [(row["V"], row["Q"]) for row in dbfread.DBF(self.path("out/t.dbf"))]
        self.assertEqual(rows, [(1234567890123450, 99999), (12, -9999), (-1500000000000000, 7)])

    def test_texts_cut_at_the_pinned_width(self):
        # Cut at a whole UTF-8 character, or at the byte in a one-byte code page.
        toot = 'T\n"T\u00f6\u00f6t\u00f6\u00f6"\n'
        cases = [(toot, [], "C(4)", "T\u00f6 ".encode()),
                 (toot, ["--encoding", "cp1252"], "C(4)", "T\u00f6\u00f6t".encode("cp1252")),
                 ('T\n"a\nbc"\n', ["--join-lines"], "C(3)", b"a b")]
        for data, args, layout, kept in cases:
            with self.subTest(args=args):
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--schema", "T:" + layout, *args, "--dbf", "out/t.dbf")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertIn("warning: field T: 1 value longer than the pinned width", result.stderr.decode())
                dbf = read(self.path("out/t.dbf"))
                self.assertEqual(dbf[32 + 16], int(layout[2:-1]))
                self.assertEqual(dbf[dbf.index(b"\r") + 2:][:len(kept)], kept)
                strict = self.run_dbfmt("convert", "in.csv", "--schema", "T:" + layout, *args, "--strict",
                                        "--dbf", "out/s.dbf")
                self.assertEqual(strict.returncode, 1)
                self.assertFalse(os.path.exists(self.path("out/s.dbf")))

    def test_text_pins_past_the_dbase_field(self):
        # A width past 254 is the text files': the dBASE field keeps the
        # first 254 bytes, told as under --infer; a longer value is cut at
        # the width in every file; at 65535 none is.
        # (layout, value length, the text files' length of it, warnings)
        long_text = "dbase file keeps the first 254 bytes of each"
        cases = [("C(300)", 280, 280, [long_text]), ("C(300)", 200, 200, []),
                 ("C(260)", 300, 260, ["1 value longer than the pinned width 260 cut there", long_text]),
                 ("C(65535)", 70000, 70000, [long_text])]
        for layout, length, kept, warnings in cases:
            with self.subTest(layout=layout, length=length):
                self.write("in.csv", "T\n%s\n" % ("x" * length))
                result = self.run_dbfmt("convert", "in.csv", "--schema", "T:" + layout, "--dbf", "out/t.dbf",
                                        "--csv", "out/t.csv", "--txt", "out/t.txt")
                self.assertEqual(result.returncode, 0, result.stderr)
                stderr = result.stderr.decode().lower()
                self.assertEqual(stderr.count("warning"), len(warnings), stderr)
                for warning in warnings:
                    self.assertIn(warning, stderr)
                fields, records, _ = cli_test.read_dbf(self.path("out/t.dbf"))
                self.assertEqual(fields[0][1:], ("C", 254, 0))
                self.assertEqual(records, [[b"x" * min(length, 254)]])
                self.assertEqual(read(self.path("out/t.csv")), b"T\r\n" + b"x" * kept + b"\r\n")
                width = min(int(layout[2:-1]), 65535)
                self.assertEqual(read(self.path("out/t.txt")).split(b"\r\n")[0], b"T".ljust(width + 2))

    def test_independent_readers(self):
        # dbfread and GDAL read AMOUNT:N(12,2) with its width, decimals and rounded values.
        self.write("in.csv", "ID,AMOUNT\n1,2.675\n2,-1234567.005\n3,\n4,0.125\n")
        result = self.run_dbfmt("convert", "in.csv", "--schema", "ID:N(3),AMOUNT:N(12,2)", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        expected = [2.68, -1234567.01, None, 0.13]
        try:
            import dbfread
        except ImportError:
            dbfread = None
        if dbfread is not None:
            table = dbfread.DBF(self.path("out/t.dbf"))
            self.assertEqual([(f.name, f.type, f.length, f.decimal_count) for f in table.fields],
                             [("ID", "N", 3, 0), ("AMOUNT", "N", 12, 2)])
            self.assertEqual([row["AMOUNT"] for row in table], expected)
        if shutil.which("ogrinfo") is not None:
            summary = subprocess.run(["ogrinfo", "-ro", "-so", "-al", self.path("out/t.dbf")], capture_output=True)
            self.assertIn("AMOUNT: Real (12.2)", summary.stdout.decode())
            features = subprocess.run(["ogrinfo", "-ro", "-al", "-q", self.path("out/t.dbf")], capture_output=True)
            values = re.findall(r"AMOUNT \(Real\) = (.*)", features.stdout.decode())
            self.assertEqual([None if v == "(null)" else float(v) for v in values], expected)
        if dbfread is None or shutil.which("ogrinfo") is None:
            self.skipTest("dbfread or ogrinfo is not installed")


# (case, input, arguments, the plan's --schema value): given back, that
# value gives the same dBASE descriptors, and a plan of the same --schema.
# A name is quoted where it holds a comma, a colon or a quote, or blanks
# at its ends; the widths are those the dBASE writer gives the values.
PLAN_ROUND_TRIPS = [
    ("parentheses", "Price (EUR),Weight (kg)\n1.5,2\n-3,4.25\n", [], "Price (EUR):N(4,1),Weight (kg):N(4,2)"),
    ("a comma", '"a,b",c\n1,x\n', [], '"a,b":N(2),c:C(1)'),
    # Note:x: a letter that names no type, so the whole cell is the name.
    ("colons", "Note:x,ratio:1\nhi,1\n", [], '"Note:x":C(2),"ratio:1":N(2)'),
    ("a quote", '"say ""hi""",b\nx,1\n', [], '"say ""hi""":C(1),b:N(2)'),
    ("blanks at the ends", "a,b\n1,2\n", ["--rename", "a= padded "], '" padded ":N(2),b:N(2)'),
    ("UTF-8 names made unique", "Stra\u00dfenl\u00e4nge,Stra\u00dfenl\u00e4nge 2\n1,2\n", [],
     "Stra\u00dfenl\u00e4nge:N(2),Stra\u00dfenl\u00e4nge 2:N(2)"),
    ("UTF-8 names in cp1252", "Stra\u00dfenl\u00e4nge,Stra\u00dfenl\u00e4nge 2\n1,2\n", ["--encoding", "cp1252"],
     "Stra\u00dfenl\u00e4nge:N(2),Stra\u00dfenl\u00e4nge 2:N(2)"),
    ("a name that starts another", "Note,Note 2\n1,0123\n", [], "Note:N(2),Note 2:C(4)"),
    ("negative numbers", "a,b\n-1.5,-99999\n2.125,1\n", [], "a:N(6,3),b:N(7)"),
    # The decimal count covers every digit after the point that a number
    # keeps at 15 significant digits, beyond 12.
    ("many decimals", "a\n0.1234567890123\n1e-5\n", [], "a:N(15,13)"),
    ("15 decimals", "a\n0.123456789012345\n0.333333333333333\n1\n", [], "a:N(17,15)"),
    ("more than 15 digits", "a\n7647029744500212e+1\n", [], "a:N(20)"),
    ("-0", "a\n-0\n", [], "a:N(3)"),
    ("99999 in a whole column", "a\n99999\n-9999\n", [], "a:N(6)"),
    ("1e15 with decimals", "a\n1e15\n0.5\n", [], "a:N(18,1)"),
    # Whole numbers from 1e15 on are stored in exponent form and written in
    # point form without the point, which the pin of that width holds.
    ("1e15", "a\n1e15\n2\n", [], "a:N(16)"),
    ("-1e15", "a\n-1e15\n1\n", [], "a:N(17)"),
    ("1.5e20", "a\n1.5e20\n1\n", [], "a:N(21)"),
    ("a tiny number", "a\n1e-200\n0.5\n", [], "a:N(202,200)"),
    # A number whose point form would pass 254 characters is written as the
    # table stores it, in exponent form, in the dBASE file too: the pin of
    # that text's width holds it.
    ("1e300", "a\n1e300\n1\n", [], "a:N(6)"),
    ("1e253 beside decimals", "a\n1e253\n1.5\n", [], "a:N(6,1)"),
    # No size gives back what these write: 9e-282 keeps its exponent form
    # in the dBASE file, which a pin would round at its decimals; at 250
    # decimals -689980 would take 258 characters.  Unsized, as their
    # values size them.
    ("a tiny number kept in exponent form", "a\n9e-282\n", [], "a:N"),
    ("a tiny number beside a large one", "a\n1e-250\n-689980\n", [], "a:N"),
    ("an empty column", "a,b\n1,\n2,\n", [], "a:N(2),b:C(1)"),
]
# The text files keep a longer text whole, the dBASE field its first 254
# bytes (at a whole UTF-8 character): the pin of the text files' width,
# given back, writes the same three files.
LONG_TEXT_ROUND_TRIPS = [
    ("a text beyond 254 bytes", "a,b\n%s,1\nshort,2\n" % ("x" * 300), [], "a:C(300),b:N(2)"),
    ("UTF-8 beyond 254 bytes", "a\nx%s\n" % ("\u00e9" * 150), [], "a:C(301)"),
    ("beyond 254 bytes in cp1252", "a\n%s\n" % ("\u00e9" * 300), ["--encoding", "cp1252"], "a:C(300)"),
    ("past the widest pin", "a\n%s\n" % ("x" * 70000), [], "a:C(65535)"),
]
PLAN_ROUND_TRIPS += LONG_TEXT_ROUND_TRIPS

def descriptors(path):
    """The field descriptors of a dBASE file: its bytes from 32 to the 0x0D that ends them."""
    data = read(path)
    return data[32:data.index(b"\r", 32)]


def plan_rows(stdout):
    """The plan's field lines as (name, type, width, decimals, warnings), cut at its heading's columns."""
    lines = stdout.decode().splitlines()
    heading = lines[0]
    at = [heading.index(word) for word in ("dBASE name", "type", "width", "decimals", "missing", "warnings")]
    return [(line[:at[0]].rstrip(), line[at[1]:at[2]].strip(), int(line[at[2]:at[3]]), int(line[at[3]:at[4]]),
             line[at[5]:]) for line in lines[1:-1]]


class Plans(Workspace):
    """The plan shows the descriptors the run writes, and its --schema value gives them back."""

    def plan_schema(self, *args):
        plan = self.run_dbfmt("convert", "in.csv", *args, "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        return plan, shlex.split(plan.stdout.decode().splitlines()[-1])[1]

    def test_plan_shows_the_written_descriptors(self):
        cases = [(case, data, args) for case, data, args, _ in PLAN_ROUND_TRIPS]
        for case, data, args in cases:
            with self.subTest(case):
                self.write("in.csv", data)
                plan, _ = self.plan_schema("--infer", *args)
                run = self.run_dbfmt("convert", "in.csv", "--infer", *args, "--dbf", "out/a.dbf")
                self.assertEqual(run.returncode, 0, run.stderr)
                fields = cli_test.read_dbf(self.path("out/a.dbf"))[0]
                written = [(t, length, decimals) for _, t, length, decimals in fields]
                shown = [("C" if t == "T" else t, width, decimals)  # a time is a C field of 8
                         for _, t, width, decimals, _ in plan_rows(plan.stdout)]
                self.assertEqual(shown, written)

    def test_plan_schema_given_back(self):
        # The same three files, byte for byte (the header's date fixed).
        dated = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")
        outputs = lambda name: ["--dbf", "out/%s.dbf" % name, "--csv", "out/%s.csv" % name, "--txt",
                                "out/%s.txt" % name]
        for case, data, args, expected in PLAN_ROUND_TRIPS:
            with self.subTest(case):
                self.write("in.csv", data)
                plan, schema = self.plan_schema("--infer", *args)
                self.assertEqual(schema, expected)
                if not re.search(r":N(,|$)", schema):
                    self.assertNotIn("no --schema size holds", plan.stdout.decode())
                first = self.run_dbfmt("convert", "in.csv", "--infer", *args, *outputs("a"), env=dated)
                self.assertEqual(first.returncode, 0, first.stderr)
                again = self.run_dbfmt("convert", "in.csv", *args, "--schema", schema, *outputs("b"), env=dated)
                self.assertEqual(again.returncode, 0, again.stderr)
                for kind in ("dbf", "csv", "txt"):
                    self.assertEqual(read(self.path("out/b." + kind)), read(self.path("out/a." + kind)), kind)
                self.assertEqual(self.plan_schema(*args, "--schema", schema)[1], schema)

    def test_long_texts_given_back_write_the_same_files(self):
        outputs = lambda name: ["--dbf", "out/%s.dbf" % name, "--csv", "out/%s.csv" % name, "--txt",
                                "out/%s.txt" % name, "--date", "2026-01-02"]
        for case, data, args, _ in LONG_TEXT_ROUND_TRIPS:
            with self.subTest(case):
                self.write("in.csv", data)
                _, schema = self.plan_schema("--infer", *args)
                first = self.run_dbfmt("convert", "in.csv", "--infer", *args, *outputs("a"))
                self.assertEqual(first.returncode, 0, first.stderr)
                again = self.run_dbfmt("convert", "in.csv", *args, "--schema", schema, *outputs("b"))
                self.assertEqual(again.returncode, 0, again.stderr)
                self.assertEqual(again.stderr, first.stderr)
                for kind in ("dbf", "csv", "txt"):
                    self.assertEqual(read(self.path("out/b." + kind)), read(self.path("out/a." + kind)), kind)

    def test_plan_tells_a_field_no_size_holds(self):
        # Its line says why, and its --schema item leaves the size to the values.
        cases = [("a\n9e-282\n", "no --schema size holds its numbers as written here (9e-282 keeps its exponent "
                  "form, which a size rounds at its decimals): --schema a:N leaves its size to its values"),
                 ("a\n1e-250\n-689980\n", "no --schema size holds its numbers as written here (at 250 decimals "
                  "-689980 takes 258 characters, more than the 254 of a dBASE field): --schema a:N leaves its size "
                  "to its values")]
        for data, told in cases:
            with self.subTest(data=data):
                self.write("in.csv", data)
                plan, schema = self.plan_schema("--infer")
                self.assertEqual([row[4] for row in plan_rows(plan.stdout)], [told])
                self.assertEqual(schema, "a:N")
                # No warning of a run: the files hold every value, --strict too.
                run = self.run_dbfmt("convert", "in.csv", "--infer", "--strict", "--dbf", "out/t.dbf")
                self.assertEqual((run.returncode, run.stderr.count(b"warning")), (0, 0), run.stderr)

    def test_each_field_shows_its_own_warnings(self):
        # Note 2 and Ozone level start with the names of fields that have no warning.
        # Each column starts with what its warning says after "field NAME",
        # and after the type or column that the warning names it by.
        self.write("in.csv", "Note,Note 2,Ozone,Ozone level,p\n1,0123,5,NA,0.23837975086644292\n2,7,6,3,1\n")
        plan, _ = self.plan_schema("--infer", "--schema", "Note 2:N")
        warnings = {name: text for name, _, _, _, text in plan_rows(plan.stdout)}
        self.assertEqual(warnings["Note"], "")
        self.assertTrue(warnings["Note 2"].startswith('1 number cannot keep its text (the first, "0123"'),
                        warnings["Note 2"])
        self.assertEqual(warnings["Ozone"], "")
        self.assertTrue(warnings["Ozone level"].startswith('1 value is "NA", every other value is a number'),
                        warnings["Ozone level"])
        self.assertTrue(warnings["p"].startswith("1 value has more than 15 significant digits"), warnings["p"])


# (case, input, arguments, exit status, message)
OPTION_ERRORS = [
    ("unknown delimiter", "A:C\nx\n", ["--delimiter", ":"], 2,
     '--delimiter: ":" is not one of , ; | tab and whitespace (--delimiter tab for a tab, --delimiter '
     'whitespace for runs of spaces and tabs)'),
    ("delimiter of two bytes", "A:C\nx\n", ["--delimiter", ";;"], 2, '--delimiter: ";;" is not one of'),
    ("skip lines not a count", "A:C\nx\n", ["--skip-lines", "-1"], 2,
     '--skip-lines: "-1" is not a count of lines, such as 1'),
    ("skip every line", "title\nA:C\n", ["--skip-lines", "2"], 1,
     "in.csv: nothing follows the 2 lines that --skip-lines skips; the line after them must name the fields"),
    ("unknown input code page", "A:C\nx\n", ["--input-encoding", "ebcdic"], 2,
     "--input-encoding: unknown code page ebcdic; the code pages are"),
    ("select an empty name", "A:C\nx\n", ["--select", "A,,B"], 2, "--select: an empty name in the list"),
    ("select column 0", "A:C\nx\n", ["--select", "0"], 2, "--select: column numbers count from 1"),
    ("select a missing name", "A:C\nx\n", ["--select", "B"], 1,
     "--select names field B, which the header does not have; its names, nearest first: A (in.csv)"),
    ("exclude a missing column", "A:C\nx\n", ["--exclude", "2"], 1,
     "--exclude names column 2, but the header has 1 column (in.csv)"),
    ("select a name of two columns", "A:C,A:C,B:C\nx,y,z\n", ["--select", "A,B"], 1,
     "--select names field A, which columns 1 and 2 both have; give its number as #N, or name them apart with "
     "--rename"),
    ("select a column twice", "A:C,B:C\nx,y\n", ["--select", "A,1"], 1, "--select names column 1 (A) twice"),
    ("nothing left", "A:C\nx\n", ["--exclude", "A"], 1, "--select and --exclude leave no column to convert"),
    ("size for a date", "A:C\nx\n", ["--schema", "A:D(8)"], 2,
     "--schema: A:D(8): D, L and T fields take no size"),
    ("decimals for a text", "A:C\nx\n", ["--schema", "A:C(8,2)"], 2,
     "--schema: A:C(8,2): only N and F fields take decimals; give C(WIDTH)"),
    ("width 0", "A:C\nx\n", ["--schema", "A:C(0)"], 2,
     "--schema: A:C(0): a width runs from 1 to 65535 (the dBASE field keeps the first 254 bytes of a text)"),
    ("a text width past 65535", "A:C\nx\n", ["--schema", "A:C(65536)"], 2,
     "--schema: A:C(65536): a width runs from 1 to 65535"),
    ("width 255", "A:N\n1\n", ["--schema", "A:N(255)"], 2, "--schema: A:N(255): a width runs from 1 to 254"),
    ("decimals as wide as the field", "A:N\n1\n", ["--schema", "A:N(4,4)"], 2,
     "--schema: A:N(4,4): the decimals must be fewer than the width"),
    ("size not a number", "A:N\n1\n", ["--schema", "A:N(x)"], 2,
     "--schema: A:N(x): a size is (WIDTH) or, for N and F, (WIDTH,DECIMALS)"),
    ("rows longer than a title header", "Report 2026\nA,B\nx,y\n", ["--infer"], 1,
     "in.csv, line 1: the header has 1 cell, but the lines below it have 2; when line 1 is no header (a title, a "
     "count of rows and columns), give --skip-lines 1, which reads the header from line 2"),
    # One row below says too little to count from.
    ("a row longer than a title header", "Report 2026\nA,B\n", ["--infer"], 1,
     "line 2, column 2: the row has 2 cells, but the header names 1 field (a comma inside a value needs quotes "
     "around the value; when the first line is a title above the header, give --skip-lines 1)"),
    ("semicolon row with the delimiter given", "A;B\nx;y;z\n", ["--infer", "--delimiter", ";"], 1,
     "line 2, column 3: the row has 3 cells, but the header names 2 fields (';' inside a value needs quotes"),
    ("tab-separated header", "A\tB\nx\ty\n", ["--infer", "--delimiter", ","], 1,
     "the header is one cell with tabs in it; dbfmt reads values separated by commas: give --delimiter tab"),
    ("quoted header of another delimiter", '"Name";"Amount"\n"x";"1"\n', ["--infer", "--delimiter", ","], 1,
     'line 1, column 1: unexpected text after the closing quote (inside quotes, write a quote as "") (for a file '
     "separated by semicolons, give --delimiter ';')"),
    ("no output and no plan", "A:C\nx\n", ["--no-output"], 2, None),
    # A name that an option took away is told with its cause, not as one the header lacks.
    ("schema of a column --select leaves out", "a,b\n1,2\n", ["--infer", "--select", "a", "--schema", "b:N(3)"], 1,
     "--schema names field b, column 2 of in.csv, which --select does not take; --schema types the chosen fields"),
    ("schema of a column --exclude leaves out", "a,b\n1,2\n", ["--infer", "--exclude", "b", "--schema", "b:N"], 1,
     "--schema names field b, column 2 of in.csv, which --exclude leaves out"),
    ("schema of a column selected, then excluded", "a,b\n1,2\n",
     ["--infer", "--select", "a,b", "--exclude", "b", "--schema", "b:N"], 1, "which --exclude leaves out"),
    ("schema of a renamed field", "a,b\n1,2\n", ["--infer", "--rename", "a=x", "--schema", "a:N"], 1,
     "--schema names field a, which --rename a=x renamed; --schema takes the names after --rename, as x:N"),
    ("exclude a renamed field", "a,b\n1,2\n", ["--infer", "--rename", "b=x", "--exclude", "b"], 1,
     "--exclude names field b, which --rename b=x renamed; --exclude takes the names after --rename, as x (in.csv)"),
    ("select a renamed field", "a,b\n1,2\n", ["--infer", "--rename", "b=x", "--select", "a,b"], 1,
     "--select names field b, which --rename b=x renamed; --select takes the names after --rename, as x"),
    ("rename an empty cell of a header without one", "a,b\n1,2\n", ["--infer", "--rename", "=a"], 1,
     "--rename =a names an empty header cell, but the header of in.csv has none"),
    ("rename a column renamed before", "a,b\n1,2\n", ["--infer", "--rename", "a=x", "--rename", "a=y"], 1,
     "--rename a=y: the header of in.csv has 1 column named a, named x by the --rename before it; give one "
     "--rename for each column"),
    ("rename a new name", "a,b\n1,2\n", ["--infer", "--rename", "a=x", "--rename", "x=y"], 1,
     "--rename names field x, which the header of in.csv does not have (--rename takes the header's own names: "
     "x is the new name of a, given by --rename a=x)"),
    ("schema of a header cell taken whole", "Note:x,b\nhi,2\n", ["--infer", "--schema", "Note:C"], 1,
     "--schema names field Note, which the header of in.csv does not have: its cell Note:x is the whole name, as "
     "\"x\" names no type; give --schema '\"Note:x\":C'"),
]


class OptionErrors(Workspace):
    def test_each_error(self):
        for case, data, args, status, message in OPTION_ERRORS:
            with self.subTest(case):
                self.write("in.csv", data)
                outputs = [] if args == ["--no-output"] else ["--csv", "out/t.csv", "--dbf", "out/t.dbf"]
                result = self.run_dbfmt("convert", "in.csv", *(a for a in args if a != "--no-output"), *outputs)
                self.assertEqual(result.returncode, status, result.stderr)
                stderr = result.stderr.decode()
                self.assertIn(message or "give at least one of --dbf, --csv and --txt (or --plan)", stderr)
                self.assert_out_empty()


class ManualCommands(Workspace):
    """Each command of the manual's section OTHER CSV FORMS runs as shown, in a folder of the installed samples.

    DBFMT_MANUAL_SAMPLES names the files that the build installs with the
    manual, separated by colons (CMake sets it from docs/CMakeLists.txt).
    """

    def test_manual_commands(self):
        with open(os.path.join(ROOT, "docs", "command.md"), encoding="utf-8") as f:
            manual = f.read()
        section = manual[manual.index("## OTHER CSV FORMS"):]
        block = section[section.index("```sh\n") + 6:section.index("```\n", section.index("```sh\n") + 6)]
        commands = [line for line in block.splitlines() if line.startswith("dbfmt convert ")]
        self.assertGreaterEqual(len(commands), 5)
        samples = os.environ.get("DBFMT_MANUAL_SAMPLES", "")
        self.assertTrue(samples, "DBFMT_MANUAL_SAMPLES names no sample files")
        for sample in samples.split(os.pathsep):
            shutil.copy(sample, self.folder)
        opening = "prints:\n\n```\n"
        shown = section[section.index(opening) + len(opening):]
        shown = shown[:shown.index("```\n")]
        for command in commands:
            with self.subTest(command):
                words = shlex.split(command)
                result = subprocess.run([*cli_test.DBFMT, *words[1:]], cwd=self.folder, capture_output=True,
                                        timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout.decode(), shown, "the plan of the last command")

    def test_first_examples(self):
        """The first conversion of the README, of --help and of EXAMPLES runs on the installed samples."""
        with open(os.path.join(ROOT, "README.md"), encoding="utf-8") as f:
            readme = f.read()
        with open(os.path.join(ROOT, "docs", "command.md"), encoding="utf-8") as f:
            examples = f.read().split("## EXAMPLES", 1)[1]
        help_text = subprocess.run([*cli_test.DBFMT, "--help"], capture_output=True, timeout=60).stdout.decode()
        sources = {"README": readme, "manual": examples, "--help": help_text.split("Examples:", 1)[1]}
        for sample in os.environ.get("DBFMT_MANUAL_SAMPLES", "").split(os.pathsep):
            shutil.copy(sample, self.folder)
        os.makedirs(os.path.join(self.folder, "out"), exist_ok=True)
        for source, text in sources.items():
            command = next(line.strip() for line in text.splitlines() if line.strip().startswith("dbfmt convert "))
            with self.subTest(source, command=command):
                words = shlex.split(command)
                result = subprocess.run([*cli_test.DBFMT, *words[1:]], cwd=self.folder, capture_output=True,
                                        timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                outputs = [word for option, word in zip(words, words[1:]) if option == "--dbf"]
                for output in outputs:
                    self.assertTrue(os.path.getsize(os.path.join(self.folder, output)) > 0, output)


if __name__ == "__main__":
    cli_test.main()
