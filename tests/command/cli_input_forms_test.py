#!/usr/bin/python3
"""End-to-end tests of CSV files as other programs write them, read with the
options they need or without: the delimiter judged from the first lines,
runs of blanks (--delimiter whitespace), comments (--comment), UTF-16 with
a byte-order mark, and the one line that names every option a refused file
needs.

Usage: cli_input_forms_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]
"""
import os
import shlex
import shutil

import cli_test
from cli_test import DATA, Workspace, read

NOTE_SEMICOLONS = ("dbfmt: note: in.csv is read as values separated by semicolons, which split its first lines "
                   "evenly where commas do not; give --delimiter ';' to say so, or --delimiter , to read commas")
NOTE_BLANKS = "is read as values separated by runs of spaces and tabs"

# (case, input: bytes or a fixture of tests/command/data, arguments, the comma-separated output's lines,
# a part of standard error or None for none at all)
CONVERTED = [
    ("semicolons", b"a;b;c\n1;2;3\n4;5;6\n", [], ["a,b,c", "1,2,3", "4,5,6"], NOTE_SEMICOLONS),
    ("tabs with an empty cell", b"id\tname\tscore\n1\tAna\t9.5\n2\tBo\t\n", [], ["id,name,score", "1,Ana,9.5",
                                                                             "2,Bo,"], "separated by tabs"),
    ("bars", b"a|b\nx|1\ny|2\n", [], ["a,b", "x,1", "y,2"], "separated by bars (|)"),
    ("commas as they are", b"a,b\n1,2\n", [], ["a,b", "1,2"], None),
    ("commas under a title with semicolons", b"Report; March\na,b\n1,2\n3,4\n", ["--skip-lines", "1"],
     ["a,b", "1,2", "3,4"], None),
    ("aligned columns", "aligned_columns.txt", [], ["ID,NAME,QTY,PRICE", "1,bolt,120,0.150", "2,washer,35,0.020",
                                                    "12,nut,1200,0.075"], NOTE_BLANKS),
    ("R's write.table, quoted names, NA", "r_write_table.txt", ["--null", "NA"],
     ["Ozone,Solar.R,Wind,Month", "41,190,7.4,5", "36,118,8.0,5", "12,149,12.6,5", ",,14.3,5"], NOTE_BLANKS),
    ("whitespace given, blanks at the ends", b"  a \t b\n 1   2  \n\n", ["--delimiter", "whitespace"],
     ["a,b", "1,2"], None),
    ("numpy's savetxt, its header comment passed over", "numpy_savetxt.txt", ["--comment", "#", "--no-header"],
     ["F1,F2,F3", "1.5,2.00,-3.000", "4.0,5.25,0.006"], NOTE_BLANKS),
    # GDAL's datum list: comment lines among the records and after their values.
    ("GDAL's comments", "gdal_ozi_datum.csv", ["--comment", "#"],
     ["NAME,EPSG_DATUM_CODE,ELLIPSOID_CODE,DELTAX,DELTAY,DELTAZ", "Adindan,4201,5,-162,-12,206",
      "Afgooye,4205,15,-43,-163,45", "Ain el Abd 1970,4204,14,-150,-251,-2",
      "Anna 1 Astro 1965,4708,2,-491,-22,435", "Arc 1950,4209,5,-143,-90,-294",
      "Arc 1960,4210,5,-160,-8,-300"], None),
    ("a comment byte inside quotes is text", b'# made by hand\nA,B\n"#1",x # note\n', ["--comment", "#"],
     ["A,B", "#1,x "], None),
    # Numbers with a decimal comma that --infer keeps as text are told.
    ("decimal commas kept as text", b"a;b;c;d\nx;1,5;1;7\ny;2;2,25;8\n", [],
     ["a,b,c,d", 'x,"1,5",1,7', 'y,2,"2,25",8'], "dbfmt: warning: 2 fields hold numbers with a decimal comma, kept "
     "as text: b (1,5 on line 2), c (2,25 on line 3); give --decimal-comma to read them as numbers"),
    # A header whose first name starts with # is a header where the lines agree.
    ("a name that starts with #", b"#,name\n1,x\n2,y\n", [], ["#,name", "1,x", "2,y"], None),
    ("semicolons below comment lines", b"# one\n# two\na;b\n1;2\n", ["--comment", "#"], ["a,b", "1,2"],
     "separated by semicolons"),
    # readr's whitespace sample: single blanks, words alone, every line of four.
    ("words between single blanks", "words_single_blanks.txt", [],
     ["first,last,state,phone", "John,Smith,WA,418-Y11-4111", "Mary,Hartford,CA,319-Z19-4341",
      "Evan,Nolan,IL,219-532-c301"], NOTE_BLANKS),
    ("words between single blanks, commas given", "words_single_blanks.txt", ["--delimiter", ","],
     ["first last state phone", "John Smith WA 418-Y11-4111", "Mary Hartford CA 319-Z19-4341",
      "Evan Nolan IL 219-532-c301"], None),
    # A services file: comments above tab-aligned lines, whose header's
    # line is judged, not the first comment's.
    ("a services file", "services_tabs.txt", ["--comment", "#", "--no-header"],
     ["F1,F2", "tcpmux,1/tcp/udp", "compressnet,2/tcp/udp", "compressnet,3/tcp/udp", "rje,5/tcp/udp",
      "echo,7/tcp/udp/sctp", "discard,9/tcp/udp/sctp/dccp", "ftp-data,20/tcp/udp/sctp"], NOTE_BLANKS),
    # Fixed-width columns whose values hold blanks (Ohio St): no delimiter
    # reads them, and the one field they become is told.
    ("fixed-width columns", "fixed_width_ratings.txt", [],
     ["UCC PAY LAZ  RT Rank Team            Conf", "  1   1   1   1    1 Ohio St          B10",
      "  2   2   2   2    2 Oregon           P12", "  3   4   3   3    3 Alabama          SEC",
      "  4   3   4   5    4 Florida St       ACC"],
     "dbfmt: warning: fixed_width_ratings.txt, line 1: the header is one cell with runs of spaces in it, read as "
     "one field; for a table of values separated by blanks, give --delimiter whitespace"),
    ("one column below a sentence's double space", b"Notes.  Read on\nfirst  line\nsecond line\n", [],
     ["Notes.  Read on", "first  line", "second line"], None),
]

