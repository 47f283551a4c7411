#!/usr/bin/python3
"""End-to-end tests of the dbfmt command.

Usage: cli_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments, e.g. a test class name]

Each test runs the built command in a fresh folder on small inputs and
checks its exit status, its messages and the bytes of the files it writes.
--runner puts a program before the command (such as wine for dbfmt.exe).
The classes whose names start with Posix test what only POSIX systems have
(signals, symbolic links, /dev/full, resource limits); skip them elsewhere.
The class Windows tests dbfmt.exe's own ways (console events, the UTF-8
code page, file identities) and runs with dbfmt.exe only.
"""
import datetime
import errno
import itertools
import os
import re
import select
import shutil
import signal
import stat
import subprocess
import sys
import tempfile
import threading
import time
import unittest

import intended_skips

try:  # POSIX only, for the Posix classes
    import pty
    import resource
except ImportError:
    pty = resource = None

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
HEADER = os.path.join(HERE, "..", "..", "dbfmt", "include", "dbfmt.h")
DBFMT = None  # set from the command line: the runner's words, then the command

OUTPUTS = ["--dbf", "out/t.dbf", "--csv", "out/t.csv", "--txt", "out/t.txt"]

# Wine now and then fails to start a program (about once in a few thousand
# starts, scripts/wine_start_failures.py tells the same message): it ends
# with status 1 before any code of the command runs; as rarely, the Linux
# loader of wine's own process fails an assertion as that process ends
# ("Inconsistency detected by ld.so: dl-fini.c").  A run of the command
# that failed so is made once more, and said so on standard error; a test
# that checks only the exit status would otherwise hide wine's message.
WINE_START_FAILURE = re.compile(rb"err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data"
                                rb"|Inconsistency detected by ld\.so: dl-fini\.c")


def run_command(argv, **kwargs):
    """subprocess.run(argv, capture_output=True, **kwargs), made once more
    where wine failed to start the program."""
    result = subprocess.run(argv, capture_output=True, **kwargs)
    if result.returncode != 0 and WINE_START_FAILURE.search(result.stderr):
        print("wine failed to start %s; run once more" % argv[0], file=sys.stderr)
        result = subprocess.run(argv, capture_output=True, **kwargs)
    return result


def utf8_note(way):
    """The note on a dBASE file in UTF-8 without --encoding; way: "--encoding cp1252", "only --encoding utf-8"."""
    return ("dbfmt: note: the dBASE file is UTF-8, as its .cpg says: GDAL and pyshp read it, dbfread with "
            "encoding='utf-8', LibreOffice and Gnumeric show other letters; %s holds these texts\n" % way)


def is_windows_program():
    return DBFMT[-1].lower().endswith(".exe")


# What the system says for an error: strerror's words on POSIX; on Windows
# FormatMessageW's for the code Windows gives, in Windows' words or wine's.
WINDOWS_ERROR_TEXTS = {
    2: ("The system cannot find the file specified.", "File not found."),
    3: ("The system cannot find the path specified.", "Path not found."),
}


class SystemWords:
    """A message fragment that ends in the system's words for an error."""

    def __init__(self, posix_code, windows_code, prefix=""):
        self.posix_code, self.windows_code, self.prefix = posix_code, windows_code, prefix

    def __radd__(self, prefix):
        return SystemWords(self.posix_code, self.windows_code, prefix + self.prefix)

    def texts(self):
        if is_windows_program():
            return [self.prefix + text for text in WINDOWS_ERROR_TEXTS[self.windows_code]]
        return [self.prefix + os.strerror(self.posix_code)]

    def __repr__(self):
        return " or ".join(map(repr, self.texts()))


def system_error(posix_code, windows_code):
    return SystemWords(posix_code, windows_code)


def read(path):
    with open(path, "rb") as f:
        return f.read()


class Workspace(unittest.TestCase):
    """Runs every test in its own empty folder with an out/ folder in it."""

    def setUp(self):
        self.folder = tempfile.mkdtemp(prefix="dbfmt-cli-")
        os.mkdir(os.path.join(self.folder, "out"))

    def tearDown(self):
        shutil.rmtree(self.folder)

    def path(self, name):
        return os.path.join(self.folder, name)

    def write(self, name, data):
        with open(self.path(name), "wb") as f:
            f.write(data.encode() if isinstance(data, str) else data)

    def run_dbfmt(self, *args, stdin=b"", **kwargs):
        return run_command([*DBFMT, *args], cwd=self.folder, input=stdin, timeout=60, **kwargs)

    def assert_holds(self, text, fragment):
        if isinstance(fragment, SystemWords):
            self.assertTrue(any(one in text for one in fragment.texts()), "%r not in %r" % (fragment, text))
        else:
            self.assertIn(fragment, text)

    def start_run_until_writing(self, **popen_args):
        """Starts converting in.csv into OUTPUTS; returns once its first temporary file exists."""
        process = subprocess.Popen([*DBFMT, "convert", "in.csv", *OUTPUTS], cwd=self.folder, **popen_args)
        deadline = time.time() + 60
        while not any(n.endswith(".tmp") for n in os.listdir(self.path("out"))):
            self.assertLess(time.time(), deadline, "no temporary file appeared")
            self.assertIsNone(process.poll(), "the run ended before it was interrupted")
            time.sleep(0.002)
        return process

    def assert_same_file_refused(self, others):
        """Each of others names out/a.csv (which holds "old") again: refused as bad usage, nothing changed."""
        for other in others:
            with self.subTest(other):
                result = self.run_dbfmt("convert", "in.csv", "--csv", "out/a.csv", "--txt", other)
                self.assertEqual(result.returncode, 2)
                self.assertIn("dbfmt: %s and out/a.csv are the same file, named for two outputs" % other,
                              result.stderr.decode())
                self.assertEqual(read(self.path("out/a.csv")), b"old")

    def assert_out_empty(self):
        self.assertEqual(os.listdir(self.path("out")), [], "a failing run left files behind")


class OutputBytes(Workspace):
    """The files written for a typed header, for --infer and for --schema."""

    def assert_dbase_equal(self, written, expected):
        # Bytes 1 to 3 hold the date of writing: year - 1900, month, day.
        today = datetime.date.today()
        self.assertEqual(written[1:4], bytes([today.year - 1900, today.month, today.day]))
        self.assertEqual(written[:1] + written[4:], expected[:1] + expected[4:])

    def assert_outputs(self, fixture):
        self.assert_dbase_equal(read(self.path("out/t.dbf")), read(os.path.join(DATA, fixture + ".expected.dbf")))
        for kind in ("csv", "txt"):
            self.assertEqual(read(self.path("out/t." + kind)),
                             read(os.path.join(DATA, fixture + ".expected." + kind)), kind)

    def test_typed_header(self):
        # BOM, CR LF, a blank line, quotes, both date forms, all time forms,
        # logical words, a row ending early and a last line without line end.
        shutil.copy(os.path.join(DATA, "typed.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", *OUTPUTS)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stderr, rb"^dbfmt: warning: 1 row has fewer cells than the header's 6 fields, on line \d+;")
        self.assertRegex(result.stdout.decode(),
                         r"^4 records, 6 fields -> out/t\.dbf, out/t\.csv, out/t\.txt \(\d+\.\d\d s\)\n$")
        self.assert_outputs("typed")

    def test_inferred_types(self):
        # Numbers give N (1/0 too), dates D, logical words L; an empty cell
        # before a later value makes C.  A header without types is typed so
        # by default; --infer asks the same.
        shutil.copy(os.path.join(DATA, "infer.csv"), self.path("in.csv"))
        for args in ([], ["--infer"]):
            with self.subTest(args=args):
                result = self.run_dbfmt("convert", "in.csv", *args, *OUTPUTS)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assert_outputs("infer")

    def test_all_text_keeps_the_untyped_fields_as_written(self):
        # --all-text: every field the header leaves untyped is C, its cells
        # as they are; a typed header cell and --schema still type theirs.
        self.write("in.csv", "ID,DAY,OK,QTY:N\n007,2026-01-02,yes,5\n")
        cases = [([], "CCCN", b"007,2026-01-02,yes,5"), (["--schema", "OK:L"], "CCLN", b"007,2026-01-02,T,5")]
        for args, types, record in cases:
            with self.subTest(args=args):
                result = self.run_dbfmt("convert", "in.csv", "--all-text", *args, "--dbf", "out/t.dbf",
                                        "--csv", "out/t.csv")
                self.assertEqual((result.returncode, result.stderr), (0, b""))
                fields, _, _ = read_dbf(self.path("out/t.dbf"))
                self.assertEqual("".join(t for _, t, _, _ in fields), types)
                self.assertEqual(read(self.path("out/t.csv")).split(b"\r\n")[1], record)
        refused = self.run_dbfmt("convert", "in.csv", "--all-text", "--infer", "--csv", "out/t.csv")
        self.assertEqual(refused.returncode, 2)
        self.assertIn("--infer types the untyped fields by their values, --all-text makes them text; give one",
                      refused.stderr.decode())

    def test_schema_from_standard_input(self):
        # The same table as --infer gives, typed by --schema and read from "-".
        schema = "ID:N,NAME:C,DAY:D,OK:L,NOTE:C,FLAG:N,AMOUNT:N"
        result = self.run_dbfmt("convert", "-", "--schema", schema, *OUTPUTS, stdin=read(os.path.join(DATA, "infer.csv")))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assert_outputs("infer")

    def test_schema_replaces_header_type(self):
        # Spaces around names and letters do not count, in the header and in --schema.
        self.write("in.csv", " CODE : N, QTY:N\n007, 5\n")
        result = self.run_dbfmt("convert", "in.csv", "--schema", "CODE:C ", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"CODE,QTY\r\n007,5\r\n")

    def test_text_cells_next_to_every_kind_of_cell(self):
        # Each text value ends where its cell ends: plain cells next to
        # quoted ones, doubled quotes, CR LF, a joined line break, a number
        # after a text, and a last cell at the very end of the input.
        cases = [
            ('A,B,C\r\n"q1",p1,1\r\np2,"q2",2\r\n"a""b",c,3\r\n"x\r\ny",z,4\r\nlast,"end"',
             ["--infer", "--join-lines"], b'A,B,C\r\nq1,p1,1\r\np2,q2,2\r\na"b,c,3\r\nx y,z,4\r\nlast,end,\r\n'),
            ("A:C,B:C\nx,y", [], b"A,B\r\nx,y\r\n"),
            ('A:C,B:C\nx,"y"', [], b"A,B\r\nx,y\r\n"),
            ("A:C,B:N\rx,1\ry,2\r", [], b"A,B\r\nx,1\r\ny,2\r\n"),
        ]
        for text, args, expected in cases:
            with self.subTest(text=text):
                self.write("in.csv", text)
                result = self.run_dbfmt("convert", "in.csv", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read(self.path("out/t.csv")), expected)

    def test_existing_output_is_replaced(self):
        self.write("out/t.csv", "old contents that are longer than the new ones\n")
        self.write("in.csv", "A:C\nx\n")
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"A\r\nx\r\n")
        self.assertEqual(os.listdir(self.path("out")), ["t.csv"])


