#!/usr/bin/python3
"""The records streamed to the files: a run converts the rows once for the
figures and once more as it writes every file, a part of the table at a
time.  It
writes the same files, messages and exit status as the whole-table path
(DBFMT_TABLE_PATH=1), and its memory does not grow with the records.

    cli_streaming_test.py [--runner WORDS] DBFMT [GROUP]
"""

import filecmp
import os
import pathlib
import subprocess
import threading

import cli_test
from cli_test import Workspace, read

DATA = pathlib.Path(__file__).resolve().parent / "data"
OUTPUTS = ["--dbf", "out/t.dbf", "--csv", "out/t.csv", "--txt", "out/t.txt"]
PART = 4096  # the records a part holds


def many_rows(rows):
    """Rows whose later parts widen a column, add decimals, store a number
    longer than its pin, leave values out and hold letters beyond ASCII."""
    lines = ["ID,AMOUNT,NAME,P,DAY,NOTE"]
    for i in range(rows):
        amount = "123456.125" if i == 2 * PART + 7 else "1.5"
        name = "a much longer name, with a comma" if i == 3 * PART + 1 else "n%d" % (i % 10)
        if i == rows - 2:
            name = "Müller 東京 " + "é" * 300
        pinned = "1234567890123456" if i == 3 * PART + 9 else "12.5"
        day = "" if i % 1000 == 999 else "2024-%02d-%02d" % (1 + i % 12, 1 + i % 28)
        note = "" if i == PART + 3 else "x"
        lines.append('%d,%s,"%s",%s,%s,%s' % (i, amount, name, pinned, day, note))
    return ("\n".join(lines) + "\n").encode()


def fixtures():
    """The command's CSV and dBASE fixtures, by name under data/."""
    names = sorted(p for p in DATA.iterdir() if p.suffix in (".csv", ".txt") and ".expected" not in p.name
                   and ".plan" not in p.name)
    return names + sorted((DATA / "dbase").glob("*.dbf"))