# (case, input, arguments, exit status, a part of standard error)
REFUSED = [
    ("comment lines above the header", b"# made by a tool\n# on a day\nA,B\n1,2\n3,4\n", [], 1,
     "in.csv, line 1: the header starts with # and has 1 cell, but the lines that do not start with # have 2; when "
     "those that do are comments, give --comment '#', which passes over them (and the rest of a line after an "
     "unquoted #) and reads the header from line 3"),
    # Past more comment lines than the rows the header is judged by.
    ("a long comment block", b"# note\n" * 40 + b"A,B\n1,2\n", [], 1,
     "give --comment '#', which passes over them (and the rest of a line after an unquoted #) and reads the header "
     "from line 41"),
    ("numpy's header comment", "numpy_savetxt.txt", [], 1,
     "numpy_savetxt.txt, line 1: the header starts with # and has 4 cells, but the lines that do not start with # "
     "have 3; when those that do are comments, give --comment '#' --no-header, which passes over them (and the "
     "rest of a line after an unquoted #) and reads line 2 on as data"),
    # Past the comments, the first line is a record: a code of the form of
    # those below it (1/tcp/udp), a number its column counts on from (0).
    ("a services file's comments", "services_tabs.txt", [], 1,
     "services_tabs.txt, line 1: the header starts with # and has 14 cells, but the lines that do not start with # "
     "have 2; when those that do are comments, give --comment '#' --no-header, which passes over them (and the "
     "rest of a line after an unquoted #) and reads line 5 on as data"),
    ("protocol numbers below comments", "protocol_numbers.txt", [], 1,
     "give --comment '#' --no-header, which passes over them (and the rest of a line after an unquoted #) and "
     "reads line 3 on as data"),
    ("a comment after the values", "gdal_ozi_datum.csv", [], 1,
     "gdal_ozi_datum.csv, line 9, column 7: the row has 7 cells, but the header names 6 fields (when the text "
     "from # on is a comment, give --comment '#', which passes it over)"),
    ("a title above an index line above the names", b"Report March,,,\n,1,2,3\nname,a,b,c\nx,1,2,3\ny,4,5,6\n",
     [], 1, "the header names one field and leaves the other 3 cells empty; when line 1 is a title above the "
     "header, give --skip-lines 2, which reads the header from line 3"),
    # A given delimiter is never judged.
    ("semicolons read with the tab given", b"a;b\n1;2\n", ["--delimiter", "tab"], 1,
     "in.csv, line 1: the header is one cell with semicolons in it; dbfmt reads values separated by tabs: give "
     "--delimiter ';' for a file separated by semicolons"),
    ("a comment byte of none", b"a\n1\n", ["--comment", "ab"], 2,
     '--comment: "ab" is not one printable ASCII character other than a quote, such as #'),
    ("a comment byte that is the delimiter", b"a;b\n", ["--comment", ";", "--delimiter", ";"], 2,
     "--comment ; is the delimiter --delimiter gives: give --comment another character, such as #"),
    ("a comment byte that is the comma", b"a\n", ["--comment", ","], 2,
     "--comment , is the delimiter of a comma-separated file: give --comment another character, such as #"),
    ("a comment for a dBASE table", b"", ["--comment", "#", "--from", "dbase"], 2,
     "--comment tells how a CSV file is written"),
]


