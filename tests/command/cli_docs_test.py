#!/usr/bin/python3
"""The manual page and the bash completion of the dbfmt command, held against the command.

Usage: cli_docs_test.py PATH_TO_DBFMT MANUAL_PAGE COMPLETION_SCRIPT [unittest arguments]

MANUAL_PAGE is the built dbfmt.1, COMPLETION_SCRIPT command/completion/dbfmt.bash.
The option lists of the page, of `dbfmt --help` (which the command's table
of options writes, as it drives the parser) and of the completion must name
the same options with the same value names, and the code page names
that the completion offers must be those of the page's table and those the
command takes.
"""
import os
import re
import shlex
import subprocess
import sys
import unittest

import cli_test
import intended_skips

MANUAL_PAGE = None
COMPLETION = None


def help_options():
    """The options of `dbfmt --help`: {"--dbf": "OUT", "--infer": "", ...}."""
    text = subprocess.run([*cli_test.DBFMT, "--help"], capture_output=True, check=True).stdout.decode()
    # Every line that opens with an option, in the groups from "Options:" on.
    options_part = text.split("\nOptions:\n", 1)[1]
    options = {}
    for line in options_part.splitlines():
        match = re.match(r"  (--[a-z0-9-]+)(?: (\S+))?  ", line)
        if match:
            options[match.group(1)] = match.group(2) or ""
    return options


def roff_text(line):
    """A line of the page without its font changes and escapes."""
    line = re.sub(r"\\f(\[[A-Z]*\]|[A-Z])", "", line)
    return line.replace("\\-", "-").replace("\\&", "")


def page_section(name):
    with open(MANUAL_PAGE, encoding="utf-8") as f:
        lines = f.read().splitlines()
    start = lines.index(".SH " + name)
    end = next((i for i in range(start + 1, len(lines)) if lines[i].startswith(".SH ")), len(lines))
    return lines[start + 1:end]


def page_options():
    """The options the page's OPTIONS section tags (.TP), as help_options gives them."""
    section = page_section("OPTIONS")
    options = {}
    for i, line in enumerate(section[:-1]):
        if line == ".TP":
            words = roff_text(section[i + 1]).split()
            options[words[0]] = " ".join(words[1:])
    return options


def page_code_pages():
    """The page's code page table: {name --encoding takes: ([its other names], .cpg text)}."""
    section = page_section("CODE PAGES")
    # tbl opens a row's first cell with a line "T{", the others with
    # "T}@T{"; three cells a row, the first row the heading.  A first cell
    # is "cp1252 (windows-1252, 1252)".
    cells = [roff_text(section[i + 1]) for i, line in enumerate(section[:-1]) if line in ("T{", "T}@T{")]
    pages = {}
    for row in range(3, len(cells), 3):
        name, _, others = cells[row].partition(" ")
        pages[name] = (re.findall(r"[^(), ]+", others.partition(")")[0]), cells[row + 2])
    return pages


class ManualPage(unittest.TestCase):
    def test_options_are_those_of_help_both_ways(self):
        page, help_ = page_options(), help_options()
        self.assertTrue(help_, "no option found in dbfmt --help")
        self.assertEqual(sorted(set(help_) - set(page)), [], "options of --help missing from the page")
        self.assertEqual(sorted(set(page) - set(help_)), [], "options of the page missing from --help")
        for option in help_:
            self.assertEqual(page[option], help_[option], "the value name of %s" % option)

    def test_groff_warns_of_nothing(self):
        # Plain, as the check is usually run; with tbl, as man runs it; and
        # as man lays it out for an 80-column terminal (a line of 78 ens),
        # where tbl warns of a table wider than the line.
        for options in ([], ["-t"], ["-t", "-Tutf8", "-rLL=78n"]):
            with self.subTest(options=options):
                result = subprocess.run(["groff", *options, "-man", "-ww", "-z", MANUAL_PAGE],
                                        capture_output=True)
                self.assertEqual((result.returncode, result.stderr.decode()), (0, ""))

    def test_every_named_section_is_there(self):
        with open(MANUAL_PAGE, encoding="utf-8") as f:
            sections = [line[4:] for line in f.read().splitlines() if line.startswith(".SH ")]
        for section in ("NAME", "SYNOPSIS", "OPTIONS", "TYPES AND VALUES", "MISSING VALUES", "NAMES",
                        "CODE PAGES", "WARNINGS", "EXIT STATUS", "EXAMPLES", "FILES", "LIBRARY"):
            self.assertIn(section, sections)
        self.assertEqual(sections[0], "NAME")


