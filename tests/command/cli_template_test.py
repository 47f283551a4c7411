#!/usr/bin/python3
"""End-to-end tests of --layout-from TEMPLATE.dbf: the descriptors of
templates written by independent programs reproduced byte for byte, the
template's code page, and the refusals.

Usage: cli_template_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]
"""
import errno
import os
import shutil

import cli_test
from cli_test import DATA, Workspace, read, read_dbf, system_error

TEMPLATES = os.path.join(DATA, "templates")
DBASE = os.path.join(DATA, "dbase")
# The code pages of the templates' bytes 29; 0 names none, and their names are ASCII.
PAGES = {0x00: "ascii", 0x02: "cp850", 0x03: "cp1252"}


def descriptors(data):
    """Each field descriptor's name (11 bytes), type, length and decimals, and byte 29."""
    fields, at = [], 32
    while data[at] != 0x0D:
        fields.append((data[at:at + 11], data[at + 11], data[at + 16], data[at + 17]))
        at += 32
    return fields, data[29]


def template(fields, language_driver=0, version=3):
    """An empty dBASE table with fields of (name bytes, type letter, length, decimals)."""
    header = bytearray(32)
    header[0], header[29] = version, language_driver
    header[8:10] = (32 * len(fields) + 33).to_bytes(2, "little")
    header[10:12] = (1 + sum(f[2] for f in fields)).to_bytes(2, "little")
    body = b"".join(name.ljust(11, b"\0") + type.encode() + bytes(4) + bytes([length, decimals]) + bytes(14)
                    for name, type, length, decimals in fields)
    return bytes(header) + body + b"\r\x1a"


def sample_value(type, length, decimals):
    """A value of the field; none for a date, whose column then shows its pinned width alone."""
    if type == "C":
        return "x" * length
    if type in "NF":
        return "0.5" if decimals else "1"
    return "T" if type == "L" else ""


class Descriptors(Workspace):
    """The outputs take the template's fields, in its order, with its names, types, widths and decimals."""

    def copy(self, path):
        """The template in the test's folder, by a relative name (wine reads those alike)."""
        shutil.copy(path, self.path(os.path.basename(path)))
        return os.path.basename(path)

    # Templates of C, N, F, D and L fields by Python's dbf module, Perl's
    # XBase, ogr2ogr and LibreOffice.
    CASES = [os.path.join(TEMPLATES, "dbf_cp850_names.dbf"), os.path.join(TEMPLATES, "legacy_ledger.dbf"),
             os.path.join(DBASE, "xbase_v4.dbf"), os.path.join(DBASE, "gdal_cp1252.dbf"),
             os.path.join(DBASE, "gdal_utf8.dbf"), os.path.join(DBASE, "lo_cp1252.dbf")]

    def convert_into(self, path):
        """A CSV of the template's fields, in reverse order, their names in the other case, the last renamed."""
        expected, byte = descriptors(read(path))
        names = [name.rstrip(b"\0").decode(PAGES[byte]) for name, _, _, _ in expected]
        columns = list(reversed(range(len(expected))))
        header = [names[i].swapcase() for i in columns]
        header[0] = "input_name"
        rows = [[sample_value(chr(expected[i][1]), expected[i][2], expected[i][3]) for i in columns],
                ["" for _ in columns]]
        self.write("in.csv", "\n".join(",".join(row) for row in [header] + rows) + "\n")
        result = self.run_dbfmt("convert", "in.csv", "--layout-from", self.copy(path), "--rename",
                                "input_name=" + names[columns[0]], "--date", "2026-01-02", "--dbf", "out/t.dbf",
                                "--csv", "out/t.csv", "--txt", "out/t.txt")
        self.assertEqual(result.returncode, 0, result.stderr)
        return expected, byte, names

    def test_descriptors_byte_for_byte(self):
        for path in self.CASES:
            with self.subTest(os.path.basename(path)):
                expected, byte, names = self.convert_into(path)
                written = read(self.path("out/t.dbf"))
                self.assertEqual(descriptors(written), (expected, byte))
                # The text files take the names and the widths too; a date column
                # without values stays 8 wide (10 as shown), as pinned.
                encoded = [n.encode(PAGES[byte] if byte else "utf-8") for n in names]
                self.assertEqual(read(self.path("out/t.csv")).split(b"\r\n")[0], b",".join(encoded))
                cells = [max(f[2] + (2 if f[1] == ord("D") else 0), len(n)) + 2 for f, n in zip(expected, encoded)]
                self.assertEqual(read(self.path("out/t.txt")).split(b"\r\n")[0],
                                 b"".join(n.ljust(c) for n, c in zip(encoded, cells)))
                shutil.rmtree(self.path("out"))
                os.mkdir(self.path("out"))

    def test_plan_pins_the_template(self):
        path = os.path.join(DBASE, "lo_cp1252.dbf")
        self.write("in.csv", "ok,born,amount,name\nT,2026-01-02,12.5,Zoe\n")
        plan = self.run_dbfmt("convert", "in.csv", "--layout-from", self.copy(path), "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        self.assertEqual(plan.stdout.decode().splitlines()[-1], "--schema 'NAME:C(3),AMOUNT:N(4,1),BORN:D,OK:L'")

    def test_select_and_exclude_apply_first(self):
        path = os.path.join(DBASE, "lo_cp1252.dbf")
        self.write("in.csv", "id,name,amount,born,ok,note\n1,Zoe,1,,T,x\n")
        for args in (["--exclude", "id,note"], ["--select", "ok,name,born,amount"]):
            with self.subTest(args):
                result = self.run_dbfmt("convert", "in.csv", "--layout-from", self.copy(path), *args, "--csv", "-")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout, b"NAME,AMOUNT,BORN,OK\r\nZoe,1.0,,T\r\n")


