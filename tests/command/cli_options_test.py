#!/usr/bin/python3
"""How the command takes its options: mistakes named with what was meant, --quiet, the help's first screen.

Usage: cli_options_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments, e.g. a test class name]
"""
import re

import cli_test
from cli_test import Workspace, read

PARTS = "NAME,QTY,PRICE\nBolt,3,0.25\nNut,5,0.1\n"

# (case, arguments after "convert in.csv", the whole message line).
MISTAKES = [
    ("a swap of two letters", ["--dfb", "out/t.dbf"], "unknown option --dfb; did you mean --dbf?"),
    ("with its value after =", ["--dfb=out/t.dbf"], "unknown option --dfb; did you mean --dbf?"),
    ("a letter wrong in a long name", ["--delimeter", ";"], "unknown option --delimeter; did you mean --delimiter?"),
    ("one dash", ["-dbf", "out/t.dbf"], "unknown option -dbf; did you mean --dbf?"),
    ("a plural", ["--no-headers", "--dbf", "out/t.dbf"], "unknown option --no-headers; did you mean --no-header?"),
    ("the start of one option", ["--enc", "cp1252"], "unknown option --enc; did you mean --encoding?"),
    ("the start of two options", ["--in", "x"], "unknown option --in"),
    ("nothing near", ["--xls", "out/t.xls"], "unknown option --xls"),
    ("an option as a value", ["--null", "--csv", "-"],
     "--null needs a value (TEXT), but --csv after it is an option; to give the text --csv as its value, "
     "write --null=--csv"),
    ("an option with = as a value", ["--dbf", "--csv=out/t.csv"],
     "--dbf needs a value (OUT), but --csv=out/t.csv after it is an option; to give the text "
     "--csv=out/t.csv as its value, write --dbf=--csv=out/t.csv"),
    ("-h as a value", ["--rename", "-h"],
     "--rename needs a value (OLD=NEW), but -h after it is an option; to give the text -h as its value, "
     "write --rename=-h"),
    ("a flag given a value", ["--strict=yes", "--dbf", "out/t.dbf"], "--strict takes no value; give --strict alone"),
    ("a dBASE file as the second name", ["out/t.dbf"],
     "more than one input given: in.csv and out/t.dbf; to write out/t.dbf, give --dbf out/t.dbf"),
    ("a CSV file in capitals", ["OUT.CSV"], "more than one input given: in.csv and OUT.CSV; to write OUT.CSV, "
     "give --csv OUT.CSV"),
    ("a text file with a blank", ["my report.txt"],
     "more than one input given: in.csv and my report.txt; to write my report.txt, give --txt 'my report.txt'"),
    ("no output's ending", ["other.xls", "--dbf", "out/t.dbf"],
     "more than one input given: in.csv and other.xls; dbfmt convert reads one input"),
    ("a one-value option twice", ["--encoding", "cp1252", "--encoding=cp850", "--dbf", "out/t.dbf"],
     "--encoding is given twice; give it once"),
]


class OptionMistakes(Workspace):
    def test_each_names_what_was_meant(self):
        self.write("in.csv", PARTS)
        for case, args, message in MISTAKES:
            with self.subTest(case):
                result = self.run_dbfmt("convert", "in.csv", *args)
                self.assertEqual(result.returncode, 2, result.stderr)
                self.assertEqual(result.stderr.decode(), "dbfmt: %s\nTry 'dbfmt --help'.\n" % message)
                self.assertEqual(result.stdout, b"")
                self.assert_out_empty()

    def test_option_before_the_command(self):
        result = self.run_dbfmt("--dbf", "out/t.dbf", "convert", "in.csv")
        self.assertEqual(result.returncode, 2)
        self.assertIn("dbfmt: unknown command --dbf (the command is convert, and its options follow it: "
                      "dbfmt convert INPUT --dbf ...)", result.stderr.decode())

    def test_texts_that_look_like_options_pass_as_named(self):
        self.write("in.csv", "NAME,QTY\n--csv,3\n-,5\n")
        # --null=--csv takes the text; "-" and "-1" are values, not options.
        result = self.run_dbfmt("convert", "in.csv", "--null=--csv", "--null", "-", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"NAME,QTY\r\n,3\r\n,5\r\n")
        self.write("-x.csv", "Q\n1\n")
        result = self.run_dbfmt("convert", "--csv", "-", "--", "-x.csv")
        self.assertEqual((result.returncode, result.stdout), (0, b"Q\r\n1\r\n"), result.stderr)