class JudgedForms(Workspace):
    def input_file(self, source):
        if isinstance(source, bytes):
            self.write("in.csv", source)
            return "in.csv"
        shutil.copy(os.path.join(DATA, source), self.path(source))
        return source

    def test_forms_that_convert(self):
        for case, source, args, lines, message in CONVERTED:
            with self.subTest(case):
                name = self.input_file(source)
                result = self.run_dbfmt("convert", name, "--infer", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read(self.path("out/t.csv")).decode().splitlines(), lines)
                stderr = result.stderr.decode()
                if message is None:
                    self.assertNotIn("dbfmt: note", stderr)
                    self.assertNotIn("warning", stderr)
                else:
                    self.assertIn(message, stderr)

    def test_forms_refused_with_the_option_that_reads_them(self):
        for case, source, args, status, message in REFUSED:
            with self.subTest(case):
                name = self.input_file(source)
                result = self.run_dbfmt("convert", name, "--infer", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr.decode())
                self.assert_out_empty()


class Utf16(Workspace):
    TEXT = "\ufeffName,Stadt\r\nM\u00fcller,K\u00f6ln\r\n\U0001F600,\u20ac\r\n"

    def test_either_byte_order_is_decoded(self):
        for codec in ("utf-16-le", "utf-16-be"):
            with self.subTest(codec):
                self.write("in.csv", self.TEXT.encode(codec))
                result = self.run_dbfmt("convert", "in.csv", "--infer", "--csv", "out/t.csv", "--dbf", "out/t.dbf",
                                        "--encoding", "cp1252", "--substitute", "?")
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(read(self.path("out/t.csv")).decode("cp1252"),
                                 "Name,Stadt\r\nM\u00fcller,K\u00f6ln\r\n?,\u20ac\r\n")

    def test_broken_utf16_is_refused(self):
        cases = [
            ("an odd count of bytes", "\ufeffA\nx\n".encode("utf-16-le") + b"y", [],
             "in.csv, line 3: the input starts with the UTF-16 byte-order mark, but at byte 10 there is the input "
             "ends inside a UTF-16 code unit (an odd count of bytes)"),
            ("a lone surrogate", "\ufeffA\n".encode("utf-16-le") + b"\x00\xd8x\x00\n\x00", [],
             "in.csv, line 2: the input starts with the UTF-16 byte-order mark, but at byte 6 there is a UTF-16 "
             "surrogate without its pair"),
            ("a one-byte code page given", "\ufeffA\nx\n".encode("utf-16-le"), ["--input-encoding", "cp1252"],
             "in.csv starts with the UTF-16 byte-order mark (bytes 0xFF 0xFE): it is UTF-16 text, which dbfmt "
             "decodes itself; leave --input-encoding out"),
        ]
        for case, data, args, message in cases:
            with self.subTest(case):
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--infer", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 1, result.stderr)
                self.assertIn(message, result.stderr.decode())
                self.assert_out_empty()