class CodePages(Workspace):
    """The template's code page is the output's, its byte 29 written as it is, unless --encoding is given."""

    def convert(self, template_bytes, *args, cpg=None):
        self.write("t.dbf", template_bytes)
        if cpg is not None:
            self.write("t.cpg", cpg)
        elif os.path.exists(self.path("t.cpg")):
            os.remove(self.path("t.cpg"))
        return self.run_dbfmt("convert", "in.csv", "--layout-from", "t.dbf", *args, "--dbf", "out/t.dbf",
                              "--csv", "out/t.csv")

    def test_code_page_of_the_template(self):
        # (byte 29 of the template, its .cpg, arguments, byte 29 written, .cpg, the texts' code page)
        cases = [(0x02, None, [], 0x02, b"850", "cp850"), (0x57, None, [], 0x57, b"1252", "cp1252"),
                 (0x02, None, ["--encoding", "cp1252"], 0x03, b"1252", "cp1252"),
                 (0x00, None, [], 0x00, b"UTF-8", "utf-8"),
                 (0x00, None, ["--encoding", "cp850"], 0x02, b"850", "cp850"),
                 (0x4C, None, ["--encoding", "cp1252"], 0x03, b"1252", "cp1252"),
                 # Byte 0 and a .cpg, as GDAL writes them: the .cpg names the
                 # page, and the dBASE file gets that page's own byte.
                 (0x00, b"1252", [], 0x03, b"1252", "cp1252"), (0x00, b"CP850\r\n", [], 0x02, b"850", "cp850"),
                 (0x00, b"UTF-8", [], 0x00, b"UTF-8", "utf-8"),
                 (0x00, b"1252", ["--encoding", "cp850"], 0x02, b"850", "cp850"),
                 # Byte 29 wins over the .cpg, as for a dBASE input.
                 (0x02, b"1252", [], 0x02, b"850", "cp850")]
        self.write("in.csv", "name,stück\nMüller,3\n")
        name = "ST\u00dcCK"
        for byte, template_cpg, args, written, cpg, page in cases:
            with self.subTest(byte=byte, template_cpg=template_cpg, args=args):
                # The template's names are in the page its byte (else its .cpg) names, else in --encoding's.
                names_page = {0x02: "cp850", 0x57: "cp1252"}.get(byte) or \
                    {b"1252": "cp1252", b"CP850\r\n": "cp850"}.get(template_cpg, page)
                fields = [(b"NAME", "C", 10, 0), (name.encode(names_page), "N", 3, 0)]
                result = self.convert(template(fields, byte), *args, cpg=template_cpg)
                self.assertEqual(result.returncode, 0, result.stderr)
                dbf = read(self.path("out/t.dbf"))
                self.assertEqual(dbf[29], written)
                self.assertEqual(dbf[32 + 32:32 + 32 + 11], name.encode(page).ljust(11, b"\0"))
                self.assertEqual(read(self.path("out/t.cpg")), cpg)
                self.assertEqual(read(self.path("out/t.csv")),
                                 ("NAME,%s\r\nMüller,3\r\n" % name).encode(page))

    def test_names_match_in_any_case(self):
        # (byte 29, code page, the template's name, the input's)
        cases = [(0xC9, "cp1251", "\u0426\u0415\u041d\u0410", "\u0446\u0435\u043d\u0430"),
                 (0xCB, "cp1253", "\u03a4\u0399\u039c\u0397", "\u03c4\u03b9\u03bc\u03b7"),
                 (0xC8, "cp1250", "\u0141\u00d3D\u0179", "\u0142\u00f3d\u017a"),
                 (0x02, "cp850", "STRASSE", "stra\u00dfe")]
        for byte, page, name, input_name in cases:
            with self.subTest(page):
                self.write("in.csv", "%s\n1\n" % input_name)
                result = self.convert(template([(name.encode(page), "N", 3, 0)], byte))
                if "\u00df" in input_name:
                    self.assertEqual(result.returncode, 1)
                    self.assertIn("field stra\u00dfe is not in t.dbf (--layout-from)", result.stderr.decode())
                    continue
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read(self.path("out/t.csv")), ("%s\r\n1\r\n" % name).encode(page))

    def test_names_apart_beyond_ascii_case_given_back(self):
        # dbfmt writes Stück and STÜCK as two names, as readers compare
        # names (ASCII case alone: Python's dbf module, which refuses two
        # names of one ASCII case, opens it); given back as the template,
        # the same file is taken, each column matched to its own field.
        self.write("in.csv", "St\u00fcck,ST\u00dcCK\n1,2\n")
        first = self.run_dbfmt("convert", "in.csv", "--infer", "--encoding", "cp1252", "--dbf", "first.dbf",
                               "--date", "2026-01-02")
        self.assertEqual(first.returncode, 0, first.stderr)
        result = self.run_dbfmt("convert", "in.csv", "--layout-from", "first.dbf", "--date", "2026-01-02",
                                "--dbf", "out/t.dbf", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.dbf")), read(self.path("first.dbf")))
        self.assertEqual(read(self.path("out/t.csv")), "St\u00fcck,ST\u00dcCK\r\n1,2\r\n".encode("cp1252"))
        try:
            import dbf
        except ImportError:
            self.skipTest("python3-dbf is not installed")
        table = dbf.Table(self.path("out/t.dbf"))
        table.open()
        self.assertEqual([tuple(record) for record in table], [(1, 2)])
        table.close()

    def test_code_page_refusals(self):
        self.write("in.csv", "name\nM\u20acller\n")
        fields = [(b"NAME", "C", 10, 0)]
        # (template, its .cpg, arguments, message)
        cases = [(template(fields, 0x4C), None, [], "t.dbf (--layout-from): byte 29 is 0x4C, which names no code "
                                                    "page dbfmt knows, and there is no t.cpg; give the output's code "
                                                    "page with --encoding NAME"),
                 # A .cpg that names no code page is refused as byte 29 would be.
                 (template(fields, 0), b"KOI8-R", [], 't.dbf (--layout-from): byte 29 is 0x00, and t.cpg says '
                                                      '"KOI8-R", which names no code page dbfmt knows; give the '
                                                      "output's code page with --encoding NAME"),
                 (template(fields, 0), None, ["--substitute", "?"], "--substitute needs a one-byte code page, and "
                                                                   "t.dbf (--layout-from) names none"),
                 (template(fields, 0), b"UTF-8", ["--substitute", "?"], "--substitute needs a one-byte code page, "
                                                                       "and t.dbf (--layout-from) names UTF-8 (t.cpg)"),
                 (template(fields, 0x02), None, [], 'the character "\u20ac" (U+20AC) is not in code page cp850'),
                 (template(fields, 0), b"850", [], 'the character "\u20ac" (U+20AC) is not in code page cp850'),
                 (template([(b"N\x81", "C", 10, 0)], 0x03), None, [],
                  "field N\\x81 (the descriptor at byte 32) has a name that is no text of code page cp1252")]
        for data, cpg, args, message in cases:
            with self.subTest(message):
                result = self.convert(data, *args, cpg=cpg)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr.decode())
                self.assert_out_empty()
        # The template's one-byte page takes --substitute.
        result = self.convert(template(fields, 0x02), "--substitute", "?")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"NAME\r\nM?ller\r\n")


