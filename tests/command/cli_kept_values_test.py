#!/usr/bin/python3
"""End-to-end tests of what dbfmt convert keeps of a value or tells about it.

Usage: cli_kept_values_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]

Codes and long integers, UTF-8 texts cut for the dBASE file, the hints of
its refusals and warnings, the code pages and --substitute, a fixed
header date, and the form of dates in the text files.  The helpers are cli_test.py's.
"""
import csv
import io
import os
import re
import subprocess

import cli_test
from cli_test import Workspace, read, read_dbf, field_types, tool_available, dbfread_rows, ogrinfo


class Checked(Workspace):
    def convert(self, text, *args, code=0):
        self.write("in.csv", text)
        result = self.run_dbfmt("convert", "in.csv", *args)
        self.assertEqual(result.returncode, code, result.stderr)
        return result.stderr.decode()

    def assert_strict_refuses(self, text, *args):
        """--strict turns the run's warnings into exit 1 with no file written."""
        for name in os.listdir(self.path("out")):
            os.remove(self.path("out/" + name))
        stderr = self.convert(text, *args, "--strict", code=1)
        self.assertIn("dbfmt: --strict makes warnings errors", stderr)
        self.assertEqual(os.listdir(self.path("out")), [])


class Codes(Checked):
    """Zero-padded integers and integers of more than 15 significant digits keep their text."""

    def test_infer_makes_codes_text(self):
        for cells, expected in [(["08075", "10001"], "C"), (["4111111111111111", "1"], "C"),
                                (["-012", "5"], "C"), (["+007", "5"], "C"),
                                (["0", "0.5", "-3", "1e3", "123456789012345"], "N"),
                                (["0.25", "10", "-0"], "N")]:
            with self.subTest(cells[0]):
                text = "V\n" + "".join(c + "\n" for c in cells)
                self.convert(text, "--infer", "--dbf", "out/t.dbf", "--csv", "out/t.csv")
                self.assertEqual(field_types(self.path("out/t.dbf")), expected)
                if expected == "C":
                    self.assertEqual(read(self.path("out/t.csv")), ("V\r\n" + "".join(c + "\r\n" for c in cells)).encode())

    def test_card_number_and_zip_read_back_from_standard_input(self):
        result = self.run_dbfmt("convert", "-", "--infer", "--csv", "-",
                                stdin=b"id,zip\n4111111111111111,08075\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"id,zip\r\n4111111111111111,08075\r\n")
        self.assertNotIn(b"warning", result.stderr)

    def test_numeric_field_that_loses_text_warns_once_per_field(self):
        text = "ID:N,ZIP:N,Q:N\n4111111111111111,08075,1\n5500000000000004,08076,2\n1,007,3\n"
        stderr = self.convert(text, "--csv", "out/t.csv")
        self.assertEqual(read(self.path("out/t.csv")),
                         b"ID,ZIP,Q\r\n4.11111111111111e+15,8075,1\r\n5.5e+15,8076,2\r\n1,7,3\r\n")
        warnings = [line for line in stderr.splitlines() if "warning" in line]
        self.assertEqual(warnings, [
            'dbfmt: warning: field ID: 2 numbers cannot keep their text (the first, "4111111111111111" on line 2, '
            "is written as 4.11111111111111e+15: a number keeps 15 significant digits and no leading zeros); "
            "give the field type C, as --schema ID:C, to keep the texts",
            'dbfmt: warning: field ZIP: 3 numbers cannot keep their text (the first, "08075" on line 2, '
            "is written as 8075: a number keeps 15 significant digits and no leading zeros); "
            "give the field type C, as --schema ZIP:C, to keep the texts"])
        self.assert_strict_refuses(text, "--csv", "out/t.csv")

    def test_schema_type_warns_too_and_c_keeps_the_text(self):
        self.assertIn("field zip: 1 number cannot keep its text",
                      self.convert("zip\n08075\n", "--schema", "zip:F", "--csv", "out/t.csv"))
        self.assertNotIn("warning", self.convert("zip\n08075\n", "--schema", "zip:C", "--csv", "out/t.csv"))
        self.assertEqual(read(self.path("out/t.csv")), b"zip\r\n08075\r\n")


class Utf8Cut(Checked):
    """A text over 254 bytes ends at a whole UTF-8 character in the dBASE file, and only there."""

    def test_characters_across_byte_254(self):
        for character in ["\u00e9", "\u20ac", "\U0001F600"]:
            size = len(character.encode())
            for before in range(254 - size + 1, 254):  # the character starts before byte 254, ends after
                with self.subTest(character=character, before=before):
                    value = "a" * before + character + "b" * 20
                    stderr = self.convert("T:C\n" + value + "\n", "--dbf", "out/t.dbf", "--csv", "out/t.csv")
                    raw = read(self.path("out/t.dbf"))
                    header_length = int.from_bytes(raw[8:10], "little")
                    self.assertEqual(raw[header_length + 1:header_length + 255], b"a" * before + b" " * (254 - before))
                    self.assertEqual(dbfread_rows(self.path("out/t.dbf"), encoding="utf-8"), [{"T": "a" * before}])
                    self.assertEqual(read(self.path("out/t.csv")), ("T\r\n" + value + "\r\n").encode())
                    self.assertIn("the first 254 bytes of each, up to the last whole UTF-8 character (1 ends "
                                  "earlier, filled with spaces); the text files keep the whole values", stderr)

    def test_300_byte_text_among_other_fields_reads_in_dbfread(self):
        long = "\u00e9" * 150  # 300 bytes; byte 254 ends a character, so try an odd start too
        rows = [("x" + long, 1), (long, 2), ("short", 3)]
        text = "N:N,T:C,Q:N\n" + "".join("%d,%s,%d\n" % (i, t, q) for i, (t, q) in enumerate(rows)) 
        for encoding in ([], ["--encoding", "utf-8"]):
            with self.subTest(encoding=encoding):
                stderr = self.convert(text, *encoding, "--dbf", "out/t.dbf")
                got = dbfread_rows(self.path("out/t.dbf"), encoding="utf-8")
                self.assertEqual([r["T"] for r in got], ["x" + "\u00e9" * 126, "\u00e9" * 127, "short"])
                self.assertEqual([r["Q"] for r in got], [1, 2, 3])
                self.assertIn("(1 ends earlier", stderr)
        # A dBASE file sent to standard output gets the same bytes.
        piped = self.run_dbfmt("convert", "in.csv", "--dbf", "-")
        self.assertEqual(piped.stdout, read(self.path("out/t.dbf")))

    def test_single_byte_code_page_and_bytes_that_are_no_utf8_cut_at_254(self):
        self.convert("T:C\n" + "a" * 253 + "\u00e9\u00e9\n", "--encoding", "cp1252", "--dbf", "out/t.dbf")
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[1], [[b"a" * 253 + b"\xe9"]])
        # Latin-1 bytes without --input-encoding are no UTF-8: refused.
        stderr = self.convert(b"T:C\n" + b"a" * 252 + b"\xb0\xe9\xb0\n", "--dbf", "out/t.dbf", code=1)
        self.assertIn("line 2, column 1: byte 0xB0 is not UTF-8 text; give --input-encoding", stderr)
        # With it they are characters, each of two bytes in UTF-8: the cut
        # keeps the whole ones within 254 bytes.
        self.convert(b"T:C\n" + b"a" * 252 + b"\xb0\xe9\xb0\n", "--input-encoding", "latin1", "--dbf",
                     "out/t.dbf")
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[1], [[b"a" * 252 + "\u00b0".encode() ]])