class Differential(Workspace):
    """The streamed run and the whole-table run give the same bytes."""

    def both_ways(self, *args, stdin=b"", streamed=None):
        """Runs the command both ways; the exit status, messages and files
        of each, the files by name.  streamed: more of the streamed run's
        environment."""
        results = []
        for table_path in ("0", "1"):
            environment = dict(os.environ, DBFMT_TABLE_PATH=table_path, SOURCE_DATE_EPOCH="1700000000")
            if table_path == "0":
                environment.update(streamed or {})
            result = self.run_dbfmt(*args, "--quiet", stdin=stdin, env=environment)
            files = {name: read(self.path("out/" + name)) for name in sorted(os.listdir(self.path("out")))}
            for name in files:
                os.remove(self.path("out/" + name))
            results.append((result.returncode, result.stdout, result.stderr, files))
        return results

    def assert_same(self, *args, stdin=b"", streamed=None):
        streamed, whole = self.both_ways(*args, stdin=stdin, streamed=streamed)
        self.assertEqual(streamed[:3], whole[:3])
        self.assertEqual(sorted(streamed[3]), sorted(whole[3]))
        for name in whole[3]:
            self.assertEqual(streamed[3][name], whole[3][name], name)
        return whole

    def test_fixtures(self):
        for path in fixtures():
            with self.subTest(fixture=path.name):
                self.assert_same("convert", str(path), *OUTPUTS)

    def test_many_parts_with_options(self):
        self.write("many.csv", many_rows(5 * PART + 11))
        cases = [
            [],
            ["--schema", "P:N(17)"],
            ["--schema", "NAME:C(20)", "--text-dates", "iso"],
            ["--infer"],
            ["--all-text"],
            ["--encoding", "cp1252", "--substitute", "?"],
            ["--select", "ID,NAME,DAY"],
        ]
        for options in cases:
            with self.subTest(options=options):
                status = self.assert_same("convert", "many.csv", *OUTPUTS, *options)[0]
                self.assertEqual(status, 0)

    def test_parts_of_a_few_records_on_threads(self):
        # Parts of three records (DBFMT_PART_RECORDS, for tests), converted
        # in turn and on several threads (DBFMT_PART_WORKERS): each part
        # read from its own place (after a byte-order mark, skipped lines,
        # blank lines, quoted line breaks; past deleted records) gives the
        # files of the whole table.
        self.write("many.csv", many_rows(2 * PART + 5))
        inputs = [(path.name, [str(path)]) for path in fixtures()]
        self.write("few.csv", many_rows(40))
        made = self.run_dbfmt("convert", "few.csv", "--dbf", "deleted.dbf", "--quiet")
        self.assertEqual(made.returncode, 0, made.stderr)
        with open(self.path("deleted.dbf"), "r+b") as table:
            head = table.read(12)
            start, size = int.from_bytes(head[8:10], "little"), int.from_bytes(head[10:12], "little")
            for record in (0, 2, 3, 4, 5, 6, 11, 38, 39):
                table.seek(start + record * size)
                table.write(b"*")
        inputs += [("many.csv", ["many.csv"]), ("many.csv --infer", ["many.csv", "--infer"]),
                   ("skipped lines", [str(DATA / "r_write_table_rows.csv"), "--skip-lines", "1"]),
                   ("deleted records", ["deleted.dbf"])]
        for workers in ("1", "4"):
            for name, args in inputs:
                with self.subTest(workers=workers, input=name):
                    self.assert_same("convert", *args, *OUTPUTS,
                                     streamed={"DBFMT_PART_RECORDS": "3", "DBFMT_PART_WORKERS": workers})

    def test_dbase_input_and_standard_input(self):
        self.write("many.csv", many_rows(3 * PART))
        made = self.run_dbfmt("convert", "many.csv", "--dbf", "many.dbf", "--quiet")
        self.assertEqual(made.returncode, 0, made.stderr)
        self.assert_same("convert", "many.dbf", *OUTPUTS)
        self.assert_same("convert", "-", *OUTPUTS, stdin=read(self.path("many.csv")))
        # The file on standard output, whole once every part is written;
        # beside the three files, and a second column-aligned file, all
        # from the one pass.
        self.assert_same("convert", "many.csv", "--csv", "-")
        self.assert_same("convert", "many.csv", *OUTPUTS, "--txt", "out/u.txt", "--txt", "-")

    def test_column_aligned_file_on_a_pipe(self):
        # Written as it is, line by line: its layout by display columns
        # (letters beyond ASCII only in the last part) is settled before
        # its first line, as the whole table settles it.
        if cli_test.is_windows_program():
            self.skipTest("POSIX only")
        self.write("many.csv", many_rows(3 * PART))
        os.mkfifo(self.path("pipe"))
        received = {}
        for table_path in ("0", "1"):
            reader = threading.Thread(target=lambda: received.update({table_path: read(self.path("pipe"))}))
            reader.start()
            result = self.run_dbfmt("convert", "many.csv", "--txt", "pipe", "--quiet",
                                    env=dict(os.environ, DBFMT_TABLE_PATH=table_path))
            reader.join(timeout=60)
            self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn("Müller 東京".encode(), received["1"])
        self.assertEqual(received["0"], received["1"])

    def test_refused_input_and_exact_parts(self):
        # A refused value stops both before any file; a table of exactly
        # two parts ends with an empty one.
        self.write("bad.csv", "N:N\n1\nx\n")
        self.assertEqual(self.assert_same("convert", "bad.csv", *OUTPUTS)[0], 1)
        self.write("two.csv", many_rows(2 * PART))
        self.assertEqual(self.assert_same("convert", "two.csv", *OUTPUTS)[0], 0)