# (case, template bytes or None for lo_cp1252.dbf, input, arguments, exit status, message)
REFUSALS = [
    ("a template field the input lacks", None, "name,amount,born\nZoe,1,\n", [], 1,
     "lo_cp1252.dbf (--layout-from) has field OK, which in.csv does not have; give the column that holds it that "
     "name with --rename OLD=OK"),
    ("an input field the template lacks", None, "name,amount,born,ok,note\nZoe,1,,T,x\n", [], 1,
     "in.csv, line 1, column 5: field note is not in lo_cp1252.dbf (--layout-from); leave it out with --exclude "
     "note, or give it the name of a template field with --rename"),
    ("two input fields of one name in other cases", None, "name,amount,born,ok,NAME\nZoe,1,,T,x\n", [], 1,
     "in.csv, line 1, column 5: fields name (column 1) and NAME (column 5) both match field NAME of lo_cp1252.dbf "
     "(--layout-from), as names match without regard to case; leave one out with --exclude NAME"),
    ("a number too wide", None, "name,amount,born,ok\nZoe,1,,T\nAsa,100,,F\n", [], 1,
     'in.csv, line 3, column 2 (AMOUNT:N): "100" does not fit the pinned width 4 at 1 decimals (N(4,1) holds -9.9 '
     'to 99.9)'),
    ("a memo field", os.path.join(DBASE, "dbf_fox.dbf"), "name\nx\n", [], 1,
     "dbf_fox.dbf (--layout-from): field NOTE (the descriptor at byte 192) is of type M, which a dBASE III file as "
     "dbfmt writes it does not hold (C, N, F, D and L); give the layout with --schema instead of --layout-from"),
    ("a text field over 254 bytes", os.path.join(DBASE, "xbase_db4.dbf"), "name\nx\n", [], 1,
     "xbase_db4.dbf (--layout-from): field LONGTEXT (the descriptor at byte 32) has length 300; a dBASE III "
     "field holds at most 254"),
    ("no dBASE table", b"NAME,QTY\nBolt,12\nNut,7\nWasher,9999\n", "name\nx\n", [], 1,
     "t.dbf (--layout-from) is no dBASE table: at byte 0, version byte 0x4E is that of no dBASE table read"),
    ("a header cut off", template([(b"NAME", "C", 5, 0)])[:40], "name\nx\n", [], 1,
     "t.dbf (--layout-from) is no dBASE table: at byte 32, the field descriptor at byte 32 is cut off"),
    ("a name of 11 bytes", template([(b"ELEVENBYTES", "C", 5, 0)]), "ELEVENBYTES\nx\n", [], 1,
     "field ELEVENBYTES (the descriptor at byte 32) has a name of 11 bytes; a dBASE III name holds at most 10"),
    ("a date of 10 bytes", template([(b"DAY", "D", 10, 0)]), "day\n\n", [], 1,
     "field DAY (the descriptor at byte 32) is a date field of length 10; a date takes 8 bytes"),
    ("decimals of a text field", template([(b"T", "C", 5, 2), (b"N", "N", 3, 0)]), "t\nx\n", [], 1,
     "field T (the descriptor at byte 32) has the decimal count 2 (byte 17), which a C field does not take"),
    ("names in two cases", template([(b"Name", "C", 5, 0), (b"NAME", "C", 5, 0)]), "name\nx\n", [], 1,
     "t.dbf (--layout-from): fields Name and NAME have one name without regard to ASCII case, as dBASE readers "
     "compare names"),
    # Two names apart in ASCII case are two (Äö and äÖ); an input name
    # apart from both in the case of other letters matches both.
    ("a name of two template fields", template([("\u00c4\u00f6".encode("cp1252"), "C", 5, 0),
                                                ("\u00e4\u00d6".encode("cp1252"), "C", 5, 0)], 0x03),
     "\u00c4\u00d6\nx\n", [], 1,
     "in.csv, line 1, column 1: field \u00c4\u00d6 matches fields \u00c4\u00f6 and \u00e4\u00d6 of t.dbf "
     "(--layout-from), whose names differ in the case of letters beyond ASCII alone; give it the name of one of "
     "them as the template writes it with --rename OLD=\u00c4\u00f6"),
    ("no such file", "missing.dbf", "name\nx\n", [], 1,
     "cannot read missing.dbf (--layout-from): " + system_error(errno.ENOENT, 2)),
    ("with --schema", None, "name\nx\n", ["--schema", "name:C"], 2,
     "--schema and --layout-from both give the layout; give one of them"),
    ("given twice", None, "name\nx\n", ["--layout-from", "t.dbf"], 2, "--layout-from is given twice; give it once"),
    ("standard input", "-", "name\nx\n", [], 2, "--layout-from names a dBASE file whose layout the outputs take"),
    ("written over", None, "name\nx\n", ["--dbf", "lo_cp1252.dbf"], 2,
     "lo_cp1252.dbf is the template of --layout-from; give --dbf another file"),
]