class Hints(Checked):
    """Refusals and warnings name the option that helps."""

    def test_empty_header_cell_names_rename(self):
        stderr = self.convert("x:N,\n1,2\n", "--csv", "out/t.csv", code=1)
        self.assertIn("in.csv, line 1, column 2: the field has no name; name it with --rename =NAME", stderr)
        self.convert("x:N,\n1,2\n", "--rename", "=ROW", "--infer", "--csv", "out/t.csv")
        self.assertEqual(read(self.path("out/t.csv")), b"x,ROW\r\n1,2\r\n")
        self.assertIn("--rename =NAME names an empty header cell", self.run_dbfmt("--help").stdout.decode())

    def test_one_token_keeping_a_column_from_its_type(self):
        for cells, token, count, noun, letter in [
                (["1", "NA", "2.5", "NA"], "NA", 2, "number", "N"),
                (["2026-01-01", "NULL"], "NULL", 1, "date", "D"),
                (["T", "?", "F", "?", "?"], "?", 3, "logical value", "L"),
                (["1", "-", "-2"], "-", 2 - 1, "number", "N"),
                (["N/A", "3"], "N/A", 1, "number", "N"),
                (["NaN", "3", "."], None, 0, "", ""),  # two tokens
                (["x", "NA"], None, 0, "", "")]:
            with self.subTest(cells=cells):
                text = "K,V\n" + "".join("k,%s\n" % c for c in cells)
                stderr = self.convert(text, "--infer", "--csv", "out/t.csv")
                warnings = [line for line in stderr.splitlines() if "warning" in line]
                if token is None:
                    self.assertEqual(warnings, [])
                    continue
                self.assertEqual(warnings, [
                    'dbfmt: warning: field V (column 2): %d %s "%s", every other value is a %s, so the field is C '
                    "(text); give --null %s to read %s as missing and the field as %s"
                    % (count, "value is" if count == 1 else "values are", token, noun, token,
                       "it" if count == 1 else "them", letter)])
                self.convert(text, "--infer", "--null", token, "--dbf", "out/t.dbf")
                self.assertEqual(field_types(self.path("out/t.dbf")), "C" + letter)
        self.assert_strict_refuses("V\n1\nNA\n", "--infer", "--csv", "out/t.csv")

    def test_warnings_follow_the_columns(self):
        text = "a,b,c:N\nNA,NA,007\n1,2,1\n"
        stderr = self.convert(text, "--infer", "--csv", "out/t.csv")
        fields = [line.split()[3] for line in stderr.splitlines() if "warning" in line]
        self.assertEqual(fields, ["a", "b", "c:"])