FIELDS_256 = ",".join("F%d:C" % i for i in range(256)) + "\n"

# (case, input, extra arguments, exit status, fragments expected in the messages)
BAD_INPUT = [
    ("unparseable number", "A:C,Q:N\nx,12x\n", [], 1,
     ['in.csv, line 2, column 2 (Q:N): expected a number such as 12, -3.5 or 1.25e3, found "12x"']),
    ("number out of range", "A:C,Q:N\nx,1e999\n", [], 1,
     ['in.csv, line 2, column 2 (Q:N): "1e999" is not a usable number: it is too large or too small']),
    ("impossible date", "A:C,D:D\nx,2025-02-29\ny,1900-02-29\nz,2026-13-01\n", [], 1,
     ['line 2, column 2 (D:D): "2025-02-29" is not a real date: February 2025 has 28 days',
      'line 3, column 2 (D:D): "1900-02-29" is not a real date: February 1900 has 28 days',
      'line 4, column 2 (D:D): "2026-13-01" is not a real date: there is no month 13']),
    ("date in another form", "A:C,D:D\nx,30.12.2026\n", [], 1,
     ['line 2, column 2 (D:D): expected a date as YYYY-MM-DD, YYYYMMDD or MM/DD/YYYY, found "30.12.2026"']),
    ("impossible time", "A:C,T:T\nx,24:00:00\ny,12:60:00\n", [], 1,
     ['line 2, column 2 (T:T): "24:00:00" is not a real time: hours run from 00 to 23',
      'line 3, column 2 (T:T): "12:60:00" is not a real time: minutes run from 00 to 59']),
    ("time in another form", "A:C,T:T\nx,8:30\n", [], 1,
     ['line 2, column 2 (T:T): expected a time as HH:MM:SS, HH:MM:SS.hh or HHMMSShh, found "8:30"']),
    ("not a logical word", "A:C,L:L\nx,maybe\n", [], 1,
     ['line 2, column 2 (L:L): expected a logical value: T/F, Y/N, true/false, yes/no or 1/0, found "maybe"']),
    ("more cells than fields", "A:C,Q:N\nx,1,2\n", [], 1,
     ["line 2, column 3: the row has 3 cells, but the header names 2 fields"]),
    ("more cells than the one field", "A:C\nx,1\n", [], 1,
     ["line 2, column 2: the row has 2 cells, but the header names 1 field (a comma"]),
    ("more than 255 fields", FIELDS_256, [], 1,
     ["in.csv, line 1: the header names 256 fields; a table holds at most 255: choose at most that many with "
      "--select, or leave some out with --exclude (--select 1-255 takes the first 255)"]),
    ("unterminated quote", 'A:C,Q:N\nx,1\n"y,2\n', [], 1,
     ["in.csv, line 3, column 1: the quoted value that starts here has no closing quote"]),
    ("text after a closing quote", 'A:C,Q:N\n"x"y,1\n', [], 1,
     ['line 2, column 1: unexpected text after the closing quote (inside quotes, write a quote as "")']),
    # The lines after a quoted line break keep their true numbers.
    ("line break in a value", 'A:C,Q:N\n"two\nlines",1\ny,zz\n', [], 1,
     ["line 2, column 1 (A:C): the value holds a line break, which a text field cannot store; give "
      "--join-lines to write each line break inside a value as one space",
      'line 4, column 2 (Q:N): expected a number such as 12, -3.5 or 1.25e3, found "zz"']),
    ("line break in a number", 'A:C,Q:N\nx,"1\n2"\n', ["--join-lines"], 1,
     ['line 2, column 2 (Q:N): expected a number such as 12, -3.5 or 1.25e3, found "1\\x0A2"']),
    ("a name twice", "a,a\n1,2\n", ["--infer"], 1,
     ["in.csv, line 1, column 2: field a is named twice (columns 1 and 2); name them apart with --rename a=NEW"]),
    ("a name twice after a rename", "A:C,B:C\nx,y\n", ["--rename", "B=A"], 1,
     ["line 1, column 2: field A is named twice (columns 1 and 2)"]),
    # Names the dBASE file makes unique are in cli_layout_test.py; two that
    # --rename gave are the user's to change.
    ("two renamed names one dBASE name", "a:C,b:C,c:C\nx,y,z\n",
     ["--rename", "a=Attribute_A", "--rename", "c=attribute_C"], 1,
     ["line 1, column 3: fields Attribute_A (column 1) and attribute_C (column 3), both named by --rename, would "
      "share the dBASE name attribute_, which keeps 10 bytes of a name (7 and TM9 for a time); give one of them "
      "a shorter name with --rename OLD=NEW"]),
    ("rename of a field the header lacks", "A:C\nx\n", ["--rename", "B=C"], 1,
     ["--rename names field B, which the header of in.csv does not have"]),
    ("character the code page lacks", "NAME:C,P:N\nx,1\n\u20ac 5,2\n", ["--encoding", "cp850"], 1,
     ['in.csv, line 3, column 1 (NAME:C): the character "\u20ac" (U+20AC) is not in code page cp850']),
    ("name the code page lacks", "\u0152UVRE:C\nx\n", ["--encoding", "iso-8859-1"], 1,
     ["in.csv, line 1, column 1: field name \u0152UVRE: the character"]),
    ("input not UTF-8 with --encoding", b"NAME:C\ncaf\xe9\n", ["--encoding", "cp1252"], 1,
     ["in.csv, line 2, column 1: byte 0xE9 is not UTF-8 text; give --input-encoding"]),
    ("--strict and a text cut", "NOTE:C\n" + "x" * 300 + "\n", ["--strict"], 1,
     ["dbfmt: warning: field NOTE: 1 value is longer than 254 bytes (the longest 300); the dBASE file keeps "
      "the first 254 bytes of each", "dbfmt: --strict makes warnings errors"]),
    ("--strict and a name cut", "Attribute_A:C\nx\n", ["--strict"], 1,
     ["dbfmt: warning: dBASE names keep 10 bytes (a time field's 7, then TM9): Attribute_A -> Attribute_; give "
      "--rename OLD=NEW to choose other names\n", "dbfmt: --strict makes warnings errors"]),
    ("NUL byte in a value", "A:C\nx\0y\n", [], 1, ["line 2, column 1 (A:C): the value holds a NUL byte"]),
    ("--strict and a letter of no type", "A:X\nx\n", ["--strict"], 1,
     ["dbfmt: warning: field A:X (column 1): \"X\" after the last colon of the header cell names no type (C "
      "(text), D (date), F (float), L (logical), N (numeric) or T (time)), so the whole cell is the field's name; "
      "--schema '\"A:X\":C' types the field by that name, or --rename A:X=A names it A\n",
      "dbfmt: --strict makes warnings errors"]),
    # A given delimiter wins over the one the first lines show.
    ("semicolon-separated file read with commas", "NAME:C;QTY:N\nBolt;12\n", ["--delimiter", ","], 1,
     ["in.csv, line 1: the header is one cell with semicolons in it; dbfmt reads values separated by commas: "
      "give --delimiter ';' for a file separated by semicolons"]),
    ("field without a name", "A:C,\nx\n", [], 1, ["line 1, column 2: the field has no name"]),
    ("empty input", "", [], 1, ["in.csv: the input is empty; its first line must name the fields"]),
    ("schema names a field the header lacks", "A,Q\nx,1\n", ["--schema", "A:C,QTY:N"], 1,
     ["--schema names field QTY, which the header of in.csv does not have"]),
    ("missing input file", None, [], 1, ["cannot open in.csv: " + system_error(errno.ENOENT, 2)]),
    ("many errors", "A:C,Q:N\n" + "x,bad\n" * 12, [], 1,
     ["line 11, column 2 (Q:N)", "dbfmt: stopped checking after 10 errors"]),
]

