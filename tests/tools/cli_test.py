#!/usr/bin/python3
"""End-to-end tests of the dbfmt command.

Usage: cli_test.py [--runner PROGRAM] PATH_TO_DBFMT [unittest arguments, e.g. a test class name]

Each test runs the built command in a fresh folder on small inputs and
checks its exit status, its messages and the bytes of the files it writes.
PROGRAM runs the command, as wine runs dbfmt.exe (in the prefix that
WINEPREFIX names).  dbfmt.exe gets the same tests but for the system's own
error texts and the cases that only one of the two systems has.
"""
import datetime
import os
import pty
import re
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "data")
HEADER = os.path.join(HERE, "..", "..", "dbfmt", "include", "dbfmt.h")
DBFMT = None  # set from the command line
RUNNER = []  # what runs DBFMT: none for a native build, wine for dbfmt.exe
WINDOWS = False  # DBFMT is a Windows program

OUTPUTS = ["--dbf", "out/t.dbf", "--csv", "out/t.csv", "--txt", "out/t.txt"]


def command(*args):
    return [*RUNNER, DBFMT, *args]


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
        return subprocess.run(command(*args), cwd=self.folder, input=stdin, capture_output=True,
                              timeout=60, **kwargs)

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
        self.assertEqual(result.stderr, b"")
        self.assertRegex(result.stdout.decode(),
                         r"^4 records, 6 fields -> out/t\.dbf, out/t\.csv, out/t\.txt \(\d+\.\d\d s\)\n$")
        self.assert_outputs("typed")

    def test_inferred_types(self):
        # Numbers give N (1/0 too), dates D, logical words L; an empty cell
        # before a later value makes C.
        shutil.copy(os.path.join(DATA, "infer.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--infer", *OUTPUTS)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assert_outputs("infer")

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

    def test_existing_output_is_replaced(self):
        self.write("out/t.csv", "old contents that are longer than the new ones\n")
        self.write("in.csv", "A:C\nx\n")
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"A\r\nx\r\n")
        self.assertEqual(os.listdir(self.path("out")), ["t.csv"])


SIXTY_FIVE_FIELDS = ",".join("F%d:C" % i for i in range(65)) + "\n"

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
     ['line 2, column 2 (D:D): expected a date as YYYY-MM-DD or YYYYMMDD, found "30.12.2026"']),
    ("impossible time", "A:C,T:T\nx,24:00:00\ny,12:60:00\n", [], 1,
     ['line 2, column 2 (T:T): "24:00:00" is not a real time: hours run from 00 to 23',
      'line 3, column 2 (T:T): "12:60:00" is not a real time: minutes run from 00 to 59']),
    ("time in another form", "A:C,T:T\nx,8:30\n", [], 1,
     ['line 2, column 2 (T:T): expected a time as HH:MM:SS, HH:MM:SS.hh or HHMMSShh, found "8:30"']),
    ("not a logical word", "A:C,L:L\nx,maybe\n", [], 1,
     ['line 2, column 2 (L:L): expected a logical value: T/F, Y/N, true/false, yes/no or 1/0, found "maybe"']),
    ("empty number in the middle of a row", "A:C,Q:N,B:C\nx,,y\n", [], 1,
     ["line 2, column 2 (Q:N): the number is empty; a field of type N may be empty only when every later "
      "cell of the row is empty too"]),
    ("more cells than fields", "A:C,Q:N\nx,1,2\n", [], 1,
     ["line 2, column 3: the row has 3 cells, but the header names 2 fields"]),
    ("more than 64 fields", SIXTY_FIVE_FIELDS, [], 1,
     ["in.csv, line 1: the header names 65 fields; a table holds at most 64"]),
    ("unterminated quote", 'A:C,Q:N\nx,1\n"y,2\n', [], 1,
     ["in.csv, line 3, column 1: the quoted value that starts here has no closing quote"]),
    ("text after a closing quote", 'A:C,Q:N\n"x"y,1\n', [], 1,
     ['line 2, column 1: unexpected text after the closing quote (inside quotes, write a quote as "")']),
    # The lines after a quoted line break keep their true numbers.
    ("line break in a value", 'A:C,Q:N\n"two\nlines",1\ny,zz\n', [], 1,
     ["line 2, column 1 (A:C): the value holds a line break, which no field can store",
      'line 4, column 2 (Q:N): expected a number such as 12, -3.5 or 1.25e3, found "zz"']),
    ("NUL byte in a value", "A:C\nx\0y\n", [], 1, ["line 2, column 1 (A:C): the value holds a NUL byte"]),
    ("header without types", "A,Q\nx,1\n", [], 1,
     ["line 1, column 1: field A has no type: write its header cell as A:C, A:N and so on",
      "line 1, column 2: field Q has no type"]),
    ("unknown type letter", "A:X\nx\n", [], 1, ["line 1, column 1: unknown type letter 'X' for field A"]),
    ("semicolon-separated file", "NAME:C;QTY:N\nBolt;12\n", [], 1,
     ["in.csv, line 1: the header is one cell with semicolons or tabs in it; dbfmt reads values separated by commas"]),
    ("field without a name", "A:C,\nx\n", [], 1, ["line 1, column 2: the field has no name"]),
    ("empty input", "", [], 1, ["in.csv: the input is empty; its first line must name the fields"]),
    ("schema names a field the header lacks", "A,Q\nx,1\n", ["--schema", "A:C,QTY:N"], 1,
     ["--schema names field QTY, which the header of in.csv does not have"]),
    ("missing input file", None, [], 1, ["cannot open in.csv: No such file or directory"]),
    ("many errors", "A:C,Q:N\n" + "x,bad\n" * 12, [], 1,
     ["line 11, column 2 (Q:N)", "dbfmt: stopped checking after 10 errors"]),
]