class ColumnSuggestions(Workspace):
    """A column the header lacks is told with the header's names, the nearest first."""

    def test_cases(self):
        self.write("in.csv", PARTS)
        lists = "its names, nearest first: "
        cases = [
            (["--select", "NAME,QTI"], "--select names field QTI, which the header does not have; "
             + lists + "QTY, NAME and PRICE (in.csv)"),
            (["--exclude", "price_"], "--exclude names field price_, which the header does not have; "
             + lists + "PRICE, NAME and QTY (in.csv)"),
            (["--rename", "NAMES=N"], "--rename names field NAMES, which the header of in.csv does not have; "
             + lists + "NAME, QTY and PRICE"),
            (["--schema", "PRIZE:N(8,2)"], "--schema names field PRIZE, which the header of in.csv does not "
             "have; " + lists + "PRICE, NAME and QTY"),
            # --schema takes the names after --rename.
            (["--rename", "QTY=COUNT", "--schema", "CUONT:N"], "--schema names field CUONT, which the header "
             "of in.csv does not have; " + lists + "COUNT, NAME and PRICE"),
        ]
        for args, message in cases:
            with self.subTest(args=args):
                result = self.run_dbfmt("convert", "in.csv", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertEqual(result.stderr.decode(), "dbfmt: %s\ndbfmt: no file was written\n" % message)

    def test_a_wide_header_is_cut_short(self):
        names = ["measure_%03d" % i for i in range(300)] + ["x" * 80]
        self.write("in.csv", ",".join(names) + "\n" + ",".join("1" for _ in names) + "\n")
        result = self.run_dbfmt("convert", "in.csv", "--select", "Measure_217_", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 1)
        line = result.stderr.decode().splitlines()[0]
        self.assertLess(len(line), 400, line)
        listed = line.split("nearest first: ", 1)[1]
        self.assertTrue(listed.startswith("measure_217, "), listed)
        shown = listed.split(" and ")[0].split(", ")
        self.assertRegex(listed, r" and %d more \(in\.csv\)$" % (len(names) - len(shown)))


class Quiet(Workspace):
    def test_a_run_that_succeeds_prints_nothing(self):
        # A cut value warns: warnings stay on standard error.
        self.write("in.csv", "NAME,QTY\n%s,3\n" % ("x" * 300))
        loud = self.run_dbfmt("convert", "in.csv", "--dbf", "out/t.dbf")
        self.assertEqual(loud.returncode, 0, loud.stderr)
        self.assertRegex(loud.stdout.decode(), r"^1 record, 2 fields -> out/t.dbf \(\d+\.\d\d s\)\n$")
        result = self.run_dbfmt("convert", "in.csv", "--dbf", "out/t.dbf", "--quiet")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stdout, b"")
        self.assertEqual(result.stderr, loud.stderr)
        self.assertIn(b"warning: field NAME", result.stderr)

    def test_standard_output_carries_the_file_alone(self):
        self.write("in.csv", "NAME\nBolt\n")
        result = self.run_dbfmt("convert", "in.csv", "--quiet", "--csv", "-")
        self.assertEqual((result.returncode, result.stdout, result.stderr), (0, b"NAME\r\nBolt\r\n", b""))

    def test_a_plan_and_a_refusal_are_still_told(self):
        self.write("in.csv", "QTY:N\nx\n")
        result = self.run_dbfmt("convert", "in.csv", "--quiet", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 1)
        self.assertIn(b"dbfmt: no file was written", result.stderr)
        self.write("in.csv", "QTY\n3\n")
        result = self.run_dbfmt("convert", "in.csv", "--quiet", "--plan")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertIn(b"QTY", result.stdout)


class HelpScreen(Workspace):
    def test_fits_80_columns_with_an_example_on_the_first_screen(self):
        for args in (["--help"], ["convert", "--help"], ["convert", "in.csv", "-h"]):
            with self.subTest(args=args):
                result = self.run_dbfmt(*args)
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = result.stdout.decode().splitlines()
                self.assertEqual([line for line in lines if len(line) > 80], [])
                first_screen = lines[:24]
                self.assertIn("Examples:", first_screen)
                self.assertTrue(any(line.startswith("  dbfmt convert ") for line in first_screen))

    def test_every_option_of_the_help_is_taken(self):
        text = self.run_dbfmt("--help").stdout.decode()
        options = re.findall(r"^  (--[a-z0-9-]+)(?: ([A-Z][A-Za-z=-]*))?  ", text, re.MULTILINE)
        self.assertGreater(len(options), 25)
        for option, value in options:
            with self.subTest(option):
                words = [option] + (["x"] if value else [])
                result = self.run_dbfmt("convert", "in.csv", *words)
                self.assertNotIn(b"unknown option", result.stderr)
                self.assertNotIn(b"needs a value", result.stderr)


if __name__ == "__main__":
    cli_test.main()