BAD_USAGE = [
    ("no command", [], "no command given"),
    ("unknown command", ["turn", "in.csv"], "unknown command turn (the command is convert)"),
    ("no input", ["convert", "--dbf", "out/t.dbf"], "no input given: name a CSV file or a dBASE table, or - for standard input"),
    ("no output", ["convert", "in.csv"], "nothing to write: give at least one of --dbf, --csv and --txt"),
    ("unknown option", ["convert", "in.csv", "--xls", "out/t.xls"], "unknown option --xls"),
    ("option without its value", ["convert", "in.csv", "--dbf"], "--dbf needs a value"),
    ("two inputs", ["convert", "in.csv", "more.csv", "--dbf", "out/t.dbf"], "more than one input given"),
    ("schema item without a type", ["convert", "in.csv", "--schema", "A:C,Q", "--dbf", "out/t.dbf"],
     '--schema: "Q" is not of the form NAME:TYPE'),
    ("schema naming a field twice", ["convert", "in.csv", "--schema", "A:C,B:N,A:N(5)", "--dbf", "out/t.dbf"],
     "--schema: field A is given twice (A:C and A:N(5)); give each field once"),
    ("schema name with a comma unquoted", ["convert", "in.csv", "--schema", "Weight (kg, net):N", "--dbf", "out/t.dbf"],
     '--schema: "Weight (kg" is not of the form NAME:TYPE, where TYPE is C (text), D (date), F (float), L (logical), '
     'N (numeric) or T (time); a name that holds a comma is written in double quotes, such as "a,b":N'),
    ("one file for two outputs", ["convert", "in.csv", "--dbf", "out/t", "--csv", "out/t"],
     "out/t is named for two outputs"),
    ("one file in two spellings", ["convert", "in.csv", "--dbf", "./out/x.out", "--csv", "out/x.out"],
     "out/x.out and ./out/x.out are the same file, named for two outputs"),
    ("the .cpg file named as an output", ["convert", "in.csv", "--encoding", "cp1252", "--dbf", "out/t.dbf",
                                          "--csv", "out/t.cpg"],
     "out/t.cpg is named for two outputs"),
    ("standard output twice", ["convert", "in.csv", "--csv", "-", "--txt", "-"],
     "standard output (-) is named for two outputs; one output at most goes there"),
    ("rename without =", ["convert", "in.csv", "--rename", "A", "--csv", "out/t.csv"],
     '--rename: "A" is not of the form OLD=NEW'),
    ("unknown code page", ["convert", "in.csv", "--encoding", "koi8-r", "--csv", "out/t.csv"],
     "--encoding: unknown code page koi8-r; the code pages are cp1252, cp850, cp437, iso-8859-1, utf-8, cp1250, cp1251, cp1253, cp1254, cp1257, cp852, cp866, cp865, iso-8859-15, cp932, cp936, cp949 or cp950"),
    ("output over the input", ["convert", "in.csv", "--csv", "./in.csv"], "./in.csv is the input file"),
    ("output over the input in another case", ["convert", "in.csv", "--txt", "IN.CSV"],
     "IN.CSV is the input file (as in.csv); give --txt another file"),
    ("substitute without --encoding", ["convert", "in.csv", "--substitute", "?", "--csv", "out/t.csv"],
     "--substitute needs --encoding with a one-byte code page, such as cp1252: without --encoding every "
     "character is written, as UTF-8"),
    ("substitute with utf-8", ["convert", "in.csv", "--substitute=_", "--encoding", "utf8", "--csv", "out/t.csv"],
     "--substitute needs --encoding with a one-byte code page, such as cp1252: with --encoding utf-8 every "
     "character is written"),
]


class Errors(Workspace):
    """Every class of error: its message, its exit status, and no file written."""

    def check_failure(self, result, status, fragments):
        stderr = result.stderr.decode()
        self.assertEqual(result.returncode, status, stderr)
        for fragment in fragments:
            self.assert_holds(stderr, fragment)
        self.assertEqual(result.stdout, b"")
        self.assert_out_empty()

    def test_bad_input(self):
        for case, text, extra, status, fragments in BAD_INPUT:
            with self.subTest(case):
                if os.path.exists(self.path("in.csv")):
                    os.remove(self.path("in.csv"))
                if text is not None:
                    self.write("in.csv", text)
                result = self.run_dbfmt("convert", "in.csv", *extra, *OUTPUTS)
                self.check_failure(result, status, fragments + ["dbfmt: no file was written"])

    def test_bad_usage(self):
        self.write("in.csv", "A:C\nx\n")
        for case, args, fragment in BAD_USAGE:
            with self.subTest(case):
                result = self.run_dbfmt(*args)
                self.check_failure(result, 2, ["dbfmt: " + fragment, "Try 'dbfmt --help'."])

    def test_cannot_write(self):
        self.write("in.csv", "A:C\nx\n")
        os.mkdir(self.path("out/folder"))
        cases = [
            # The comma-separated file is written first and must not stay.
            ("folder missing", ["--csv", "out/t.csv", "--dbf", "none/t.dbf"],
             "cannot open none/t.dbf: " + system_error(errno.ENOENT, 3)),
            ("a folder in the way", ["--csv", "out/t.csv", "--txt", "out/folder"], "cannot open out/folder: Is a directory"),
        ]
        # --plan checks each output's place as the run does: the same message and status.
        for (case, args, fragment), plan in itertools.product(cases, ([], ["--plan"])):
            with self.subTest(case, plan=plan):
                result = self.run_dbfmt("convert", "in.csv", *args, *plan)
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assert_holds(result.stderr.decode(), "dbfmt: " + fragment)
                self.assertEqual(sorted(os.listdir(self.path("out"))), ["folder"])

    def test_failure_keeps_existing_outputs(self):
        self.write("out/t.dbf", "earlier dBASE file")
        self.write("in.csv", "A:C,Q:N\nx,oops\n")
        result = self.run_dbfmt("convert", "in.csv", *OUTPUTS)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(read(self.path("out/t.dbf")), b"earlier dBASE file")
        self.assertEqual(os.listdir(self.path("out")), ["t.dbf"])


class Feedback(Workspace):
    """--help and --version."""

    def test_help(self):
        for args in (["--help"], ["convert", "--help"]):
            with self.subTest(args=args):
                result = self.run_dbfmt(*args)
                self.assertEqual(result.returncode, 0)
                text = result.stdout.decode()
                self.assertTrue(text.startswith("Usage: dbfmt convert INPUT"))
                self.assertIn("Examples:\n  dbfmt convert parts.csv --dbf parts.dbf\n", text)
                self.assertIn("Exit status: 0 done, 1 bad input, 2 bad usage, 3 a file could not be written.", text)

    def test_version_is_the_library_version(self):
        version = re.search(r'#define DBFMT_VERSION_STRING "([^"]+)"', read(HEADER).decode()).group(1)
        result = self.run_dbfmt("--version")
        self.assertEqual((result.returncode, result.stdout), (0, ("dbfmt %s\n" % version).encode()))


def read_dbf(path):
    """The fields (name, type, length, decimals), the records (lists of stripped texts) and byte 29."""
    data = read(path)
    count = int.from_bytes(data[4:8], "little")
    header_length = int.from_bytes(data[8:10], "little")
    record_length = int.from_bytes(data[10:12], "little")
    fields = []
    at = 32
    while data[at] != 0x0D:
        d = data[at:at + 32]
        fields.append((d[:11].rstrip(b"\0"), chr(d[11]), d[16], d[17]))
        at += 32
    records = []
    for r in range(count):
        record = data[header_length + r * record_length:header_length + (r + 1) * record_length]
        values, at = [], 1
        for _, _, length, _ in fields:
            values.append(record[at:at + length].strip())
            at += length
        records.append(values)
    return fields, records, data[29]


def field_types(path):
    return "".join(t for _, t, _, _ in read_dbf(path)[0])


def tool_available(name):
    return shutil.which(name) is not None