class BoundedMemory(Workspace):
    """An input three times larger than LIMIT converts in a peak resident
    set below it, as a CSV file, from standard input (spooled to a file of
    no name) and as a dBASE table: the input is mapped and its pages given
    back as the rows pass, and the records are held a part at a time.  The
    peak is the child's own (os.wait4), so that a run that held its input
    or its table whole would exceed it, as the whole-table path does.
    Linux builds only (tests/command/CMakeLists.txt)."""

    LIMIT = 100 << 20
    ROWS = 340000  # of 975 bytes: 331 MB, in wide cells, which convert fast
    FILL = "x" * 240

    def run_measured(self, *args, stdin=None, table_path="0"):
        environment = dict(os.environ, DBFMT_TABLE_PATH=table_path)
        if "ASAN_OPTIONS" in os.environ:
            environment["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":quarantine_size_mb=8"
        with open(self.path("stderr"), "wb") as errors, open(stdin or os.devnull, "rb") as source:
            process = subprocess.Popen([*cli_test.DBFMT, *args, "--quiet"], cwd=self.folder, env=environment,
                                       stdin=source, stdout=subprocess.DEVNULL, stderr=errors)
            _, wait_status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(wait_status)
        return process.returncode, read(self.path("stderr")), usage.ru_maxrss << 10

    def write_big_csv(self):
        cells = ",".join([self.FILL] * 4)
        block = "".join("%%d,%s,%d\n" % (cells, i % 1000) for i in range(10000))
        with open(self.path("big.csv"), "w") as f:
            f.write("ID:N,A:C,B:C,C:C,D:C,K:N\n")
            for start in range(0, self.ROWS, 10000):
                f.write(block % tuple(range(start, start + 10000)))
        self.assertGreater(os.path.getsize(self.path("big.csv")), 3 * self.LIMIT)

    def assert_bounded(self, *args, stdin=None):
        status, stderr, peak = self.run_measured(*args, stdin=stdin)
        self.assertEqual(status, 0, stderr)
        self.assertLess(peak, self.LIMIT, "peak resident set of %s" % " ".join(args))

    def assert_last_record(self, dbf_path):
        with open(dbf_path, "rb") as f:
            head = f.read(12)
            self.assertEqual(int.from_bytes(head[4:8], "little"), self.ROWS)
            record_size = int.from_bytes(head[10:12], "little")
            f.seek(-record_size - 1, os.SEEK_END)
            record = f.read(record_size)
        self.assertIn(b" %d%s" % (self.ROWS - 1, self.FILL.encode()), record)

    def test_inputs_larger_than_the_limit(self):
        self.write_big_csv()
        with self.subTest("CSV file"):
            self.assert_bounded("convert", "big.csv", "--dbf", "out/file.dbf")
            self.assert_last_record(self.path("out/file.dbf"))
        with self.subTest("standard input"):
            self.assert_bounded("convert", "-", "--dbf", "out/stdin.dbf", stdin=self.path("big.csv"))
            self.assertTrue(filecmp.cmp(self.path("out/file.dbf"), self.path("out/stdin.dbf"), shallow=False))
            os.remove(self.path("out/stdin.dbf"))
        if "ASAN_OPTIONS" not in os.environ:
            with self.subTest("the measure bites"):
                # The whole table of the same rows holds more than the limit.
                status, stderr, peak = self.run_measured("convert", "big.csv", "--plan", table_path="1")
                self.assertEqual(status, 0, stderr)
                self.assertGreater(peak, self.LIMIT)
        os.remove(self.path("big.csv"))
        with self.subTest("dBASE table"):
            self.assert_bounded("convert", "out/file.dbf", "--csv", "out/back.csv")
            with open(self.path("out/back.csv"), "rb") as f:
                f.seek(-2000, os.SEEK_END)
                last = f.read().split(b"\r\n")[-2]
            cells = b",".join([self.FILL.encode()] * 4)
            self.assertEqual(last, b"%d,%s,%d" % (self.ROWS - 1, cells, (self.ROWS - 1) % 1000))


if __name__ == "__main__":
    cli_test.main()