class Completion(cli_test.Workspace):
    def complete(self, *words):
        """COMPREPLY for the command line words, the last one being completed."""
        line = " ".join(shlex.quote(w) for w in words)
        script = ('source %s; COMP_WORDS=(%s); COMP_CWORD=%d; _dbfmt %s; printf "%%s\\n" "${COMPREPLY[@]}"'
                  % (shlex.quote(COMPLETION), line, len(words) - 1, shlex.quote(cli_test.DBFMT[-1])))
        result = subprocess.run(["bash", "-c", script], cwd=self.folder, capture_output=True, check=True)
        return [reply for reply in result.stdout.decode().split("\n") if reply]

    def test_cases(self):
        self.write("parts.csv", "NAME\nBolt\n")
        self.write("plain.csv", "NAME\nNut\n")
        code_pages = page_code_pages()
        cases = [
            (["dbfmt", ""], ["convert", "--help", "--version"]),
            (["dbfmt", "co"], ["convert"]),
            (["dbfmt", "convert", "--enc"], ["--encoding"]),
            (["dbfmt", "convert", "pa"], ["parts.csv"]),
            (["dbfmt", "convert", "parts.csv", "--encoding", "cp"], [n for n in code_pages if n.startswith("cp")]),
            (["dbfmt", "convert", "parts.csv", "--encoding", "=", "utf"], ["utf-8"]),
            (["dbfmt", "convert", "parts.csv", "--encoding=iso"], ["--encoding=iso-8859-1", "--encoding=iso-8859-15"]),
            # GB18030 is read, never written.
            (["dbfmt", "convert", "parts.csv", "--input-encoding", "gb"], ["gb18030"]),
            (["dbfmt", "convert", "parts.csv", "--encoding", "gb"], []),
            (["dbfmt", "convert", "parts.csv", "--dbf", "p"], ["parts.csv", "plain.csv"]),
            (["dbfmt", "convert", "parts.csv", "--txt", "ou"], ["out"]),
            (["dbfmt", "convert", "parts.csv", "--csv=pl"], ["--csv=plain.csv"]),
            (["dbfmt", "convert", "parts.csv", "--layout-from", "pa"], ["parts.csv"]),
            (["dbfmt", "convert", "parts.csv", "--schema", ""], []),
            (["dbfmt", "convert", "parts.csv", "--null", "N"], []),
            (["dbfmt", "convert", "parts.csv", "--date", ""], []),
            (["dbfmt", "convert", "parts.csv", "--date=p"], []),
            (["dbfmt", "convert", "parts.csv", "--from", ""], ["csv", "dbase"]),
            (["dbfmt", "convert", "parts.csv", "--from=d"], ["--from=dbase"]),
            (["dbfmt", "convert", "parts.csv", "--text-dates", ""], ["iso", "us"]),
            (["dbfmt", "convert", "parts.csv", "--delimiter", ""], ["tab", "whitespace"]),
            (["dbfmt", "convert", "parts.csv", "--delimiter=w"], ["--delimiter=whitespace"]),
            (["dbfmt", "convert", "parts.csv", "--text-dates=i"], ["--text-dates=iso"]),
            (["dbfmt", "convert", "parts.csv", "--date-format", ""],
             ["DD.MM.YYYY", "DD/MM/YYYY", "MM/DD/YYYY", "YYYY/MM/DD"]),
            (["dbfmt", "convert", "parts.csv", "--date-format=DD/"], ["--date-format=DD/MM/YYYY"]),
            (["dbfmt", "convert", "parts.csv", "--thousands", ""], []),
            (["dbfmt", "other", ""], []),
        ]
        for words, expected in cases:
            with self.subTest(words=words):
                self.assertEqual(sorted(self.complete(*words)), sorted(expected))

    def test_no_file_names_for_a_value_but_an_output(self):
        # After an option that takes a value, file names are offered for
        # OUT and FILE alone; after one that takes none, they are, for the input.
        self.write("parts.csv", "NAME\nBolt\n")
        for option, value_name in help_options().items():
            if option in ("--help", "--version") or option.endswith("-encoding"):
                continue
            with self.subTest(option):
                offered = self.complete("dbfmt", "convert", "--infer", option, "p")
                self.assertEqual(offered, ["parts.csv"] if value_name in ("", "OUT", "FILE") else [])

    def test_options_offered_are_the_pages(self):
        self.assertEqual(sorted(self.complete("dbfmt", "convert", "parts.csv", "--")), sorted(page_options()))

    def test_code_pages_offered_are_the_pages_and_taken_by_the_command(self):
        offered = self.complete("dbfmt", "convert", "parts.csv", "--encoding", "")
        pages = page_code_pages()
        self.assertEqual(sorted(offered), sorted(pages))
        self.write("parts.csv", "NAME:C\nBolt\n")
        for name, (others, cpg_text) in pages.items():
            for spelling in [name, *others]:
                with self.subTest(spelling=spelling):
                    result = self.run_dbfmt("convert", "parts.csv", "--encoding", spelling, "--dbf", "out/p.dbf")
                    self.assertEqual(result.returncode, 0, result.stderr.decode())
                    self.assertEqual(cli_test.read(self.path("out/p.cpg")).decode().rstrip("\n"), cpg_text)

    def test_registered_for_dbfmt(self):
        script = "source %s; complete -p dbfmt" % shlex.quote(COMPLETION)
        result = subprocess.run(["bash", "-c", script], capture_output=True, check=True)
        self.assertEqual(result.stdout.decode().split(), ["complete", "-F", "_dbfmt", "dbfmt"])


if __name__ == "__main__":
    arguments = sys.argv[1:]
    cli_test.DBFMT = [os.path.abspath(arguments[0])]
    MANUAL_PAGE, COMPLETION = (os.path.abspath(path) for path in arguments[1:3])
    intended_skips.run([sys.argv[0], "-v", *arguments[3:]], windows=False)