class Refusals(Workspace):
    def test_each_refusal(self):
        for case, source, data, args, status, message in REFUSALS:
            with self.subTest(case):
                name = "t.dbf"
                if source is None or (isinstance(source, str) and os.path.isabs(source)):
                    name = os.path.basename(source or "lo_cp1252.dbf")
                    shutil.copy(source or os.path.join(DBASE, name), self.path(name))
                elif isinstance(source, bytes):
                    self.write(name, source)
                else:
                    name = source
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--layout-from", name, *args, "--dbf", "out/t.dbf",
                                        "--csv", "out/t.csv")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assert_holds(result.stderr.decode(), message)
                self.assert_out_empty()

    def test_texts_cut_with_a_warning(self):
        shutil.copy(os.path.join(DBASE, "lo_cp1252.dbf"), self.path("t.dbf"))
        self.write("in.csv", "name,amount,born,ok\nZo\u00e9 Long,99.9,2026-01-02,T\n")
        result = self.run_dbfmt("convert", "in.csv", "--layout-from", "t.dbf", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("warning: field NAME: 1 value longer than the pinned width 3 cut there, at a whole character "
                      "(the first on line 2)", result.stderr.decode())
        # The template names no code page: the texts are UTF-8, cut at a whole character.
        fields, records, _ = read_dbf(self.path("out/t.dbf"))
        self.assertEqual(records, [[b"Zo", b"99.9", b"20260102", b"T"]])
        strict = self.run_dbfmt("convert", "in.csv", "--layout-from", "t.dbf", "--strict", "--dbf", "out/s.dbf")
        self.assertEqual(strict.returncode, 1)

    def test_fields_with_no_room_before_the_point(self):
        # N(5,4) and N(3,1) hold numbers below 1 without their 0 (".9999",
        # "-.5"), as dBASE readers read them; larger ones are refused.
        self.write("t.dbf", template([(b"P", "N", 5, 4), (b"Q", "N", 3, 1)]))
        self.write("in.csv", "p,q\n0,-0.5\n0.99994,0.25\n")
        result = self.run_dbfmt("convert", "in.csv", "--layout-from", "t.dbf", "--dbf", "out/t.dbf", "--csv",
                                "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        records = read_dbf(self.path("out/t.dbf"))[1]
        self.assertEqual(records, [[b"0.000", b"-.5"], [b".9999", b"0.3"]])
        self.assertEqual(read(self.path("out/t.csv")), b"P,Q\r\n0.0000,-0.5\r\n0.9999,0.3\r\n")
        self.write("in.csv", "p,q\n1,0\n")
        refused = self.run_dbfmt("convert", "in.csv", "--layout-from", "t.dbf", "--dbf", "out/t.dbf")
        self.assertEqual(refused.returncode, 1)
        self.assertIn('"1" does not fit the pinned width 5 at 4 decimals (N(5,4) holds 0 to .9999)',
                      refused.stderr.decode())


if __name__ == "__main__":
    cli_test.main()
