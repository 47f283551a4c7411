#!/usr/bin/python3
"""End-to-end tests of the dbfmt command under faults and hostile input.

Usage: cli_faults_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]

Resource limits, descriptors, failed renames (injected with strace), modes
and owners, odd header bytes, short rows and numbers written back: the
classes whose names start with Posix need a POSIX system, the others run
with dbfmt.exe too.
"""
import csv
import io
import os
import random
import re
import signal
import stat
import subprocess
import time
import unittest

import cli_test
from cli_test import Workspace, read, read_dbf, field_types

try:
    import resource
except ImportError:
    resource = None


def posix_only(case):
    return unittest.skipIf(resource is None, "POSIX only")(case)


class FaultsInput(Workspace):
    """Header bytes, short rows, exponent forms, repeated options."""

    def convert_text(self, text, *args, outputs=("--csv", "out/t.csv")):
        self.write("in.csv", text)
        return self.run_dbfmt("convert", "in.csv", *args, *outputs)

    def test_nul_and_utf16_headers_refused(self):
        utf16_hint = ("in.csv is UTF-16 text without a byte-order mark; dbfmt reads UTF-16 that starts with one: "
                      "convert it first, e.g. with iconv -f UTF-16LE -t UTF-8")
        cases = [
            ("NUL inside two names", b"a\0x:C,a\0y:C\n1,2\n",
             "in.csv, line 1, column 1: the field name holds a NUL byte (is the input a text file?)"),
            ("name starting with NUL", b"\0a:C\nx\n", "in.csv, line 1, column 1: the field name holds a NUL byte"),
            ("NUL in a later name", b"A:C,B\0:C\nx,y\n", "in.csv, line 1, column 2: the field name holds a NUL"),
            ("a second byte-order mark", "\ufeff\ufeffA:C\nx\n".encode(),
             "in.csv, line 1, column 1: the field name starts with a byte-order mark (U+FEFF); give it another "
             "name with --rename"),
            ("UTF-16LE without a mark", "A:C,B:N\nx,1\n".encode("utf-16-le"), utf16_hint),
        ]
        for case, text, fragment in cases:
            with self.subTest(case):
                result = self.convert_text(text)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn("dbfmt: " + fragment, result.stderr.decode())
                self.assert_out_empty()

    def assert_prints_no_control_byte(self, printed):
        text = printed.decode("utf-8")  # invalid bytes too are shown as \xHH
        self.assertIsNone(re.search("[\x00-\x09\x0b-\x1f\x7f-\x9f]", text), text)

    def test_control_bytes_of_names_and_values_are_shown_escaped(self):
        # ESC, BEL, DEL, a C1 control (CSI, U+009B) and a tab reach the
        # terminal as \xHH (a dBASE name's bytes of no UTF-8 character too:
        # cli_dbase_test.py).
        cases = [
            ("a name that retitles the terminal", b"A\x1b]0;owned\x07B:N,Q\nx,2\n", [], 1,
             r"in.csv, line 2, column 1 (A\x1B]0;owned\x07B:N): "),
            ("DEL and a C1 control in a name", b"Q\x7f:N,R\xc2\x9b2J\nx,2\n", [], 1, r"(Q\x7F:N)"),
            ("a C1 control in a name", b"R\xc2\x9b2J:N\nx\n", [], 1, r"(R\xC2\x9B2J:N)"),
            ("escapes in a value", b"Q:N\n\"1\x1b[2J\"\n", [], 1, r'found "1\x1B[2J"'),
            ("a tab and a backslash in names", b"a\tb,c\\d:C\n1,x\n", ["--schema", "a\tb:X"], 2,
             r'--schema: unknown type letter'),
        ]
        for case, text, args, status, fragment in cases:
            with self.subTest(case):
                self.write("in.csv", text)
                result = self.run_dbfmt("convert", "in.csv", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(fragment, result.stderr.decode())
                self.assert_prints_no_control_byte(result.stderr)
                self.assert_out_empty()

    def test_plan_shows_names_escaped_and_its_schema_word_carries_their_bytes(self):
        names = ["A\x1b]0;owned\x07B", "tab\there", "back\\slash", "it's\x85", "\u20acuro"]
        header = ",".join('"%s"' % name for name in names).encode()
        self.write("in.csv", header + b"\n1,2,3,4,5\n")
        plan = self.run_dbfmt("convert", "in.csv", "--infer", "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        self.assert_prints_no_control_byte(plan.stdout)
        self.assert_prints_no_control_byte(plan.stderr)
        lines = plan.stdout.decode().splitlines()
        self.assertEqual([line.split("  ")[0] for line in lines[1:6]],
                         [r"A\x1B]0;owned\x07B", r"tab\x09here", r"back\\slash", r"it's\xC2\x85", "\u20acuro"])
        # The --schema word, read by the shell, is the real names' layout;
        # given back, it writes the files of the run that inferred it.
        word = lines[-1][len("--schema "):]
        schema = subprocess.run(["bash", "-c", "printf %s " + word], capture_output=True, check=True).stdout
        self.assertEqual(schema.decode(), ",".join(name + ":N(2)" for name in names))
        for args, out in ((["--infer"], "inferred"), (["--schema", schema.decode()], "pinned")):
            result = self.run_dbfmt("convert", "in.csv", *args, "--date", "2026-01-02",
                                    "--dbf", "out/%s.dbf" % out, "--csv", "out/%s.csv" % out)
            self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/pinned.dbf")), read(self.path("out/inferred.dbf")))
        self.assertEqual(read(self.path("out/pinned.csv")), read(self.path("out/inferred.csv")))
        written = next(csv.reader(io.StringIO(read(self.path("out/pinned.csv")).decode(), newline="")))
        self.assertEqual(written, names)  # the files keep the bytes

    def test_short_rows_warn_once_and_strict_refuses(self):
        text = "a:C,b:N,c:N\nx,1,2\ny,3\nw,4,5\nz\n"
        warning = ("dbfmt: warning: 2 rows have fewer cells than the header's 3 fields, the first on line 3; "
                   "their last fields are missing values (--strict refuses such rows)\n")
        result = self.convert_text(text)
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode(), warning)
        self.assertEqual(read(self.path("out/t.csv")), b"a,b,c\r\nx,1,2\r\ny,3,\r\nw,4,5\r\nz,,\r\n")
        one = self.convert_text("a:C,b:N\nx\n")
        self.assertEqual(one.stderr.decode(), "dbfmt: warning: 1 row has fewer cells than the header's 2 fields, "
                                              "on line 2; its last fields are missing values (--strict refuses such "
                                              "rows)\n")
        os.remove(self.path("out/t.csv"))
        strict = self.convert_text(text, "--strict")
        self.assertEqual(strict.returncode, 1)
        self.assertTrue(strict.stderr.decode().startswith(warning), strict.stderr)
        self.assertIn("dbfmt: --strict makes warnings errors", strict.stderr.decode())
        self.assert_out_empty()

    def test_numbers_with_exponent_signs(self):
        # The comma-separated file writes large and small numbers with an
        # exponent and its sign: read back, they are numbers again.
        first = self.convert_text("A:N,B:N\n1e15,1e-7\n-2.5E+20,3\n1E+05,+4\n")
        self.assertEqual(first.returncode, 0, first.stderr)
        written = read(self.path("out/t.csv"))
        self.assertIn(b"1e+15", written)
        again = self.run_dbfmt("convert", "out/t.csv", "--infer", "--dbf", "out/again.dbf")
        self.assertEqual(again.returncode, 0, again.stderr)
        self.assertEqual(field_types(self.path("out/again.dbf")), "NN")
        values = [[float(v) for v in record] for record in read_dbf(self.path("out/again.dbf"))[1]]
        self.assertEqual(values, [[1e15, 1e-7], [-2.5e20, 3], [1e5, 4]])
        for bad in ("+-1", "1e++5", "1+5", "1e+", "+"):
            with self.subTest(bad):
                os.remove(self.path("out/t.csv"))
                result = self.convert_text("A:N\n%s\n" % bad)
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn('expected a number such as 12, -3.5 or 1.25e3, found "%s"' % bad, result.stderr.decode())
                self.assertEqual(self.convert_text("A\n%s\n" % bad, "--infer").returncode, 0)
                self.assertEqual(read(self.path("out/t.csv")), ("A\r\n%s\r\n" % bad).encode())

    def test_options_of_one_value_given_twice(self):
        self.write("in.csv", "A:C\nx\n")
        for option, first, second in (("--schema", "A:C", "A:N"), ("--encoding", "cp1252", "cp850"),
                                      ("--substitute", "?", "_"), ("--date", "2026-01-02", "2026-01-03"),
                                      ("--delimiter", ";", "tab"), ("--skip-lines", "0", "1"),
                                      ("--input-encoding", "cp1252", "utf-8"), ("--select", "A", "1"),
                                      ("--exclude", "2", "3")):
            for spelled in ([option, first, option, second], [option + "=" + first, option, second]):
                with self.subTest(spelled):
                    result = self.run_dbfmt("convert", "in.csv", *spelled, "--csv", "out/t.csv")
                    self.assertEqual(result.returncode, 2, result.stderr)
                    self.assertIn("dbfmt: %s is given twice; give it once" % option, result.stderr.decode())
                    self.assert_out_empty()


    def test_standard_input_is_refused_as_an_output(self):
        if cli_test.is_windows_program():
            # wine's GetFileInformationByHandle fails on the standard input
            # handle it gives a Windows program (ERROR_INVALID_HANDLE).
            self.skipTest("wine cannot identify an inherited standard input")
        self.write("in.csv", "A:C,Q:N\nx,1\n")
        os.link(self.path("in.csv"), self.path("out/hard.csv"))
        for output in ("in.csv", "./in.csv", "out/hard.csv"):
            with self.subTest(output):
                with open(self.path("in.csv"), "rb") as stdin:
                    result = subprocess.run([*cli_test.DBFMT, "convert", "-", "--csv", output], cwd=self.folder,
                                            stdin=stdin, capture_output=True, timeout=60)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertIn("dbfmt: %s is the input file (standard input); give --csv another file"
                              % output, result.stderr.decode())
                self.assertEqual(read(self.path("in.csv")), b"A:C,Q:N\nx,1\n")

    def test_cpg_path_that_is_a_folder(self):
        self.write("in.csv", "A:C\nx\n")
        os.mkdir(self.path("out/t.cpg"))
        result = self.run_dbfmt("convert", "in.csv", "--encoding", "cp1252", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assertIn("dbfmt: cannot write out/t.cpg: it is a directory; the .cpg file beside out/t.dbf must be a "
                      "regular file", result.stderr.decode())
        self.assertEqual(os.listdir(self.path("out")), ["t.cpg"])


class StaleCodePage(Workspace):
    """The .cpg file beside a dBASE file always tells the code page of its texts."""

    def convert(self, text, *args):
        self.write("in.csv", text)
        result = self.run_dbfmt("convert", "in.csv", *args, "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)

    def test_cpg_follows_each_run(self):
        self.convert("NAME:C\nCaf\u00e9\n", "--encoding", "cp1252")
        self.assertEqual(read(self.path("out/t.cpg")), b"1252")
        # Without --encoding the UTF-8 text gets a .cpg saying so.
        self.convert("NAME:C\nCaf\u00e9\n")
        self.assertEqual(read(self.path("out/t.cpg")), b"UTF-8")
        self.convert("N\u00c4ME:C\nplain\n")  # a name beyond ASCII counts too
        self.assertEqual(read(self.path("out/t.cpg")), b"UTF-8")
        # A failed run changes nothing, the .cpg included.
        self.write("in.csv", "NAME:C,Q:N\nx,bad\n")
        self.assertEqual(self.run_dbfmt("convert", "in.csv", "--dbf", "out/t.dbf").returncode, 1)
        self.assertEqual(read(self.path("out/t.cpg")), b"UTF-8")
        # ASCII alone: the .cpg of the earlier run goes with the old file.
        self.convert("NAME:C\nplain\n")
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["t.dbf"])
        # Bytes that are not UTF-8 are refused (their code page is not
        # known): the files stay as they were.
        self.write("in.csv", b"NAME:C\ncaf\xe9\n")
        result = self.run_dbfmt("convert", "in.csv", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 1, result.stderr)
        self.assertIn("give --input-encoding", result.stderr.decode())
        self.assertEqual(sorted(os.listdir(self.path("out"))), ["t.dbf"])

    def test_the_cpg_name_is_refused_as_another_output_or_input(self):
        self.write("in.csv", "A:C\nx\n")
        result = self.run_dbfmt("convert", "in.csv", "--dbf", "out/t.dbf", "--csv", "out/t.cpg")
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn("dbfmt: out/t.cpg is named for two outputs", result.stderr.decode())
        self.write("out/t.cpg", "A:C\nx\n")
        result = self.run_dbfmt("convert", "out/t.cpg", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 2, result.stderr)
        self.assertIn("dbfmt: out/t.cpg is the input file", result.stderr.decode())

    def test_ogrinfo_reads_utf8_without_encoding(self):
        if not cli_test.tool_available("ogrinfo"):
            self.skipTest("ogrinfo (gdal-bin) is not installed")
        self.convert("NAME:C\nCaf\u00e9\n", "--encoding", "cp1252")
        self.convert("NAME:C\nCaf\u00e9\n")
        shown = subprocess.run(["ogrinfo", "-ro", "-al", "-q", self.path("out/t.dbf")], capture_output=True,
                               timeout=60, env=dict(os.environ, LC_ALL="C.UTF-8"))
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertIn("NAME (String) = Caf\u00e9", shown.stdout.decode())


def quoted_table(rng, rows, columns):
    """Random text cells with commas, quotes, line breaks, blanks and UTF-8, every cell non-empty."""
    pieces = ["a", "Z", " ", ",", '"', '""', "\n", "\r\n", "x y", "\u00e9", "\u6771", "1", "-", ";", "\t"]
    table = []
    for _ in range(rows):
        row = []
        for _ in range(columns):
            cell = "".join(rng.choice(pieces) for _ in range(rng.randint(1, 6)))
            row.append(cell)
        table.append(row)
    return table


class CsvDifferential(Workspace):
    """Quoted files that Python's csv module writes: dbfmt reads the same cells, and its own
    comma-separated file reads back in Python as those cells."""

    def test_generated_quoted_files(self):
        rng = random.Random(20261230)
        for round_number in range(12):
            with self.subTest(round=round_number):
                columns = rng.randint(1, 6)
                table = quoted_table(rng, rng.randint(1, 25), columns)
                header = ["F%d:C" % i for i in range(columns)]
                buffer = io.StringIO(newline="")
                quoting = rng.choice([csv.QUOTE_MINIMAL, csv.QUOTE_ALL, csv.QUOTE_NONNUMERIC])
                csv.writer(buffer, quoting=quoting, lineterminator=rng.choice(["\r\n", "\n"])).writerows(
                    [header] + table)
                self.write("in.csv", buffer.getvalue().encode())
                result = self.run_dbfmt("convert", "in.csv", "--join-lines", "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                joined = [[re.sub(r"\r\n|\r|\n", " ", cell) for cell in row] for row in table]
                with open(self.path("out/t.csv"), newline="", encoding="utf-8") as f:
                    back = list(csv.reader(f))
                self.assertEqual(back[0], ["F%d" % i for i in range(columns)])
                self.assertEqual(back[1:], joined)


@posix_only
class PosixFaultFiles(Workspace):
    """Resource limits, descriptors, modes, owners and long names: POSIX only."""

    def test_replaced_outputs_keep_mode_and_owner(self):
        self.write("in.csv", "A:C\nx\n")
        for name, mode in (("out/t.csv", 0o600), ("out/t.txt", 0o640), ("out/t.dbf", 0o444)):
            self.write(name, "old")
            os.chmod(self.path(name), mode)
        can_chown = os.geteuid() == 0
        if can_chown:
            os.chown(self.path("out/t.csv"), 65534, 65534)
        result = self.run_dbfmt("convert", "in.csv", *cli_test.OUTPUTS, preexec_fn=lambda: os.umask(0o022))
        self.assertEqual(result.returncode, 0, result.stderr)
        for name, mode in (("out/t.csv", 0o600), ("out/t.txt", 0o640), ("out/t.dbf", 0o444)):
            self.assertEqual(stat.S_IMODE(os.stat(self.path(name)).st_mode), mode, name)
        self.assertEqual(read(self.path("out/t.csv")), b"A\r\nx\r\n")
        if can_chown:
            info = os.stat(self.path("out/t.csv"))
            self.assertEqual((info.st_uid, info.st_gid), (65534, 65534))
        # A new file gets the mode of the umask, as before.
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/new.csv", preexec_fn=lambda: os.umask(0o027))
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(stat.S_IMODE(os.stat(self.path("out/new.csv")).st_mode), 0o640)

    def test_outputs_naming_a_descriptor_are_written_in_place(self):
        # Standard output or another descriptor on a regular file: the bytes
        # go where the descriptor points (after the earlier lines of an
        # appended log), and the file is never replaced.
        self.write("in.csv", "A:C\nx\n")
        for path in ("/dev/stdout", "/dev/fd/1", "/proc/self/fd/1", "/dev/fd/5", "/proc/self/fd/5"):
            with self.subTest(path):
                self.write("log.txt", "earlier\n")
                inode = os.stat(self.path("log.txt")).st_ino
                to_standard_output = path == "/dev/stdout" or path.endswith("/1")
                with open(self.path("log.txt"), "ab") as log:
                    fd = log.fileno()
                    moved = path.replace("/5", "/%d" % fd)
                    if to_standard_output:
                        result = subprocess.run([*cli_test.DBFMT, "convert", "in.csv", "--csv", moved],
                                                cwd=self.folder, stdout=log, stderr=subprocess.PIPE, timeout=60)
                    else:
                        result = subprocess.run([*cli_test.DBFMT, "convert", "in.csv", "--csv", moved],
                                                cwd=self.folder, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                                pass_fds=(fd,), timeout=60)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read(self.path("log.txt")), b"earlier\nA\r\nx\r\n")
                self.assertEqual(os.stat(self.path("log.txt")).st_ino, inode)
                if to_standard_output:  # the closing line goes with the messages
                    self.assertRegex(result.stderr.decode(), r"^1 record, 1 field -> %s \(" % re.escape(moved))
                self.assertEqual(sorted(os.listdir(self.folder)), ["in.csv", "log.txt", "out"])
                self.assert_out_empty()

    def test_closed_descriptor_is_a_write_error(self):
        self.write("in.csv", "A:C\nx\n")
        twice = self.run_dbfmt("convert", "in.csv", "--csv", "-", "--txt", "/dev/stdout")
        self.assertEqual(twice.returncode, 2, twice.stderr)
        self.assertIn("standard output (-) is named for two outputs", twice.stderr.decode())
        result = self.run_dbfmt("convert", "in.csv", "--csv", "/dev/fd/9", "--txt", "out/t.txt")
        self.assertEqual(result.returncode, 3, result.stderr)
        self.assert_out_empty()

    def test_long_name_that_fits_gets_a_short_temporary_name(self):
        self.write("in.csv", "A:C\nx\n")
        limit = os.pathconf(self.path("out"), "PC_NAME_MAX")
        name = "n" * (limit - 4) + ".csv"
        result = self.run_dbfmt("convert", "in.csv", "--csv", "out/" + name, "--txt", "out/t.txt")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(sorted(os.listdir(self.path("out"))), sorted([name, "t.txt"]))
        self.assertEqual(read(self.path("out/" + name)), b"A\r\nx\r\n")
        # Replacing it keeps the old one aside under a short name as well.
        self.assertEqual(self.run_dbfmt("convert", "in.csv", "--csv", "out/" + name).returncode, 0)
        too_long = self.run_dbfmt("convert", "in.csv", "--csv", "out/x" + name)
        self.assertEqual(too_long.returncode, 3)
        self.assertIn("File name too long", too_long.stderr.decode())

    def test_unwritable_standard_output_is_exit_3(self):
        # Whatever the command tells on standard output, the closing line,
        # the plan, the help text and the version, must reach it.
        self.write("in.csv", "A:C\nx\n")
        cases = [(["convert", "in.csv", "--csv", "out/t.csv"], "the closing line"),
                 (["convert", "in.csv", "--plan"], "the plan"),
                 (["convert", "in.csv", "--plan", "--dbf", "out/p.dbf"], "the plan"),
                 (["--help"], "the help text"), (["convert", "--help"], "the help text"),
                 (["--version"], "the version")]
        for args, what in cases:
            with self.subTest(args=args), open("/dev/full", "wb") as full:
                result = subprocess.run([*cli_test.DBFMT, *args], cwd=self.folder, stdout=full,
                                        stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertIn("dbfmt: cannot write %s to standard output: No space left on device" % what,
                              result.stderr.decode())
        self.assertEqual(os.listdir(self.path("out")), ["t.csv"])

    def test_messages_name_the_real_cause(self):
        # --plan checks the places as the run does, with its messages and status.
        self.write("in.csv", "A:C\nx\n")
        missing = self.path("no-such-folder")
        for plan in ([], ["--plan"]):
            with self.subTest(plan=plan):
                result = self.run_dbfmt("convert", "in.csv", "--csv", "-", *plan,
                                        env=dict(os.environ, TMPDIR=missing))
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertIn("dbfmt: cannot create a temporary file in %s (TMPDIR): No such file or directory; "
                              "set TMPDIR to an existing folder" % missing, result.stderr.decode())
                self.assertEqual(result.stdout.startswith(b"field "), plan != [])
        os.mkfifo(self.path("out/p.cpg"))
        for plan in ([], ["--plan"]):
            with self.subTest(plan=plan):
                result = self.run_dbfmt("convert", "in.csv", "--encoding", "cp1252", "--dbf", "out/p.dbf", *plan)
                self.assertEqual(result.returncode, 3, result.stderr)
                self.assertIn("dbfmt: cannot write out/p.cpg: it is not a regular file; the .cpg file beside "
                              "out/p.dbf must be a regular file", result.stderr.decode())
                self.assertEqual(os.listdir(self.path("out")), ["p.cpg"])


def strace_works():
    if not cli_test.tool_available("strace"):
        return False
    return subprocess.run(["strace", "-f", "-o", "/dev/null", "true"], capture_output=True).returncode == 0


@posix_only
class PosixFailedRollback(Workspace):
    """Renames that fail from some point on (strace injects EIO): no old file is ever lost."""

    def run_with_failing_renames(self, first_failing):
        inject = "inject=rename,renameat,renameat2:error=EIO:when=%d+" % first_failing
        return subprocess.run(["strace", "-f", "-o", "/dev/null", "-e", "trace=rename,renameat,renameat2",
                               "-e", inject, *cli_test.DBFMT, "convert", "in.csv", "--csv", "out/t.csv", "--txt",
                               "out/t.txt", "--dbf", "out/t.dbf"], cwd=self.folder, capture_output=True, timeout=120,
                              # LeakSanitizer cannot run under a tracer.
                              env=dict(os.environ, ASAN_OPTIONS="detect_leaks=0"))

    def test_put_back_fails(self):
        if not strace_works():
            self.skipTest("strace is missing or cannot trace here")
        self.write("in.csv", "A:C\nx\n")
        old = {"t.csv": b"old csv", "t.txt": b"old txt", "t.dbf": b"old dbf"}
        for name, data in old.items():
            self.write("out/" + name, data)
        # Renames 1 and 2 put the new t.csv and t.txt in place, 3 (t.dbf)
        # fails, and so does every rename that would put an old file back.
        result = self.run_with_failing_renames(3)
        stderr = result.stderr.decode()
        self.assertEqual(result.returncode, 3, stderr)
        self.assertIn("dbfmt: cannot write out/t.dbf: Input/output error\n", stderr)
        self.assertNotIn("no file was written", stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"A\r\nx\r\n")
        self.assertEqual(read(self.path("out/t.dbf")), b"old dbf")
        kept = {}
        for name in ("t.csv", "t.txt"):
            match = re.search(r"dbfmt: out/%s is the new file; its old contents are kept in (\S+)\n" % re.escape(name),
                              stderr)
            self.assertIsNotNone(match, stderr)
            kept[name] = match.group(1)
            self.assertEqual(read(self.path(kept[name])), old[name])
        self.assertIn("dbfmt: out/t.dbf is unchanged\n", stderr)
        self.assertIn("rename each kept file back to undo the run", stderr)
        self.assertEqual(sorted(os.listdir(self.path("out"))),
                         sorted(["t.csv", "t.txt", "t.dbf"] + [os.path.basename(k) for k in kept.values()]))

    def test_put_back_succeeds(self):
        if not strace_works():
            self.skipTest("strace is missing or cannot trace here")
        self.write("in.csv", "A:C\nx\n")
        self.write("out/t.csv", "old csv")
        result = self.run_with_failing_renames(3)
        # Only the first two renames pass: t.dbf fails, t.txt (new) is
        # removed again, t.csv's put-back is the fourth and fails.
        stderr = result.stderr.decode()
        self.assertEqual(result.returncode, 3, stderr)
        self.assertIn("dbfmt: out/t.txt is removed again (it did not exist)", stderr)
        match = re.search(r"dbfmt: out/t.csv is the new file; its old contents are kept in (\S+)\n", stderr)
        self.assertIsNotNone(match, stderr)
        self.assertEqual(read(self.path(match.group(1))), b"old csv")
        self.assertEqual(sorted(os.listdir(self.path("out"))), sorted(["t.csv", os.path.basename(match.group(1))]))


@posix_only
class PosixFaultSignals(Workspace):
    """SIGINT and SIGTERM while the command waits on a pipe or FIFO nobody reads: POSIX only."""

    def wait_blocked(self, process, waits):
        """Returns once the process sleeps in the kernel in one of waits (or after a second without /proc)."""
        deadline = time.time() + 60
        wchan = "/proc/%d/wchan" % process.pid
        while time.time() < deadline:
            self.assertIsNone(process.poll(), "the run ended before it was interrupted")
            try:
                with open(wchan) as f:
                    where = f.read()
            except OSError:
                time.sleep(1)
                return
            if any(w in where for w in waits):
                return
            time.sleep(0.01)
        self.fail("the run never waited on its pipe")

    def assert_stops(self, process, signal_number, status):
        process.send_signal(signal_number)
        try:
            self.assertEqual(process.wait(timeout=10), status)
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()

    def test_fifo_without_reader(self):
        self.write("in.csv", "A:C\nx\n")
        os.mkfifo(self.path("out/fifo"))
        for signal_number, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=signal_number):
                process = subprocess.Popen([*cli_test.DBFMT, "convert", "in.csv", "--csv", "out/fifo", "--txt",
                                            "out/t.txt"], cwd=self.folder, stderr=subprocess.DEVNULL)
                self.wait_blocked(process, ("fifo", "wait_for_partner"))
                self.assert_stops(process, signal_number, status)
                self.assertEqual(sorted(os.listdir(self.path("out"))), ["fifo"])

    def test_standard_output_pipe_not_read(self):
        self.write("in.csv", "NAME:C,QTY:N\n" + "item,1.5\n" * 20000)
        os.mkdir(self.path("tmp"))
        for signal_number, status in ((signal.SIGINT, 130), (signal.SIGTERM, 143)):
            with self.subTest(signal=signal_number):
                process = subprocess.Popen([*cli_test.DBFMT, "convert", "in.csv", "--csv", "-", "--txt",
                                            "out/t.txt"], cwd=self.folder, stdout=subprocess.PIPE,
                                           stderr=subprocess.DEVNULL, env=dict(os.environ, TMPDIR=self.path("tmp")))
                self.wait_blocked(process, ("pipe_write", "pipe_wait"))
                self.assert_stops(process, signal_number, status)
                process.stdout.close()
                self.assert_out_empty()
                self.assertEqual(os.listdir(self.path("tmp")), [])


if __name__ == "__main__":
    cli_test.main()