BAD_USAGE = [
    ("no command", [], "no command given"),
    ("unknown command", ["turn", "in.csv"], "unknown command turn (the command is convert)"),
    ("no input", ["convert", "--dbf", "out/t.dbf"], "no input given: name a CSV file, or - for standard input"),
    ("no output", ["convert", "in.csv"], "nothing to write: give at least one of --dbf, --csv and --txt"),
    ("unknown option", ["convert", "in.csv", "--xls", "out/t.xls"], "unknown option --xls"),
    ("option without its value", ["convert", "in.csv", "--dbf"], "--dbf needs a value"),
    ("two inputs", ["convert", "in.csv", "more.csv", "--dbf", "out/t.dbf"], "more than one input given"),
    ("schema item without a type", ["convert", "in.csv", "--schema", "A:C,Q", "--dbf", "out/t.dbf"],
     '--schema: "Q" is not of the form NAME:TYPE'),
    ("one file for two outputs", ["convert", "in.csv", "--dbf", "out/t", "--csv", "out/t"],
     "out/t is named for two outputs"),
    ("output over the input", ["convert", "in.csv", "--csv", "./in.csv"], "./in.csv is the input file"),
]


class Errors(Workspace):
    """Every class of error: its message, its exit status, and no file written."""

    def check_failure(self, result, status, fragments):
        stderr = result.stderr.decode()
        self.assertEqual(result.returncode, status, stderr)
        for fragment in fragments:
            self.assertIn(fragment, stderr)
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
             "cannot open none/t.dbf: No such file or directory"),
            ("a folder in the way", ["--csv", "out/t.csv", "--txt", "out/folder"], "cannot open out/folder: Is a directory"),
        ]
        for case, args, fragment in cases:
            with self.subTest(case):
                result = self.run_dbfmt("convert", "in.csv", *args)
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertIn("dbfmt: " + fragment, result.stderr.decode())
                self.assertEqual(sorted(os.listdir(self.path("out"))), ["folder"])

    def test_short_dbase_file(self):
        # A file size limit stands in for a full disk: writes past 1024
        # bytes fail, the library cannot tell, the size check must.
        self.write("in.csv", "NAME:C,QTY:N\n" + "".join("item%d,%d\n" % (i, i) for i in range(200)))

        def limit_file_size():
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (1024, 1024))

        result = self.run_dbfmt("convert", "in.csv", *OUTPUTS, preexec_fn=limit_file_size)
        self.check_failure(result, 3, [
            "dbfmt: cannot write out/t.dbf: the file holds 1024 bytes of the 2498 its header promises (is the disk full?)"])

    def test_failure_keeps_existing_outputs(self):
        self.write("out/t.dbf", "earlier dBASE file")
        self.write("in.csv", "A:C,Q:N\nx,oops\n")
        result = self.run_dbfmt("convert", "in.csv", *OUTPUTS)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(read(self.path("out/t.dbf")), b"earlier dBASE file")
        self.assertEqual(os.listdir(self.path("out")), ["t.dbf"])


class Feedback(Workspace):
    """--help, --version and the progress bar."""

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

    def run_slow_input(self, stderr_to_terminal):
        """Feeds standard input for about a second; returns what reached standard error."""
        # master is the end this test reads, slave the command's standard error.
        master, slave = pty.openpty() if stderr_to_terminal else os.pipe()
        process = subprocess.Popen(command("convert", "-", "--csv", "out/t.csv"), cwd=self.folder,
                                   stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=slave)
        os.close(slave)
        received = []

        def drain():
            while True:
                try:
                    data = os.read(master, 4096)
                except OSError:  # a terminal reports the end as an error
                    break
                if not data:
                    break
                received.append(data)

        reader = threading.Thread(target=drain)
        reader.start()
        process.stdin.write(b"NAME:C,QTY:N\n")
        for _ in range(50):
            process.stdin.write(b"bolt,1\n" * 2000)
            process.stdin.flush()
            time.sleep(0.02)
        process.stdin.close()
        self.assertEqual(process.wait(timeout=60), 0)
        reader.join(timeout=10)
        os.close(master)
        return b"".join(received)

    def test_progress_bar_only_on_a_terminal(self):
        shown = self.run_slow_input(stderr_to_terminal=True)
        self.assertIn(b"\rreading ", shown)
        self.assertTrue(shown.endswith(b"\r\x1b[K"), shown[-40:])
        self.assertEqual(self.run_slow_input(stderr_to_terminal=False), b"")


if __name__ == "__main__":
    arguments = sys.argv[1:]
    if arguments[:1] == ["--runner"]:
        RUNNER = [arguments[1]]
        arguments = arguments[2:]
    DBFMT = os.path.abspath(arguments[0])
    WINDOWS = DBFMT.lower().endswith(".exe")
    unittest.main(argv=[sys.argv[0], "-v", *arguments[1:]])