# A text in each code page, all of its letters in the page.
SAMPLES = {
    "cp1250": ("1250", 0xC8, "\u0141\u00f3d\u017a \u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148"),
    "cp1251": ("1251", 0xC9, "\u041c\u043e\u0441\u043a\u0432\u0430 \u0401\u0436"),
    "cp1253": ("1253", 0xCB, "\u0391\u03b8\u03ae\u03bd\u03b1 \u03a3\u03a9"),
    "cp1254": ("1254", 0xCA, "\u0130stanbul \u011f\u00fc\u015f\u00f6\u00e7"),
    "cp1257": ("1257", 0xCC, "R\u012bga \u0160iauliai \u0105\u010d\u0119"),
    "cp852": ("852", 0x64, "\u0141\u00f3d\u017a \u017dlu\u0165ou\u010dk\u00fd k\u016f\u0148"),
    "cp866": ("866", 0x65, "\u041c\u043e\u0441\u043a\u0432\u0430 \u0401\u0436"),
    "cp865": ("865", 0x66, "\u00c6r\u00f8 \u00d8sterbro \u00e5"),
}


class MoreCodePages(Checked):
    """The code pages of Central and Eastern Europe, Greece, Turkey and the Baltics, ISO-8859-15, and --substitute."""

    def test_readers_decode_each_by_its_byte_and_cpg(self):
        for page, (cpg, driver, text) in SAMPLES.items():
            with self.subTest(page):
                self.convert("NAME:C\n%s\n" % text, "--encoding", page, "--dbf", "out/t.dbf")
                self.assertEqual(read(self.path("out/t.dbf"))[29], driver)
                self.assertEqual(read(self.path("out/t.cpg")), cpg.encode())
                self.assertIn("NAME (String) = " + text, ogrinfo(self.path("out/t.dbf")))
                os.remove(self.path("out/t.cpg"))  # the byte alone
                self.assertIn("NAME (String) = " + text, ogrinfo(self.path("out/t.dbf")))
                if page == "cp1257":  # dbfread knows no byte for it: it needs the encoding named
                    self.assertEqual(dbfread_rows(self.path("out/t.dbf"), encoding="cp1257"), [{"NAME": text}])
                else:
                    self.assertEqual(dbfread_rows(self.path("out/t.dbf")), [{"NAME": text}])

    def test_iso_8859_15_is_named_by_its_cpg_alone(self):
        # No byte 29 that readers know: GDAL follows the .cpg; dbfread
        # needs the encoding named.
        text = "\u0152uvre \u20ac5 \u0160\u017e\u0178"
        self.convert("NAME:C\n%s\n" % text, "--encoding", "iso-8859-15", "--dbf", "out/t.dbf")
        self.assertEqual(read(self.path("out/t.dbf"))[29], 0)
        self.assertEqual(read(self.path("out/t.cpg")), b"ISO-8859-15")
        self.assertIn("NAME (String) = " + text, ogrinfo(self.path("out/t.dbf")))
        self.assertEqual(dbfread_rows(self.path("out/t.dbf"), encoding="iso-8859-15"), [{"NAME": text}])

    def test_every_character_of_each_page(self):
        for page in list(SAMPLES) + ["cp1252", "cp850", "cp437", "iso-8859-1", "iso-8859-15"]:
            with self.subTest(page):
                characters = ""
                for byte in range(0xA0 if page.startswith("iso-") else 0x80, 0x100):
                    try:
                        characters += bytes([byte]).decode(page)
                    except UnicodeDecodeError:
                        pass
                cells = [c for c in characters if c not in "\r\n\"," and not c.isspace() or c == "\u00a0"]
                text = "V:C\n" + "".join("x%sx\n" % c for c in cells)
                self.convert(text, "--encoding", page, "--csv", "out/t.csv")
                expected = b"V\r\n" + b"".join(b"x" + c.encode(page) + b"x\r\n" for c in cells)
                self.assertEqual(read(self.path("out/t.csv")), expected)

    def test_substitute(self):
        text = "NAME:C,B:C,C:C\nCaf\u00e9 \u20ac5,ok,a\nx,\u20ac and \u2122,b\n\u20ac\u20ac,y,c\n"
        stderr = self.convert(text, "--encoding", "cp850", "--substitute", "?", "--csv", "out/t.csv")
        self.assertEqual(read(self.path("out/t.csv")),
                         b"NAME,B,C\r\nCaf\x82 ?5,ok,a\r\nx,? and ?,b\r\n??,y,c\r\n")
        self.assertEqual([line for line in stderr.splitlines() if "warning" in line], [
            'dbfmt: warning: field NAME: 3 characters that code page cp850 lacks are written as ? (--substitute; '
            'the first, "\u20ac" (U+20AC), on line 2); --encoding utf-8 keeps every character',
            'dbfmt: warning: field B: 2 characters that code page cp850 lacks are written as ? (--substitute; '
            'the first, "\u20ac" (U+20AC), on line 3); --encoding utf-8 keeps every character'])
        refused = self.convert(text, "--encoding", "cp850", "--csv", "out/t.csv", code=1)
        self.assertIn('in.csv, line 2, column 1 (NAME:C): the character "\u20ac" (U+20AC) is not in code page '
                      "cp850; give --substitute CHAR to write such a character as CHAR", refused)
        self.assert_strict_refuses(text, "--encoding", "cp850", "--substitute", "_", "--csv", "out/t.csv")
        for bad in ["??", "", "\u00e9", "\t"]:
            with self.subTest(bad=bad):
                result = self.run_dbfmt("convert", "in.csv", "--substitute", bad, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 2)
                self.assertIn(b"--substitute: ", result.stderr)