# The rows of a dBASE file as dbfread reads them.
def dbfread_rows(path, **kwargs):
    try:
        import dbfread
    except ImportError:
        raise unittest.SkipTest("python3-dbfread is not installed")
    return [dict(row) for row in dbfread.DBF(path, **kwargs)]


# The records of a dBASE file as GDAL shows them.
def ogrinfo(path):
    if not tool_available("ogrinfo"):
        raise unittest.SkipTest("ogrinfo (gdal-bin) is not installed")
    shown = subprocess.run(["ogrinfo", "-ro", "-al", "-q", path], capture_output=True, timeout=60,
                           env=dict(os.environ, LC_ALL="C.UTF-8"))
    assert shown.returncode == 0, shown.stderr
    return shown.stdout.decode()


# (case, fixture or input text, arguments, field types of the dBASE file, records expected)
MISSING_VALUES = [
    # An empty cell before the row's last value is a missing value, in any
    # type; a missing logical is "?" in the dBASE file.
    ("empty number mid-row", "A:C,Q:N,D:D,L:L,B:C\nx,,,,y\nz,1,2026-01-02,T,w\n", [], "CNDLC",
     [[b"x", b"", b"", b"?", b"y"], [b"z", b"1", b"20260102", b"T", b"w"]]),
    # R writes NA and a header cell "" over the row names; --infer judges by the values.
    ("R's NA", "r_airquality.csv", ["--infer", "--null", "NA", "--rename", "=ROW"], "NNNNNNN",
     [[b"1", b"41", b"190", b"7.4", b"67", b"5", b"1"], [b"5", b"", b"", b"14.3", b"56", b"5", b"5"],
      [b"6", b"28", b"", b"14.9", b"66", b"5", b"6"], [b"27", b"", b"", b"8.0", b"57", b"5", b"27"]]),
    ("without --null NA is text", "r_airquality.csv", ["--infer", "--rename", "=ROW"], "NCCNNNN", None),
    # distro-info's tables leave dates of releases to come empty, and versions of sid.
    ("empty cells judged by the rest", "distro_debian.csv", ["--infer"], "NCCDDDDD", None),
    ("several --null texts", "A,B\n1,NULL\nNA,2\n-,3\n", ["--infer", "--null", "NA", "--null", "NULL",
                                                          "--null", "-"], "NN",
     [[b"1", b""], [b"", b"2"], [b"", b"3"]]),
    ("a column of nothing is text", "A,B\n1,\n2,NA\n", ["--infer", "--null", "NA"], "NC", None),
    ("spaces are a missing value but in text", "A:N,B:C\n  ,  \n", [], "NC", [[b"", b""]]),
]


class MissingValues(Workspace):
    """Empty cells and --null texts in any column, typed or inferred."""

    def test_cases(self):
        for case, source, args, types, records in MISSING_VALUES:
            with self.subTest(case):
                if source.endswith(".csv"):
                    shutil.copy(os.path.join(DATA, source), self.path("in.csv"))
                else:
                    self.write("in.csv", source)
                result = self.run_dbfmt("convert", "in.csv", *args, "--dbf", "out/t.dbf")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(field_types(self.path("out/t.dbf")), types)
                if records is not None:
                    self.assertEqual(read_dbf(self.path("out/t.dbf"))[1], records)

    def test_output_reads_back_with_the_same_types(self):
        # The text files show dates as MM/DD/YYYY and times as HH:MM:SS.hh;
        # --infer on them gives the types again (N for F: the same numbers).
        self.write("in.csv", 'NAME:C,QTY:N,PRICE:F,RECEIVED:D,INSTOCK:L,PACKED:T\n"Bolt, hex ""M8""",12,0.25,'
                   "2026-12-30,yes,08:30:00\nNut,3,1.5,20270115,N,08300012\nWasher,-2,,,,\n,0,1250.25,2024-02-29,T,23:59:59.99\n")
        first = self.run_dbfmt("convert", "in.csv", "--dbf", "out/t.dbf", "--csv", "out/t.csv")
        self.assertEqual(first.returncode, 0, first.stderr)
        again = self.run_dbfmt("convert", "out/t.csv", "--infer", "--dbf", "out/again.dbf")
        self.assertEqual(again.returncode, 0, again.stderr)
        # A time is a text field of the dBASE file, named with TM9.
        self.assertEqual(field_types(self.path("out/t.dbf")), "CNFDLC")
        self.assertEqual(field_types(self.path("out/again.dbf")), "CNNDLC")
        self.assertEqual(read_dbf(self.path("out/again.dbf"))[0][5][0], b"PACKEDTM9")
        self.assertEqual(read_dbf(self.path("out/again.dbf"))[1], read_dbf(self.path("out/t.dbf"))[1])