class AllOptionsAtOnce(Workspace):
    """A refusal names every option the file needs, in one line to copy."""

    ADVICE = ": its first lines read as a table with all of these options: "

    def advice(self, stderr):
        lines = [line for line in stderr.decode().splitlines() if self.ADVICE in line]
        self.assertEqual(len(lines), 1, stderr)
        return lines[0].split(self.ADVICE, 1)[1]

    def test_spreadsheet_exports_convert_on_the_second_run(self):
        # cp1252, semicolons, decimal commas, a title line with a comma in
        # it, a quoted semicolon, CR LF.  Types come from --infer.
        expected = {
            "spreadsheet_de.csv": ("--input-encoding cp1252 --delimiter ';' --skip-lines 1 --decimal-comma",
                                   ["Artikel,Gr\u00f6\u00dfe,Menge,Preis,Lager", "Schraube,M6,120,0.150,S\u00fcd",
                                    "Unterlegscheibe; verzinkt,M8,35,0.020,Nord", "Mutter,M6,1200,0.075,S\u00fcd",
                                    "D\u00fcbel,6 mm,,1.500,Ost"]),
            "umsatz_maerz.csv": ("--input-encoding cp1252 --delimiter ';' --skip-lines 1 --decimal-comma", None),
        }
        folders = {"spreadsheet_de.csv": DATA,
                   "umsatz_maerz.csv": os.path.join(cli_test.HERE, "..", "..", "examples", "data")}
        for name, (options, lines) in expected.items():
            with self.subTest(name):
                shutil.copy(os.path.join(folders[name], name), self.path(name))
                first = self.run_dbfmt("convert", name, "--infer", "--csv", "out/t.csv")
                self.assertEqual(first.returncode, 1)
                self.assertIn("is not UTF-8 text; give --input-encoding", first.stderr.decode())
                advice = self.advice(first.stderr)
                self.assertEqual(advice, options)
                second = self.run_dbfmt("convert", name, "--infer", *shlex.split(advice), "--csv", "out/t.csv")
                self.assertEqual(second.returncode, 0, second.stderr)
                if lines is not None:
                    self.assertEqual(read(self.path("out/t.csv")).decode().splitlines(), lines)

    def test_what_is_named_and_what_is_not(self):
        # (case, input, arguments, the options named, or None for no such line)
        cases = [
            # Decoded fine: the title's refusal and the decimal commas below it.
            ("a title above decimal commas", "Bericht;;\nA;B;C\nx;1,5;2\ny;2,25;3\n".encode(), [],
             "--delimiter ';' --skip-lines 1 --decimal-comma"),
            ("comments above decimal commas", "# export\nA;B\nx;1,5\n".encode(), [],
             "--delimiter ';' --comment '#' --decimal-comma"),
            ("protocol numbers below comments", read(os.path.join(DATA, "protocol_numbers.txt")), [],
             "--delimiter whitespace --comment '#' --no-header"),
            # A given option is not named again.
            ("the code page given", "Bericht;;\nA;B;C\nx;1,5;2\n".encode("cp1252"), ["--input-encoding", "cp1252"],
             "--delimiter ';' --skip-lines 1 --decimal-comma"),
            ("the decimal comma given", "Bericht;;\nA;B;C\nx;1,5;2\n".encode(), ["--decimal-comma"], None),
            # One option alone is named by the refusal itself.
            ("a title alone", b"Report,,\nA,B,C\n1,2,3\n", [], None),
            ("bytes of no UTF-8 alone", "A,B\nx,\u00e9\n".encode("cp1252"), [], None),
            # Points, and commas in text, are no decimal commas.
            # A judged delimiter is read without the option: it counts for none.
            ("commas in words", "Bericht;;\nA;B;C\nx, y;1.5;2\n".encode(), [], None),
        ]
        for case, data, args, options in cases:
            with self.subTest(case):
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--infer", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 1, result.stderr)
                if options is None:
                    self.assertNotIn(self.ADVICE, result.stderr.decode())
                else:
                    self.assertEqual(self.advice(result.stderr), options)


if __name__ == "__main__":
    cli_test.main()