class HeaderDate(Checked):
    """SOURCE_DATE_EPOCH and --date fix the dBASE header's date: two runs give the same bytes."""

    def run_with(self, name, *args, epoch=None):
        env = dict(os.environ)
        env.pop("SOURCE_DATE_EPOCH", None)
        if epoch is not None:
            env["SOURCE_DATE_EPOCH"] = epoch
        result = self.run_dbfmt("convert", "in.csv", *args, "--dbf", name, env=env)
        self.assertEqual(result.returncode, 0, result.stderr)
        return read(self.path(name))

    def test_two_runs_give_identical_files(self):
        self.write("in.csv", "A:C,D:D\nx,2026-01-02\n")
        first = self.run_with("out/a.dbf", epoch="1700000000")
        second = self.run_with("out/b.dbf", epoch="1700000000")
        self.assertEqual(first, second)
        self.assertEqual(list(first[1:4]), [123, 11, 14])  # 2023-11-14 UTC
        # --date comes before the variable, also on standard output.
        self.assertEqual(list(self.run_with("out/c.dbf", "--date", "2024-02-29", epoch="0")[1:4]), [124, 2, 29])
        piped = self.run_dbfmt("convert", "in.csv", "--date", "2024-02-29", "--dbf", "-")
        self.assertEqual(piped.stdout, read(self.path("out/c.dbf")))

    def test_bad_dates_are_bad_usage(self):
        self.write("in.csv", "A:C\nx\n")
        for args, epoch, message in [(["--date", "2023-02-29"], None, "--date: "),
                                     (["--date", "2156-01-01"], None, "--date: "),
                                     ([], "yesterday", "SOURCE_DATE_EPOCH is \"yesterday\"")]:
            with self.subTest(args=args, epoch=epoch):
                env = dict(os.environ, SOURCE_DATE_EPOCH=epoch) if epoch else None
                result = self.run_dbfmt("convert", "in.csv", *args, "--dbf", "out/t.dbf", env=env)
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr.decode())
                self.assertIn("--date", result.stderr.decode())
                self.assertEqual(os.listdir(self.path("out")), [])