class Names(Workspace):
    """Names a dBASE file can hold: duplicates, shared dBASE names, cuts, --rename."""

    def test_rename_tells_columns_apart_in_every_output(self):
        shutil.copy(os.path.join(DATA, "gdal_s57objectclasses.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--rename", "Attribute_A=ATTR_A",
                                "--rename", "Attribute_B=ATTR_B", "--rename", "Attribute_C=ATTR_C", *OUTPUTS)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr, b"dbfmt: warning: dBASE names keep 10 bytes (a time field's 7, then TM9): "
                                        b"ObjectClass -> ObjectClas; give --rename OLD=NEW to choose other names\n")
        names = [n for n, _, _, _ in read_dbf(self.path("out/t.dbf"))[0]]
        self.assertEqual(names, [b"Code", b"ObjectClas", b"Acronym", b"ATTR_A", b"ATTR_B", b"ATTR_C", b"Class",
                                 b"Primitives"])
        self.assertTrue(read(self.path("out/t.csv")).startswith(
            b"Code,ObjectClass,Acronym,ATTR_A,ATTR_B,ATTR_C,Class,Primitives\r\n"))

    def test_same_names_need_no_rename_without_dbase(self):
        self.write("in.csv", "Attribute_A:C,Attribute_B:C\nx,y\n")
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/t.csv")
        self.assertEqual((result.returncode, result.stderr), (0, b""))

    def test_two_columns_of_one_name_renamed_in_turn(self):
        self.write("in.csv", "a,a\n1,2\n")
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--rename", "a=a1", "--rename", "a=a2",
                                "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"a1,a2\r\n1,2\r\n")

    def test_cut_names_warn_and_end_on_a_whole_character(self):
        # Tokyo-to no jinko: 3 bytes a character; the dBASE name keeps the
        # three that fit in 10 bytes; the other files keep the whole name.
        name = "\u6771\u4eac\u90fd\u306e\u4eba\u53e3"
        self.write("in.csv", name + ":N,ARRIVAL_TIME:T\n1,08:30:00\n")
        result = self.run_dbfmt("convert", "in.csv", *OUTPUTS)
        self.assertEqual(result.returncode, 0, result.stderr)
        stderr = result.stderr.decode()
        self.assertEqual(stderr, utf8_note("--encoding cp932, cp936, cp949 or cp950") +
                         "dbfmt: warning: dBASE names keep 10 bytes (a time field's 7, then TM9): %s -> "
                                 "\u6771\u4eac\u90fd, ARRIVAL_TIME -> ARRIVALTM9; give --rename OLD=NEW to choose "
                                 "other names\n" % name)
        names = [n for n, _, _, _ in read_dbf(self.path("out/t.dbf"))[0]]
        self.assertEqual(names, ["\u6771\u4eac\u90fd".encode(), b"ARRIVALTM9"])
        self.assertTrue(read(self.path("out/t.csv")).startswith((name + ",ARRIVAL_TIME\r\n").encode()))

    def test_long_texts_warn_once_per_column(self):
        self.write("in.csv", "ID:N,NOTE:C,MEMO:C\n1,%s,%s\n2,%s,short\n3,%s,\n" % ("a" * 300, "m" * 255, "b" * 254, "c" * 1000))
        result = self.run_dbfmt("convert", "in.csv", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode(),
                         "dbfmt: warning: field NOTE: 2 values are longer than 254 bytes (the longest 1000); the "
                         "dBASE file keeps the first 254 bytes of each\n"
                         "dbfmt: warning: field MEMO: 1 value is longer than 254 bytes (the longest 255); the "
                         "dBASE file keeps the first 254 bytes of each\n")
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[1][0][1], b"a" * 254)
        # Only the dBASE file cuts: without it, no warning.
        result = self.run_dbfmt("convert", "in.csv", "--strict", "--csv", "out/t.csv")
        self.assertEqual((result.returncode, result.stderr), (0, b""))


    def test_header_cell_with_a_letter_of_no_type(self):
        # Note:x is the field's whole name; typed by its values, it is told
        # so, a --schema naming it needs no warning.  ID:n is N.
        self.write("in.csv", "Note:x,ID:n\nhi,1\n")
        warning = ('dbfmt: warning: field Note:x (column 1): "x" after the last colon of the header cell names no '
                   "type (C (text), D (date), F (float), L (logical), N (numeric) or T (time)), so the whole cell is "
                   "the field's name; --schema '\"Note:x\":C' types the field by that name, or --rename "
                   "Note:x=Note names it Note\n")
        cases = [([], 0, warning), (["--infer"], 0, warning), (["--all-text"], 0, warning), (["--strict"], 1, warning),
                 (["--schema", '"Note:x":C', "--strict"], 0, ""), (["--schema", "Note:x:C", "--strict"], 0, "")]
        for args, status, stderr in cases:
            with self.subTest(args=args):
                result = self.run_dbfmt("convert", "in.csv", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertTrue(result.stderr.decode().startswith(stderr), result.stderr)
                if status == 0:
                    self.assertEqual(read(self.path("out/t.csv")), b"Note:x,ID\r\nhi,1\r\n")
                    os.remove(self.path("out/t.csv"))


class LineBreaks(Workspace):
    """Line breaks inside quoted cells: refused in a text field, or joined with --join-lines."""

    def test_join_lines(self):
        shutil.copy(os.path.join(DATA, "multiline_addresses.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--join-lines", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")),
                         "id,name,address,note\r\n1,Caf\u00e9 du Nord,12 Main St Springfield,open\r\n"
                         "2,M\u00fcller & S\u00f6hne,Hauptstr. 5 Berlin,\r\n".encode())

    def test_refused_with_where_and_the_option(self):
        shutil.copy(os.path.join(DATA, "multiline_addresses.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 1)
        stderr = result.stderr.decode()
        self.assertIn("in.csv, line 2, column 3 (address:C): the value holds a line break", stderr)
        self.assertIn("in.csv, line 4, column 3 (address:C): the value holds a line break", stderr)
        self.assertIn("give --join-lines", stderr)
        self.assertIn("--join-lines", self.run_dbfmt("--help").stdout.decode())
        self.assert_out_empty()


class CodePages(Workspace):
    """--encoding: texts and names in the code page, byte 29 and a .cpg file that readers follow."""

    def convert(self, *args):
        shutil.copy(os.path.join(DATA, "multiline_addresses.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--join-lines", *args, "--dbf", "out/t.dbf",
                                "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_driver_byte_and_cpg_for_each_code_page(self):
        for page, driver, cpg, cafe in [("cp1252", 0x03, b"1252", b"Caf\xe9"), ("cp850", 0x02, b"850", b"Caf\x82"),
                                        ("cp437", 0x01, b"437", b"Caf\x82"),
                                        ("iso-8859-1", 0x57, b"ISO-8859-1", b"Caf\xe9"),
                                        ("utf-8", 0x00, b"UTF-8", b"Caf\xc3\xa9")]:
            with self.subTest(page):
                self.convert("--encoding", page)
                fields, records, byte29 = read_dbf(self.path("out/t.dbf"))
                self.assertEqual(byte29, driver)
                self.assertEqual(read(self.path("out/t.cpg")), cpg)
                self.assertTrue(records[0][1].startswith(cafe))
                self.assertIn(cafe, read(self.path("out/t.csv")))
                os.remove(self.path("out/t.cpg"))

    def test_without_encoding_bytes_pass_and_the_cpg_says_utf8(self):
        self.convert()
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[2], 0)
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["t.cpg", "t.csv", "t.dbf"])
        self.assertEqual(read(self.path("out/t.cpg")), b"UTF-8")
        self.assertTrue(read_dbf(self.path("out/t.dbf"))[1][0][1].startswith(b"Caf\xc3\xa9"))

    def test_utf8_dbase_note_names_a_page_that_holds_the_texts(self):
        # An input in UTF-8 (in_bytes None) or in the page of --input-encoding;
        # way: what the note names, None for no note.  Each page named is
        # then given, and writes the file with no note and no refusal.
        cafe = "Caf\u00e9 \u2013 Stra\u00dfe 5 \u20ac"  # the dash and the euro: cp1252, not Latin-1
        for case, text, args, way in [
                ("ASCII alone", "NAME:C\nBolt\n", [], None),
                ("letters of cp1252", "NAME:C\n%s\n" % cafe, [], "--encoding cp1252"),
                ("a name beyond ASCII", "Gr\u00f6\u00dfe:C\nx\n", [], "--encoding cp1252"),
                ("Cyrillic", "NAME:C\n\u041c\u043e\u0441\u043a\u0432\u0430\n", [], "--encoding cp1251"),
                ("letters of no one-byte page", "NAME:C\nCaf\u00e9 \u041c\u043e\u0441\n", [], "--encoding cp936"),
                ("letters of no page", "NAME:C\nCaf\u00e9 \u0e44\u0e17\u0e22\n", [], "only --encoding utf-8"),
                ("CJK", "NAME:C\n\u6771\u4eac\n", [], "--encoding cp932, cp936, cp949 or cp950"),
                ("kana", "NAME:C\n\u30bd\u30cb\u30fc\uff71\n", [], "--encoding cp932"),
                ("Hangul", "NAME:C\n\uc11c\uc6b8\n", [], "--encoding cp949"),
                ("the input's own East Asian page", "NAME:C\n\u6771\u4eac\n", ["--input-encoding", "cp950"],
                 "--encoding cp950"),
                ("the input's own page first", "NAME:C\nM\u00fcller\n", ["--input-encoding", "cp850"],
                 "--encoding cp850"),
                ("--encoding utf-8", "NAME:C\n%s\n" % cafe, ["--encoding", "utf-8"], None),
                ("--strict: a note is no warning", "NAME:C\n%s\n" % cafe, ["--strict"], "--encoding cp1252"),
                ("no dBASE file", "NAME:C\n%s\n" % cafe, ["--no-dbf"], None)]:
            with self.subTest(case):
                page = args[1] if args[:1] == ["--input-encoding"] else "utf-8"
                with open(self.path("in.csv"), "wb") as f:
                    f.write(text.encode(page))
                outputs = ["--csv", "out/t.csv"] if args == ["--no-dbf"] else ["--dbf", "out/t.dbf"]
                options = [a for a in args if a != "--no-dbf"]
                result = self.run_dbfmt("convert", "in.csv", *options, *outputs)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stderr.decode(), utf8_note(way) if way else "")
                if way and not way.startswith("only"):
                    named = self.run_dbfmt("convert", "in.csv", *options, "--encoding",
                                           way.split()[1].rstrip(","), "--dbf", "out/t.dbf")
                    self.assertEqual((named.returncode, named.stderr), (0, b""))
        # A dBASE input in cp850: its own page holds its texts.
        result = self.run_dbfmt("convert", os.path.join(HERE, "..", "..", "examples", "data", "kunden.dbf"),
                                "--join-lines", "--dbf", "out/k.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(utf8_note("--encoding cp850"), result.stderr.decode())

    def test_dbfread_decodes_by_the_driver_byte(self):
        try:
            import dbfread
        except ImportError:
            self.skipTest("python3-dbfread is not installed")
        for page in ("cp1252", "cp850", "cp437", "iso-8859-1"):
            with self.subTest(page):
                self.convert("--encoding", page)
                rows = list(dbfread.DBF(self.path("out/t.dbf")))  # its default decoding
                self.assertEqual(rows[0]["name"], "Caf\u00e9 du Nord")
                self.assertEqual(rows[1]["name"], "M\u00fcller & S\u00f6hne")

    def test_ogrinfo_reads_the_code_page(self):
        if not tool_available("ogrinfo"):
            self.skipTest("ogrinfo (gdal-bin) is not installed")
        # GDAL shows UTF-8 right with no .cpg at all: only the code page it
        # tells it took from the .cpg shows that the file is there and right.
        environment = dict(os.environ, LC_ALL="C.UTF-8")
        for page, from_cpg in (("cp1252", "CP1252"), ("cp850", "CP850"), ("iso-8859-1", "ISO-8859-1"),
                               ("utf-8", "UTF-8")):
            with self.subTest(page):
                self.convert("--encoding", page)
                shown = subprocess.run(["ogrinfo", "-ro", "-al", "-q", self.path("out/t.dbf")],
                                       capture_output=True, timeout=60, env=environment)
                self.assertEqual(shown.returncode, 0, shown.stderr)
                self.assertIn("name (String) = Caf\u00e9 du Nord", shown.stdout.decode())
                self.assertIn("M\u00fcller & S\u00f6hne", shown.stdout.decode())
                metadata = subprocess.run(["ogrinfo", "-ro", "-so", "-al", "-mdd", "all", self.path("out/t.dbf")],
                                          capture_output=True, timeout=60, env=environment)
                self.assertIn("\n  ENCODING_FROM_CPG=%s\n" % from_cpg, metadata.stdout.decode())


    def test_messages_name_fields_in_utf8(self):
        # The files hold the names in cp1252; the warnings, the errors and
        # the plan give them as written, in UTF-8, never as the file's bytes.
        name = "Stra\u00dfenl\u00e4nge"
        self.write("in.csv", "%s,%s 2,n\n\"%s\",x,0123\n" % (name, name, "\u00e4" * 300))
        plan = self.run_dbfmt("convert", "in.csv", "--infer", "--schema", "n:N", "--encoding", "cp1252", "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        stderr, stdout = plan.stderr.decode("utf-8"), plan.stdout.decode("utf-8")
        self.assertIn(": %s -> Stra\u00dfenl\u00e4n, %s 2 -> Stra\u00dfenl_1;" % (name, name), stderr)
        self.assertIn("warning: field %s: 1 value is longer than 254 bytes" % name, stderr)
        self.assertTrue(stdout.splitlines()[1].startswith(name + "      Stra\u00dfenl\u00e4n  C     254"), stdout)
        self.assertTrue(stdout.splitlines()[1].endswith("1 value is longer than 254 bytes (the longest 300); "
                                                        "the dBASE file keeps the first 254 bytes of each"), stdout)
        # The text files keep the 300 bytes: the --schema value pins their width.
        self.assertIn("--schema '%s:C(300),%s 2:C(1),n:N(4)'" % (name, name), stdout)
        # An error names the field so too; the dBASE file holds the cp1252 bytes.
        failed = self.run_dbfmt("convert", "in.csv", "--schema", "%s 2:N" % name, "--infer", "--encoding", "cp1252",
                                "--dbf", "out/t.dbf")
        self.assertEqual(failed.returncode, 1)
        self.assertIn('line 2, column 2 (%s 2:N): expected a number' % name, failed.stderr.decode("utf-8"))
        written = self.run_dbfmt("convert", "in.csv", "--infer", "--encoding", "cp1252", "--dbf", "out/t.dbf")
        self.assertEqual(written.returncode, 0, written.stderr)
        self.assertEqual([n for n, _, _, _ in read_dbf(self.path("out/t.dbf"))[0]],
                         [b"Stra\xdfenl\xe4n", b"Stra\xdfenl_1", b"n"])


class Outputs(Workspace):
    """Where the files go: standard output, a file named twice, files put back on a failure."""

    def test_standard_output(self):
        self.write("in.csv", "A:C,Q:N\nx,1\n")
        result = self.run_dbfmt("convert", "in.csv", "--csv", "-", "--txt", "out/t.txt")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"A,Q\r\nx,1\r\n")
        self.assertRegex(result.stderr.decode(), r"^1 record, 2 fields -> -, out/t\.txt \(\d+\.\d\d s\)\n$")
        self.assertEqual(os.listdir(self.path("out")), ["t.txt"])

    def test_dbase_file_to_standard_output(self):
        self.write("in.csv", "A:C\nx\n")
        piped = self.run_dbfmt("convert", "in.csv", "--encoding", "cp1252", "--dbf", "-")
        self.assertEqual(piped.returncode, 0, piped.stderr)
        self.assertEqual(self.run_dbfmt("convert", "in.csv", "--encoding", "cp1252", "--dbf", "out/t.dbf").returncode, 0)
        self.assertEqual(piped.stdout, read(self.path("out/t.dbf")))
        self.assertEqual(piped.stdout[29], 0x03)

    def test_bad_input_sends_nothing_to_standard_output(self):
        self.write("in.csv", "A:N\nx\n")
        result = self.run_dbfmt("convert", "in.csv", "--csv", "-")
        self.assertEqual((result.returncode, result.stdout), (1, b""))


class PosixFiles(Workspace):
    """Links, devices, full disks and file systems that refuse: POSIX only."""

    def test_symbolic_link_writes_its_target(self):
        self.write("in.csv", "A:C\nx\n")
        os.mkdir(self.path("real"))
        self.write("real/t.csv", "old")
        os.symlink("../real/t.csv", self.path("out/link.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/link.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(os.path.islink(self.path("out/link.csv")))
        self.assertEqual(read(self.path("real/t.csv")), b"A\r\nx\r\n")
        self.assertEqual(os.listdir(self.path("real")), ["t.csv"])

    def test_one_file_under_two_names(self):
        self.write("in.csv", "A:C\nx\n")
        self.write("out/a.csv", "old")
        os.symlink("a.csv", self.path("out/sym.csv"))
        os.link(self.path("out/a.csv"), self.path("out/hard.csv"))
        self.assert_same_file_refused(["out/sym.csv", "out/hard.csv"])

    def test_device_outputs_are_written_as_they_are(self):
        self.write("in.csv", "A:C\nx\n")
        result = self.run_dbfmt("convert", "in.csv", "--txt", "/dev/stdout", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertTrue(result.stdout.startswith(b"A"), result.stdout)
        self.assertTrue(os.path.islink("/dev/stdout") or not os.path.isfile("/dev/stdout"))
        self.assertEqual(os.listdir(self.path("out")), ["t.csv"])

    def test_named_pipe_stays_a_pipe(self):
        self.write("in.csv", "A:C\nx\n")
        os.mkfifo(self.path("out/pipe"))
        received = []
        reader = threading.Thread(target=lambda: received.append(read(self.path("out/pipe"))))
        reader.start()
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/pipe", "--txt", "out/t.txt")
        reader.join(timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(received, [b"A\r\nx\r\n"])
        self.assertTrue(stat.S_ISFIFO(os.stat(self.path("out/pipe")).st_mode))
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["pipe", "t.txt"])

    def test_full_disk(self):
        # /dev/full takes no byte: the message names the file and the
        # error, and the other file is not put in place.
        self.write("in.csv", "A:C\nx\n")
        self.write("out/t.csv", "old")
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/t.csv", "--txt", "/dev/full")
        self.assertEqual(result.returncode, 3)
        self.assertIn("dbfmt: cannot write /dev/full: No space left on device (is the disk full?)\n",
                      result.stderr.decode())
        self.assertEqual(read(self.path("out/t.csv")), b"old")
        self.assertEqual(os.listdir(self.path("out")), ["t.csv"])

    def test_csv_output_fills_the_disk(self):
        # A real full disk, the small file system that the test script
        # mounts: the comma-separated output does not fit, and nothing is
        # left on it, neither the file nor its temporary.
        small = os.environ.get("DBFMT_TEST_SMALL_FS")
        if not small:
            self.skipTest("DBFMT_TEST_SMALL_FS names no small file system")
        self.write("in.csv", "NAME:C,QTY:N\n" + "".join("item%d,%d\n" % (i, i) for i in range(20000)))
        before = sorted(os.listdir(small))
        target = os.path.join(small, "big.csv")
        result = self.run_dbfmt("convert", "in.csv", "--csv", target)
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertEqual(result.stderr.decode(), "dbfmt: cannot write %s: No space left on device (is the disk "
                                                 "full?)\ndbfmt: no file was written\n" % target)
        self.assertEqual(sorted(os.listdir(small)), before)

    def test_standard_input_without_room_to_spool(self):
        # Standard input is spooled to a file in TMPDIR; where none can be
        # made (no such folder) or the disk fills on the way (the small file
        # system), it is read into memory: the same files, and nothing left
        # in the folder.
        rows = "NAME:C,QTY:N\n" + "".join("item%d,%d\n" % (i, i) for i in range(20000))
        self.write("in.csv", rows)
        expected = self.run_dbfmt("convert", "in.csv", "--dbf", "out/file.dbf", "--txt", "out/file.txt")
        self.assertEqual(expected.returncode, 0, expected.stderr)
        folders = [self.path("no-such-folder")]
        small = os.environ.get("DBFMT_TEST_SMALL_FS")
        if small:
            folders.append(small)
        for folder in folders:
            with self.subTest(folder=folder):
                before = sorted(os.listdir(folder)) if os.path.isdir(folder) else None
                result = self.run_dbfmt("convert", "-", "--dbf", "out/t.dbf", "--txt", "out/t.txt",
                                        stdin=rows.encode(), env=dict(os.environ, TMPDIR=folder))
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read(self.path("out/t.dbf"))[4:], read(self.path("out/file.dbf"))[4:])
                self.assertEqual(read(self.path("out/t.txt")), read(self.path("out/file.txt")))
                if before is not None:
                    self.assertEqual(sorted(os.listdir(folder)), before)

    def test_file_size_limit(self):
        # A file size limit stands in for a full disk: writes past 1024
        # bytes fail, in whichever file; the writer's error is the message.
        # A shell's ulimit -f leaves SIGXFSZ at its default, which would end
        # the process: the command ignores it, so the write fails either way.
        self.write("in.csv", "NAME:C,QTY:N\n" + "".join("item%d,%d\n" % (i, i) for i in range(200)))

        def limit_file_size(disposition):
            signal.signal(signal.SIGXFSZ, disposition)
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

        for option, disposition in itertools.product(("--dbf", "--csv", "--txt"), (signal.SIG_IGN, signal.SIG_DFL)):
            with self.subTest(option=option, disposition=disposition):
                self.write("out/t.old", "old")
                result = self.run_dbfmt("convert", "in.csv", option, "out/t.old",
                                        preexec_fn=lambda: limit_file_size(disposition))
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertEqual(result.stderr.decode(), "dbfmt: cannot write out/t.old: File too large (is the disk "
                                                         "full?)\ndbfmt: no file was written\n")
                self.assertEqual(os.listdir(self.path("out")), ["t.old"])
                self.assertEqual(read(self.path("out/t.old")), b"old")

    def test_one_of_three_outputs_fails(self):
        # The three files are written in one pass: whichever fails, before
        # the pass (a missing folder), in it (a file size limit that only
        # the column-aligned file passes) or after it (a full device beside
        # them), no file is placed, the old ones stay and no temporary
        # file is left.
        self.write("in.csv", "NAME:C,QTY:N\n" + "".join("item%d,%d\n" % (i, i) for i in range(3000)))
        made = self.run_dbfmt("convert", "in.csv", *OUTPUTS)
        self.assertEqual(made.returncode, 0, made.stderr)
        sizes = {name: os.path.getsize(self.path("out/" + name)) for name in ("t.dbf", "t.csv", "t.txt")}
        self.assertGreater(sizes["t.txt"], max(sizes["t.dbf"], sizes["t.csv"]))
        limit = max(sizes["t.dbf"], sizes["t.csv"]) + 1

        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit))

        cases = [
            (["--dbf", "out/t.dbf", "--csv", "out/t.csv", "--txt", "out/none/t.txt"], None,
             "cannot open out/none/t.txt: " + os.strerror(errno.ENOENT)),
            (OUTPUTS, limit_file_size, "cannot write out/t.txt: File too large (is the disk full?)"),
            (["--dbf", "out/t.dbf", "--csv", "/dev/full", "--txt", "out/t.txt"], None,
             "cannot write /dev/full: No space left on device (is the disk full?)"),
        ]
        for outputs, preexec_fn, error in cases:
            with self.subTest(outputs=outputs):
                for name in ("t.dbf", "t.csv", "t.txt"):
                    self.write("out/" + name, "old " + name)
                result = self.run_dbfmt("convert", "in.csv", *outputs, preexec_fn=preexec_fn)
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertEqual(result.stderr.decode(), "dbfmt: %s\ndbfmt: no file was written\n" % error)
                self.assertEqual(sorted(os.listdir(self.path("out"))), ["t.csv", "t.dbf", "t.txt"])
                for name in ("t.dbf", "t.csv", "t.txt"):
                    self.assertEqual(read(self.path("out/" + name)), b"old " + name.encode())

    def test_failed_rename_puts_every_file_back(self):
        # An immutable old file refuses to be replaced; the file renamed
        # before it gets its old contents back.
        self.write("in.csv", "A:C\nx\n")
        self.write("out/t.csv", "old csv")
        self.write("out/t.txt", "old txt")
        if os.geteuid() != 0:
            self.skipTest("chattr +i needs root")
        chattr = subprocess.run(["chattr", "+i", self.path("out/t.txt")], capture_output=True)
        if chattr.returncode != 0:
            self.skipTest("chattr +i failed as root (needs e2fsprogs and a file system that has it): %s"
                          % chattr.stderr.decode().strip())
        try:
            result = self.run_dbfmt("convert", "in.csv", "--csv", "out/t.csv", "--txt", "out/t.txt",
                                    "--dbf", "out/new.dbf")
        finally:
            subprocess.run(["chattr", "-i", self.path("out/t.txt")])
        self.assertEqual(result.returncode, 3)
        self.assertIn("dbfmt: cannot write out/t.txt: Operation not permitted", result.stderr.decode())
        self.assertEqual(read(self.path("out/t.csv")), b"old csv")
        self.assertEqual(read(self.path("out/t.txt")), b"old txt")
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["t.csv", "t.txt"])

    def test_out_of_memory_anywhere(self):
        # Address space limits from small to ample stop the run in every
        # phase: each run ends with all files or none, never a crash.
        if "ASAN_OPTIONS" in os.environ or not hasattr(resource, "RLIMIT_AS"):
            self.skipTest("address space limits do not mix with AddressSanitizer")
        self.write("in.csv", "NAME:C,QTY:N,DAY:D\n" + "".join("item-%d,%d.25,2026-01-%02d\n" % (i, i, i % 28 + 1)
                                                           for i in range(50000)))
        statuses = set()
        for megabytes in range(8, 120, 6):
            with self.subTest(megabytes=megabytes):
                limit = megabytes << 20
                result = self.run_dbfmt("convert", "in.csv", *OUTPUTS,
                                        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_AS, (limit, limit)))
                statuses.add(result.returncode)
                if result.returncode == 0:
                    self.assertEqual(sorted(os.listdir(self.path("out"))), ["t.csv", "t.dbf", "t.txt"])
                    for name in os.listdir(self.path("out")):
                        os.remove(self.path("out/" + name))
                else:
                    self.assertIn(result.returncode, (3, 127), result.stderr)  # 127: cannot even load
                    if result.returncode == 3:
                        self.assertIn("dbfmt: out of memory", result.stderr.decode())
                    self.assert_out_empty()
        self.assertIn(3, statuses)
        self.assertIn(0, statuses)


class PosixSignals(Workspace):
    """SIGINT, SIGTERM and SIGHUP while reading and while writing: POSIX only."""

    def interrupt(self, signal_number, while_writing):
        self.write("out/t.csv", "old")
        if while_writing:
            self.write("in.csv", "NAME:C,QTY:N\n" + "item,1.5\n" * 600000)
            process = self.start_run_until_writing(stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        else:
            process = subprocess.Popen([*DBFMT, "convert", "-", *OUTPUTS], cwd=self.folder,
                                       stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
            process.stdin.write(b"NAME:C\nx\n")
            process.stdin.flush()
            time.sleep(0.3)
        process.send_signal(signal_number)
        status = process.wait(timeout=60)
        if process.stdin:
            process.stdin.close()
        process.stderr.close()
        return status

    def test_input_cut_short_while_read(self):
        # The input file is mapped: another program that truncates it while
        # the files are written takes its pages away.  The run ends as for a
        # bad input, saying why, and leaves no temporary file.
        self.write("out/t.csv", "old")
        self.write("in.csv", "NAME:C,QTY:N\n" + "item,1.5\n" * 600000)
        process = self.start_run_until_writing(stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        os.truncate(self.path("in.csv"), 0)
        _, stderr = process.communicate(timeout=60)
        self.assertEqual(process.returncode, 1, stderr)
        self.assertEqual(stderr.decode(), "dbfmt: the input file was cut short by another program while it was "
                                          "read; convert a copy of it\ndbfmt: no file was written\n")
        self.assertEqual(os.listdir(self.path("out")), ["t.csv"])

    def test_interrupt_removes_temporary_files(self):
        for signal_number, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143), (signal.SIGHUP, 129)):
            for while_writing in (False, True):
                with self.subTest(signal=signal_number, while_writing=while_writing):
                    self.assertEqual(self.interrupt(signal_number, while_writing), status)
                    self.assertEqual(os.listdir(self.path("out")), ["t.csv"])
                    self.assertEqual(read(self.path("out/t.csv")), b"old")


def read_until_exit(master, slave, process):
    """All that process writes to the other end of master, until it ends.

    The test holds slave (the process's end) open meanwhile: once every
    writer has closed a terminal, Linux drops what the reader has not read
    yet, so a quick process would seem to have written nothing."""
    received = []
    while True:
        ended = process.poll() is not None
        while select.select([master], [], [], 0 if ended else 0.05)[0]:
            data = os.read(master, 65536)
            if not data:
                break
            received.append(data)
            if not ended:
                break
        if ended:
            break
    os.close(slave)
    os.close(master)
    return b"".join(received)


class PosixTerminal(Workspace):
    """The progress bar and the file lines, on a terminal only: POSIX only (a pty)."""

    def run_slow_input(self, stderr_to_terminal):
        """Feeds standard input for about a second; returns what reached standard error."""
        # master is the end this test reads, slave the command's standard error.
        master, slave = pty.openpty() if stderr_to_terminal else os.pipe()
        process = subprocess.Popen([*DBFMT, "convert", "-", "--csv", "out/t.csv"], cwd=self.folder,
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=slave)
        received = []
        reader = threading.Thread(target=lambda: received.append(read_until_exit(master, slave, process)))
        reader.start()
        process.stdin.write(b"NAME:C,QTY:N\n")
        for _ in range(50):
            process.stdin.write(b"bolt,1\n" * 2000)
            process.stdin.flush()
            time.sleep(0.02)
        process.stdin.close()
        self.assertEqual(process.wait(timeout=60), 0)
        reader.join(timeout=10)
        return b"".join(received)

    def test_progress_bar_only_on_a_terminal(self):
        shown = self.run_slow_input(stderr_to_terminal=True)
        self.assertIn(b"\rreading ", shown)
        self.assertIn(b"\r\x1b[K", shown)  # the bar cleared
        self.assertRegex(shown, rb"\r\x1b\[Kwriting out/t\.csv \.\.\. \d+\.\d\d s\r?\n$")
        self.assertEqual(self.run_slow_input(stderr_to_terminal=False), b"")



    def test_input_counted_once_and_files_named(self):
        # Runs shorter than 0.3 s show nothing: the input is large enough to
        # be read and typed for longer than that on a fast machine too.
        rows = 3000000
        self.write("in.csv", "NAME,QTY\n" + "bolt,1\n" * rows)
        size_mib = os.path.getsize(self.path("in.csv")) / (1024 * 1024)
        master, slave = pty.openpty()
        process = subprocess.Popen([*DBFMT, "convert", "in.csv", "--infer", "--dbf", "out/t.dbf", "--csv",
                                    "out/t.csv"], cwd=self.folder, stdout=subprocess.DEVNULL, stderr=slave)
        shown = read_until_exit(master, slave, process).decode()
        self.assertEqual(process.wait(timeout=60), 0)
        figures = [float(m) for m in re.findall(r"(\d+\.\d) MiB", shown)]
        self.assertTrue(figures, shown)
        self.assertLessEqual(max(figures), size_mib + 0.05, shown)
        # The files are written together, in one pass: one line names them.
        self.assertRegex(shown, r"writing out/t\.dbf, out/t\.csv \.\.\. \d+\.\d\d s\r?\n")
        self.assertEqual(shown.count("writing"), 1, shown)


class Windows(Workspace):
    """dbfmt.exe's own ways: console events, the UTF-8 code page, file identities, the console."""

    def setUp(self):
        if not is_windows_program():
            self.skipTest("dbfmt.exe only")
        super().setUp()

    def assert_out_becomes(self, names):
        # wine closes the handles of a process it ended a moment after its
        # exit status is known; Windows closes them before.
        deadline = time.time() + 5
        while sorted(os.listdir(self.path("out"))) != names and time.time() < deadline:
            time.sleep(0.05)
        self.assertEqual(sorted(os.listdir(self.path("out"))), names)

    def test_csv_output_fills_the_disk(self):
        # The small file system that the test script mounts, reached as
        # Z:/...: the output does not fit, the run ends with 3, naming the
        # file, and leaves nothing there.
        small = os.environ.get("DBFMT_TEST_SMALL_FS", "")
        if not small.startswith("Z:"):
            self.skipTest("DBFMT_TEST_SMALL_FS names no small file system on Z:")
        folder = small[2:]
        self.write("in.csv", "NAME:C,QTY:N\n" + "".join("item%d,%d\n" % (i, i) for i in range(20000)))
        before = sorted(os.listdir(folder))
        result = self.run_dbfmt("convert", "in.csv", "--csv", small + "/big.csv")
        self.assertEqual(result.returncode, 3, result.stderr)
        stderr = result.stderr.decode()
        self.assertTrue(stderr.startswith("dbfmt: cannot write %s/big.csv: " % small), stderr)
        self.assertTrue(stderr.endswith("dbfmt: no file was written\n"), stderr)
        deadline = time.time() + 5  # wine closes an ended process's handles a moment later
        while sorted(os.listdir(folder)) != before and time.time() < deadline:
            time.sleep(0.05)
        self.assertEqual(sorted(os.listdir(folder)), before)

    def test_ctrl_c_removes_temporary_files(self):
        # wine turns SIGINT into the console's Ctrl+C event for the
        # handler; the run ends with 130 and leaves the old file alone,
        # whether the input is still being read or files are being written.
        self.write("in.csv", "NAME:C,QTY:N\n" + "item,1.5\n" * 400000)
        for while_writing in (False, True):
            with self.subTest(while_writing=while_writing):
                self.write("out/t.csv", "old")
                if while_writing:
                    process = self.start_run_until_writing(stdout=subprocess.PIPE, stderr=subprocess.PIPE)
                else:
                    process = subprocess.Popen([*DBFMT, "convert", "-", *OUTPUTS], cwd=self.folder,
                                               stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                               stderr=subprocess.PIPE)
                    process.stdin.write(b"NAME:C\nx\n")
                    process.stdin.flush()
                    # wine may take more than a second to start the program
                    # (and its Ctrl+C handler) on a busy machine.
                    time.sleep(3)
                process.send_signal(signal.SIGINT)
                stdout, stderr = process.communicate(timeout=60)
                self.assertEqual(process.returncode, 130, stderr)
                self.assertEqual((stdout, stderr), (b"", b""))
                self.assert_out_becomes(["t.csv"])
                self.assertEqual(read(self.path("out/t.csv")), b"old")

    def test_names_beyond_the_legacy_code_page(self):
        # Greek and Japanese are in no Windows-125x code page: only the
        # UTF-8 active code page of dbfmt.exe's manifest brings these paths
        # and arguments through the C run-time and the library intact.
        folder = "out/\u03a9mega \u30c7\u30fc\u30bf"
        os.mkdir(self.path(folder))
        self.write("donn\u00e9es \u6771\u4eac.csv", "NAME:C,QTY:N\n\u03b1\u03b2,1\n")
        outputs = ["%s/t\u00e4b.%s" % (folder, kind) for kind in ("dbf", "csv", "txt")]
        result = self.run_dbfmt("convert", "donn\u00e9es \u6771\u4eac.csv", "--rename", "NAME=\u540d\u524d",
                                "--dbf", outputs[0], "--csv", outputs[1], "--txt", outputs[2])
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertRegex(result.stdout.decode(), r"^1 record, 2 fields -> %s \(\d+\.\d\d s\)\n$"
                         % re.escape(", ".join(outputs)))
        # Names beyond ASCII: the .cpg file says UTF-8.
        self.assertEqual(sorted(os.listdir(self.path(folder))),
                         sorted([os.path.basename(o) for o in outputs] + ["t\u00e4b.cpg"]))
        self.assertEqual(read(self.path(outputs[1])), "\u540d\u524d,QTY\r\n\u03b1\u03b2,1\r\n".encode())
        # A message quotes such a path as it was given.
        result = self.run_dbfmt("convert", "\u00fcbrig.csv", "--csv", outputs[1])
        self.assertEqual(result.returncode, 1)
        self.assert_holds(result.stderr.decode(), "dbfmt: cannot open \u00fcbrig.csv: " + system_error(errno.ENOENT, 2))

    def test_one_file_under_two_names(self):
        # Windows names differ only beyond the letters' case, and a hard
        # link is the same file by its volume and file index.
        self.write("in.csv", "A:C\nx\n")
        self.write("out/a.csv", "old")
        os.link(self.path("out/a.csv"), self.path("out/hard.csv"))
        self.assert_same_file_refused(["out/A.CSV", "out/hard.csv"])

    def console_run(self, args, stdin=b""):
        """Runs with standard error on a terminal, which wine shows the console on; returns the screen."""
        master, slave = pty.openpty()
        process = subprocess.Popen([*DBFMT, *args], cwd=self.folder, stdin=subprocess.PIPE,
                                   stdout=subprocess.DEVNULL, stderr=slave)
        received = []
        reader = threading.Thread(target=lambda: received.append(read_until_exit(master, slave, process)))
        reader.start()
        process.stdin.write(stdin)
        process.stdin.close()
        self.assertEqual(process.wait(timeout=120), 0)
        reader.join(timeout=10)
        return b"".join(received)

    def test_progress_bar_on_the_console_only(self):
        # wine draws the console's screen on the terminal with escape
        # sequences of its own (moves over blanks among them); without them
        # the bar's text shows, and the bar's line is blanked when it ends
        # (by the console's calls).
        # Long enough to pass the quiet start of 0.3 s on a fast machine too:
        # the command converts its parts on threads, and a shorter input ends
        # before any bar is drawn.
        self.write("in.csv", "NAME,QTY\n" + "bolt,1\n" * 12000000)
        args = ["convert", "in.csv", "--infer", "--csv", "out/t.csv"]
        shown = self.console_run(args)
        screen = re.sub(rb"\x1b\[[0-9;?]*[A-Za-z]", b"", shown).decode()
        self.assertRegex(screen, r"(reading|checking) *\[[#.]{30}\] *\d+% *\d+\.\d *MiB")
        self.assertRegex(screen, r"writing *out/t\.csv *\.\.\. *\d+\.\d\d *s")
        self.assertIn(b"\x1b[K", shown[shown.rfind(b"%"):])  # the last bar is wiped
        redirected = self.run_dbfmt(*args)
        self.assertEqual(redirected.returncode, 0)
        self.assertEqual(redirected.stderr, b"")


def main():
    """Runs the test classes of the script started: [--runner PREFIX] PATH [CLASS...]."""
    global DBFMT
    arguments = sys.argv[1:]
    runner = []
    if arguments[:1] == ["--runner"]:
        runner = arguments[1].split()
        arguments = arguments[2:]
    DBFMT = [*runner, os.path.abspath(arguments[0])]
    intended_skips.run([sys.argv[0], "-v", *arguments[1:]], windows=is_windows_program())


if __name__ == "__main__":
    main()