def csv_text(header, cells):
    """One column as Python's csv module writes it: "100,000" in quotes."""
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow([header])
    writer.writerows([cell] for cell in cells)
    return out.getvalue()


class WrittenForms(Checked):
    """Decimals as written, thousands separators and date forms, as spreadsheets write them."""

    def csv_cells(self):
        return [row[0] for row in csv.reader(io.StringIO(read(self.path("out/t.csv")).decode()))][1:]

    def plan_schema(self, stderr_and_out):
        return re.search(r"--schema '([^']*)'", stderr_and_out).group(1)

    def test_decimals_as_written_in_every_file_and_the_plan(self):
        # (cells, the plan's --schema, the cells of the comma-separated file)
        cases = [
            (["10.00", "20.50", "3.00"], "v:N(5,2)", ["10.00", "20.50", "3.00"]),
            (["1.5", "2.250", "-7"], "v:N(6,3)", ["1.500", "2.250", "-7.000"]),
            # An exponent form's zeros are its precision: its value's digits count.
            (["2.50e-3", "1"], "v:N(6,4)", ["0.0025", "1.0000"]),
            (["1.50e3", "2"], "v:N(5)", ["1500", "2"]),
            (["0.000", "5"], "v:N(5,3)", ["0.000", "5.000"]),
        ]
        for cells, schema, shown in cases:
            with self.subTest(cells=cells):
                text = csv_text("v", cells)
                self.write("in.csv", text)
                plan = self.run_dbfmt("convert", "in.csv", "--infer", "--plan")
                self.assertEqual(plan.returncode, 0, plan.stderr)
                self.assertEqual(self.plan_schema(plan.stdout.decode()), schema)
                files = {}
                for typing in (["--infer"], ["--schema", schema]):
                    self.convert(text, *typing, "--date", "2026-01-04", "--dbf", "out/t.dbf", "--csv", "out/t.csv",
                                 "--txt", "out/t.txt")
                    self.assertEqual(self.csv_cells(), shown)
                    files[typing[0]] = [read(self.path("out/t." + kind)) for kind in ("dbf", "csv", "txt")]
                self.assertEqual(files["--infer"], files["--schema"])
                fields, records, _ = read_dbf(self.path("out/t.dbf"))
                self.assertEqual([r[0].decode() for r in records], shown)
                self.assertEqual([float(r["v"]) for r in dbfread_rows(self.path("out/t.dbf"))],
                                 [float(c) for c in cells])
                if tool_available("ogr2ogr"):
                    gdal = subprocess.run(["ogr2ogr", "-f", "CSV", "/vsistdout/", self.path("out/t.dbf")],
                                          capture_output=True, timeout=60)
                    self.assertEqual([row[0] for row in csv.reader(io.StringIO(gdal.stdout.decode()))][1:], shown)

    def test_thousands_separators(self):
        # (options, cells, the comma-separated file's cells, or the start of an error, or a warning)
        cases = [
            (["--thousands", ","], ["100,000", "2,500.50", "12", "-1,234,567"],
             ["100000.00", "2500.50", "12.00", "-1234567.00"]),
            (["--thousands", ".", "--decimal-comma"], ["1.234,50", "12,5"], ["1234.50", "12.50"]),
            (["--thousands", "'"], ["1'234.5", "-12'345"], ["1234.5", "-12345.0"]),
            (["--thousands", " ", "--decimal-comma"], ["1 234 567,5", "0,25"], ["1234567.50", "0.25"]),
            # Misplaced groups are no numbers: the column stays text.
            (["--thousands", ","], ["1,00,0", "12"], ["1,00,0", "12"]),
            (["--thousands", ","], ["0,123", "12"], ["0,123", "12"]),
            ([], ["100,000", "2,500"], "warning: field v (column 1): its values are numbers written with "
                                      "thousands separators (as \"100,000\"), read as text; give "
                                      "--thousands , to make the field N, or --decimal-comma"),
            ([], ["1.234,50"], "give --thousands . --decimal-comma to make the field N"),
            # Plain numbers first: the hint shows the first value with separators.
            ([], ["12.5", "7", "1,500.25"], 'separators (as "1,500.25"), read as text; give '
                                           "--thousands , to make the field N"),
            ([], ["1'234"], "give --thousands \"'\" to make the field N"),
        ]
        for options, cells, expected in cases:
            with self.subTest(options=options, cells=cells):
                stderr = self.convert(csv_text("v", cells), "--infer", *options, "--csv", "out/t.csv")
                if isinstance(expected, str):
                    self.assertIn(expected, stderr)
                    # One warning a field: the thousands hint names --decimal-comma itself.
                    self.assertEqual(stderr.count("warning"), 1, stderr)
                else:
                    self.assertEqual(self.csv_cells(), expected)
                    self.assertNotIn("warning", stderr)

    def test_refusals_name_the_option(self):
        # (options, cells, exit code, the message)
        cases = [
            (["--schema", "v:N", "--thousands", ","], ["1,00,0"], 1,
             'found "1,00,0" (with --thousands , the separators stand between groups of three digits'),
            (["--schema", "v:N"], ["100,000"], 1,
             'found "100,000" (give --thousands , for numbers with thousands separators, or --decimal-comma'),
            (["--schema", "v:D"], ["15.01.2024"], 1, 'expected a date as YYYY-MM-DD, YYYYMMDD or MM/DD/YYYY, found '
                                                   '"15.01.2024" (give --date-format DD.MM.YYYY for dates written so)'),
            (["--schema", "v:D"], ["31/12/2024"], 1, '"31/12/2024" is not a real date: there is no month 31 (give '
                                                   "--date-format DD/MM/YYYY for dates written so)"),
            (["--schema", "v:D", "--date-format", "DD.MM.YYYY"], ["12/31/2024"], 1,
             'expected a date as YYYY-MM-DD, YYYYMMDD or DD.MM.YYYY, found "12/31/2024" (give --date-format '
             "MM/DD/YYYY for dates written so)"),
            (["--schema", "v:D"], ["2024-01-15T10:00:00"], 1,
             "(a date with a time of day, which no dBASE III field holds; --schema v:C keeps it as text)"),
            (["--thousands", "."], ["1"], 2, "--thousands . takes the point"),
            (["--thousands", ",", "--decimal-comma"], ["1"], 2, "--thousands , and --decimal-comma both take"),
            (["--thousands", "_"], ["1"], 2, '--thousands: "_" is no thousands separator'),
            (["--date-format", "DD-MM-YYYY"], ["1"], 2, '--date-format: "DD-MM-YYYY" is no date form; give '
                                                          "DD.MM.YYYY, DD/MM/YYYY, MM/DD/YYYY or YYYY/MM/DD"),
        ]
        for options, cells, code, message in cases:
            with self.subTest(options=options):
                stderr = self.convert(csv_text("v", cells), *options, "--csv", "out/t.csv", code=code)
                self.assertIn(message, stderr)
                self.assertFalse(os.path.exists(self.path("out/t.csv")))
        # A dBASE input's descriptors say how its values are written.
        self.convert("v:N,d:D\n1.5,2024-01-15\n", "--dbf", "in.dbf")
        for option, value in (("--thousands", ","), ("--date-format", "DD.MM.YYYY")):
            with self.subTest(option=option):
                result = self.run_dbfmt("convert", "in.dbf", option, value, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 2)
                self.assertIn("%s tells how a CSV file is written, but in.dbf is read as a dBASE table" % option,
                              result.stderr.decode())

    def test_date_forms(self):
        # (options, cells, the field's type, the comma-separated file's cells, what stderr holds or None)
        cases = [
            (["--date-format", "DD.MM.YYYY"], ["15.01.2024", "3.2.2024", "2024-03-01"], "D",
             ["01/15/2024", "02/03/2024", "03/01/2024"], None),
            (["--date-format", "D/M/YYYY"], ["15/01/2024", "01/02/2024"], "D", ["01/15/2024", "02/01/2024"], None),
            (["--date-format", "YYYY/MM/DD"], ["2024/01/15", "2024/2/3"], "D", ["01/15/2024", "02/03/2024"], None),
            ([], ["1/5/2024", "12/31/2024"], "D", ["01/05/2024", "12/31/2024"], None),
            (["--date-format", "MM/DD/YYYY"], ["01/02/2024", "03/04/2024"], "D", ["01/02/2024", "03/04/2024"], None),
            # With another form given, the month-first form is read no more.
            (["--date-format", "DD/MM/YYYY"], ["12/31/2024"], "C", ["12/31/2024"],
             "give --date-format MM/DD/YYYY to make the field D"),
            ([], ["15.01.2024", "3.2.2024"], "C", None, "field v (column 1): its values are dates written as "
             '"15.01.2024", read as text; give --date-format DD.MM.YYYY to make the field D'),
            ([], ["15/01/2024"], "C", None, "give --date-format DD/MM/YYYY to make the field D"),
            (["--date-format", "DD.MM.YYYY"], ["01/02/2024"], "C", None,
             "give --date-format DD/MM/YYYY or --date-format MM/DD/YYYY (as the day or the month comes first)"),
            ([], ["01/02/2024", "03/04/2024"], "D", ["01/02/2024", "03/04/2024"],
             'warning: field v (column 1): its dates (as "01/02/2024") are read as MM/DD/YYYY and would read '
             "as DD/MM/YYYY too; give --date-format DD/MM/YYYY"),
            ([], ["2024-01-15T10:00:00", "2024-01-16 11:30"], "C", ["2024-01-15T10:00:00", "2024-01-16 11:30"],
             'note: field v (column 1): its values are dates with a time of day (as "2024-01-15T10:00:00"), '
             "which no dBASE III field holds, so they are kept as text; give --schema v:C to say so"),
        ]
        for options, cells, letter, shown, told in cases:
            with self.subTest(options=options, cells=cells):
                stderr = self.convert(csv_text("v", cells), "--infer", *options, "--dbf", "out/t.dbf",
                                      "--csv", "out/t.csv")
                self.assertEqual(field_types(self.path("out/t.dbf")), letter)
                if shown is not None:
                    self.assertEqual(self.csv_cells(), shown)
                if told is None:
                    self.assertNotIn("warning", stderr)
                else:
                    self.assertIn(told, stderr)


class TextDates(Checked):
    """--text-dates iso writes YYYY-MM-DD in the text files; the dBASE file, times and other values stay."""

    US_DATE = re.compile(rb"\b(\d\d)/(\d\d)/(\d{4})\b")

    def write_all(self, text, *args):
        files = {}
        for form in ("us", "iso", None):
            given = ["--text-dates", form] if form else []
            self.convert(text, *args, *given, "--date", "2026-01-04", "--dbf", "out/t.dbf", "--csv", "out/t.csv",
                         "--txt", "out/t.txt")
            files[form] = {name: read(self.path("out/t." + name)) for name in ("dbf", "csv", "txt")}
        return files

    def test_iso_is_the_us_files_with_dates_turned(self):
        # The iso files are the us files with each MM/DD/YYYY as YYYY-MM-DD:
        # the widths, a pinned number's text width, quoting, times alike.
        for case, text, args in [
                ("types", 'ID:N,DAY:D,AT:T,OK:L,NOTE:C\n1,2026-01-02,08:30:00.25,T,"a, b"\n'
                          "22,1999-12-31,23:59:59,F,\n", []),
                ("a long name over a date", "A_LONG_FIELD_NAME:D,X:C\n2026-02-28,x\n", []),
                ("a pinned number the text files widen", "V,DAY\n1234567890123456,20260704\n",
                 ["--schema", "V:N(17),DAY:D"]),
                ("a dBASE input's dates", None, [])]:
            with self.subTest(case):
                if text is None:
                    self.convert("D:D,T:T\n2026-03-01,12:00:00\n", "--dbf", "out/in.dbf")
                    os.replace(self.path("out/in.dbf"), self.path("in.dbf"))
                    text, args = read(self.path("in.dbf")), []
                    files = {}
                    for form in ("us", "iso", None):
                        given = ["--text-dates", form] if form else []
                        result = self.run_dbfmt("convert", "in.dbf", *given, "--csv", "out/t.csv", "--txt", "out/t.txt")
                        self.assertEqual(result.returncode, 0, result.stderr)
                        files[form] = {name: read(self.path("out/t." + name)) for name in ("csv", "txt")}
                else:
                    files = self.write_all(text, *args)
                self.assertEqual(files[None], files["us"])
                self.assertEqual(files["iso"].get("dbf"), files["us"].get("dbf"))
                for name in ("csv", "txt"):
                    us, iso = files["us"][name], files["iso"][name]
                    self.assertRegex(us, self.US_DATE)
                    self.assertEqual(iso, self.US_DATE.sub(rb"\3-\1-\2", us), name)

    def test_iso_exact_files_with_a_missing_date(self):
        # A text that reads as a date is a text: it stays as written.
        files = self.write_all("ID:N,DAY:D,AT:T,NOTE:C\n1,2026-01-02,08:30:00,12/31/1999\n2,,,x\n")
        self.assertEqual(files["iso"]["csv"],
                         b"ID,DAY,AT,NOTE\r\n1,2026-01-02,08:30:00.00,12/31/1999\r\n2,,,x\r\n")
        # A missing date is blank across the date's width; a missing time's
        # cell is as wide as its name, as the library writes it.
        self.assertEqual(files["iso"]["txt"], b"ID  DAY         AT           NOTE        \r\n"
                                              b"1   2026-01-02  08:30:00.00  12/31/1999  \r\n"
                                              b"2                   x           \r\n")
        piped = self.run_dbfmt("convert", "in.csv", "--text-dates", "iso", "--csv", "-")
        self.assertEqual(piped.stdout, files["iso"]["csv"])

    def test_other_forms_and_repeats_are_bad_usage(self):
        self.write("in.csv", "DAY:D\n2026-01-02\n")
        for args, message in [(["--text-dates", "eu"], '--text-dates: "eu" is no form of dates; give --text-dates iso'),
                              (["--text-dates=ISO"], "--text-dates iso (YYYY-MM-DD) or --text-dates us"),
                              (["--text-dates", "iso", "--text-dates", "us"], "--text-dates is given twice")]:
            with self.subTest(args=args):
                result = self.run_dbfmt("convert", "in.csv", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 2)
                self.assertIn(message, result.stderr.decode())
                self.assertEqual(os.listdir(self.path("out")), [])


if __name__ == "__main__":
    cli_test.main()
