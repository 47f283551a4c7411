#!/usr/bin/python3
"""End-to-end tests of the work dbfmt convert does that users would do by hand:
dBASE names made unique, numbers of more than 15 significant digits told,
files without a header line (--no-header) and the hints for a header that
is not one, and column ranges in --select and --exclude.

Usage: cli_layout_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]
"""
import os
import re
import shutil

import cli_test
from cli_test import DATA, Workspace, read, read_dbf

EXAMPLES = os.path.join(cli_test.HERE, "..", "..", "examples", "data")

NAMES_WARNING = "dbfmt: warning: dBASE names keep 10 bytes (a time field's 7, then TM9)"
NAMES_WAY_OUT = "; give --rename OLD=NEW to choose other names\n"

TOKYO = "\u6771\u4eac\u90fd\u306e\u4eba\u53e3"  # 3 bytes a character

# (case, header, arguments, the dBASE names, the names the warning lists, or None for no warning)
NAME_CASES = [
    ("two on one cut", "temperature_min,temperature_max", [], ["temperatur", "temperat_1"],
     "temperature_min -> temperatur, temperature_max -> temperat_1"),
    ("three on one cut", "measurement_a,measurement_b,measurement_c", [],
     ["measuremen", "measurem_1", "measurem_2"], None),
    ("eleven on one cut", ",".join("observation_%02d" % n for n in range(1, 12)), [],
     ["observatio"] + ["observat_%d" % n for n in range(1, 10)] + ["observa_10"], None),
    # A name of the header that a suffix would make is skipped, wherever it stands.
    ("a name already ending in _1", "temperature_min,temperature_max,temperat_1", [],
     ["temperatur", "temperat_2", "temperat_1"],
     "temperature_min -> temperatur, temperature_max -> temperat_2"),
    ("equal but for case", "Code,CODE,code_1", [], ["Code", "CODE_2", "code_1"], "CODE -> CODE_2"),
    # A time field keeps 7 bytes before TM9: its suffix goes within them.
    ("time fields", "arrival_time_a:T,arrival_time_b:T,arrival:C", [],
     ["arrivalTM9", "arriv_1TM9", "arrival"], "arrival_time_a -> arrivalTM9, arrival_time_b -> arriv_1TM9"),
    # Cut at a whole character before the suffix: 8 bytes leave room for two characters.
    ("multi-byte UTF-8", TOKYO + "A," + TOKYO + "B", [],
     ["\u6771\u4eac\u90fd", "\u6771\u4eac_1"], None),
    # --rename wins: its name is kept, and the automatic one steps aside.
    ("rename to a short name", "temperature_min,temperature_max", ["--rename", "temperature_max=tmax"],
     ["temperatur", "tmax"], "temperature_min -> temperatur"),
    ("rename to the cut name", "temperature_min,temperature_max", ["--rename", "temperature_max=TEMPERATUR"],
     ["temperat_1", "TEMPERATUR"], "temperature_min -> temperat_1"),
    ("no clash, no warning", "temp_min,temp_max", [], ["temp_min", "temp_max"], ""),
    # A name the descriptor holds whole keeps it, wherever it stands: the
    # cut one steps aside, so that no name labels another column's data.
    ("a whole name after its cut twin", "temperature,temperatur", [], ["temperat_1", "temperatur"],
     "temperature -> temperat_1"),
    ("a whole name after a time field's", "abcdefgxyz:T,ABCDEFGtm9:C", [], ["abcde_1TM9", "ABCDEFGtm9"],
     "abcdefgxyz -> abcde_1TM9"),
    # A time field named with its own TM9 holds its name whole: nothing to tell.
    ("a time field's whole name", "abcdefgTM9:T,b:C", [], ["abcdefgTM9", "b"], ""),
    # Readers fold ASCII case alone (GDAL's lookup by name, Python's dbf):
    # names apart in the case of other letters are two names.
    ("equal but for case beyond ASCII", "St\u00fcck,ST\u00dcCK", [], ["St\u00fcck", "ST\u00dcCK"], ""),
]


class MadeNames(Workspace):
    """Fields that would share a dBASE name get one each, told in one warning."""

    def test_name_cases(self):
        for case, header, args, dbase_names, listed in NAME_CASES:
            with self.subTest(case):
                cells = header.count(",") + 1
                self.write("in.csv", header + "\n" + ",".join(["08:30:00" if ":T" in header else "1"] * cells)
                           + "\n")
                result = self.run_dbfmt("convert", "in.csv", "--infer", *args, "--dbf", "out/t.dbf",
                                        "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                names = [n.decode() for n, _, _, _ in read_dbf(self.path("out/t.dbf"))[0]]
                self.assertEqual(names, dbase_names)
                # Names beyond ASCII get the note of a UTF-8 dBASE file: not what this test is about.
                stderr = re.sub(r"^dbfmt: note: the dBASE file is UTF-8, .*\n", "", result.stderr.decode())
                if listed == "":
                    self.assertEqual(stderr, "")
                    continue
                self.assertEqual(stderr.count("warning"), 1, stderr)
                self.assertTrue(stderr.startswith(NAMES_WARNING), stderr)
                self.assertTrue(stderr.endswith(NAMES_WAY_OUT), stderr)
                if listed is not None:
                    self.assertIn(": " + listed + ";", stderr)
                # The text files keep the whole names.
                expected_header = header.replace(":T", "").replace(":C", "")
                for rename in args[1::2]:
                    expected_header = expected_header.replace(*rename.split("="))
                self.assertTrue(read(self.path("out/t.csv")).decode().startswith(expected_header + "\r\n"))

    def test_dbfread_reads_the_made_names(self):
        result = self.run_dbfmt("convert", "-", "--infer", "--dbf", "t.dbf",
                                stdin=b"temperature_min,temperature_max\n1,2\n")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode(), NAMES_WARNING + ", and each is made unique with _1, _2, ...: "
                         "temperature_min -> temperatur, temperature_max -> temperat_1" + NAMES_WAY_OUT)
        try:
            import dbfread
        except ImportError:
            self.skipTest("python3-dbfread is not installed")
        table = dbfread.DBF(self.path("t.dbf"))
        self.assertEqual(table.field_names, ["temperatur", "temperat_1"])
        self.assertEqual([dict(row) for row in table], [{"temperatur": 1, "temperat_1": 2}])

    def test_a_model_output_of_295_columns(self):
        # R's write.csv of a model: row names, 98 terms of 3 columns each
        # (estimate_x001, std.error_x001, p.value_x001, ...), NA, p-values
        # of 16 and 17 digits.  The first 64 columns convert with no rename.
        shutil.copy(os.path.join(DATA, "r_model_295.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--rename", "=ROW", "--select", "1-64", "--null", "NA",
                                "--infer", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 0, result.stderr)
        # Two lines, each within 400 characters: the names, the first of
        # them shown, and the digits of the 21 p-value fields summed up.
        warnings = result.stderr.decode().splitlines()
        self.assertEqual(len(warnings), 2, warnings)
        self.assertTrue(warnings[0].startswith(NAMES_WARNING + ", and each is made unique"), warnings[0])
        self.assertIn("estimate_x001 -> estimate_x, std.error_x001 -> std.error_, p.value_x001 -> p.value_x0, ",
                      warnings[0])
        self.assertTrue(warnings[0].endswith(" more (--plan lists every dBASE name); give --rename OLD=NEW to "
                                             "choose other names"), warnings[0])
        self.assertTrue(warnings[1].startswith(
            "dbfmt: warning: 52 values in 21 fields have more than 15 significant digits and are kept at 15 (the "
            "first: field p.value_x001, line 2, 0.7094852214309586 -> 0.709485221430959; field p.value_x002, "
            "line 3, "), warnings[1])
        self.assertTrue(warnings[1].endswith(" more); --plan tells each field's; give --schema NAME:C to keep a "
                                             "field's texts"), warnings[1])
        self.assertTrue(all(len(w) <= 400 for w in warnings), [len(w) for w in warnings])
        # The plan tells every name and each field's digits.
        plan = self.run_dbfmt("convert", "in.csv", "--rename", "=ROW", "--select", "1-64", "--null", "NA",
                              "--plan").stdout.decode().splitlines()
        self.assertIn("estimat_10", plan[1 + 31])
        self.assertEqual(sum("more than 15 significant digits" in line for line in plan), 21)
        names = [n.decode() for n, _, _, _ in read_dbf(self.path("out/t.dbf"))[0]]
        self.assertEqual(len(names), 64)
        self.assertEqual(len({n.upper() for n in names}), 64)
        self.assertEqual(names[:7], ["ROW", "estimate_x", "std.error_", "p.value_x0", "estimate_1", "std.erro_1",
                                     "p.value__1"])
        self.assertTrue(all(len(n.encode()) <= 10 for n in names))

    def test_strict_lists_every_name_at_once(self):
        shutil.copy(os.path.join(DATA, "gdal_s57objectclasses.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--strict", "--dbf", "out/t.dbf")
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stderr.decode(),
                         NAMES_WARNING + ", and each is made unique with _1, _2, ...: ObjectClass -> ObjectClas, "
                         "Attribute_A -> Attribute_, Attribute_B -> Attribut_1, Attribute_C -> Attribut_2"
                         + NAMES_WAY_OUT + "dbfmt: --strict makes warnings errors\ndbfmt: no file was written\n")
        self.assert_out_empty()
        # The plan shows the names the run would give.
        plan = self.run_dbfmt("convert", "in.csv", "--infer", "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        rows = [line.split()[:2] for line in plan.stdout.decode().splitlines()[1:-1]]
        self.assertEqual(rows[3:6], [["Attribute_A", "Attribute_"], ["Attribute_B", "Attribut_1"],
                                     ["Attribute_C", "Attribut_2"]])


DIGITS_WARNING = ("dbfmt: warning: field p (%s): %s more than 15 significant digits and %s kept at 15 (first: line %d, "
                  "%s -> %s); give --schema p:C to keep %s text\n")

# (case, the cells of field p, arguments, the warning's parts or the whole stderr, the comma-separated file's cells)
DIGIT_CASES = [
    ("17 digits", ["1.5", "0.23837975086644292", "0.1234567890123456789"], ["--infer"],
     ("N", "2 values have", "are", 3, "0.23837975086644292", "0.238379750866443", "their"),
     # The decimal count covers every digit after the point that a number keeps.
     ["1.500000000000000", "0.238379750866443", "0.123456789012346"]),
    ("16 digits, one value", ["-2.383797508664429"], ["--schema", "p:F"],
     ("F", "1 value has", "is", 2, "-2.383797508664429", "-2.38379750866443", "its"), ["-2.38379750866443"]),
    ("exponent forms", ["1.2345678901234567e10", "1.2345678901234567E-3"], ["--infer"],
     ("N", "2 values have", "are", 2, "1.2345678901234567e10", "12345678901.2346", "their"),
     ["12345678901.23460000000000000", "0.00123456789012346"]),
    # Trailing zeros are no digits lost; the files show them as written,
    # up to the 15 significant digits the table keeps.
    ("trailing zeros are no digits", ["1.500000000000000000", "2.25000000000000000000e3"], ["--infer"], "",
     ["1.50000000000000", "2250.00000000000000"]),
    ("15 digits", ["0.238379750866443"], ["--infer"], "", ["0.238379750866443"]),
    # Integers of more than 15 digits stay C under --infer, and get the
    # warning of texts a number cannot keep when typed N, as before.
    ("a long integer under --infer", ["4111111111111111"], ["--infer"], "", ["4111111111111111"]),
    ("a long integer typed N", ["4111111111111111"], ["--schema", "p:N"],
     'dbfmt: warning: field p: 1 number cannot keep its text (the first, "4111111111111111" on line 2, is written '
     "as 4.11111111111111e+15: a number keeps 15 significant digits and no leading zeros); give the field type "
     "C, as --schema p:C, to keep the texts\n", ["4.11111111111111e+15"]),
    # A pinned layout rounds on the text's digits and tells that alone.
    ("pinned", ["0.23837975086644292"], ["--schema", "p:N(12,4)"],
     "dbfmt: warning: field p: 1 value with more than the pinned 4 decimals rounded half away from zero (the "
     "first on line 2)\n", ["0.2384"]),
    # More than 15 digits after its rounding: kept at 15, as unpinned.
    ("pinned, 17 digits", ["1234567890123456.5"], ["--schema", "p:N(20,1)"],
     ("N", "1 value has", "is", 2, "1234567890123456.5", "1.23456789012346e+15", "its"), ["1.23456789012346e+15"]),
    ("decimal comma", ["0,23837975086644292"], ["--infer", "--decimal-comma", "--delimiter", ";"],
     ("N", "1 value has", "is", 2, "0,23837975086644292", "0.238379750866443", "its"), ["0.238379750866443"]),
]


class LongDigits(Workspace):
    """A number of more than 15 significant digits is kept at 15, and the run says so."""

    def test_digit_cases(self):
        for case, cells, args, warning, written in DIGIT_CASES:
            with self.subTest(case):
                self.write("in.csv", "p\n" + "\n".join(cells) + "\n")
                result = self.run_dbfmt("convert", "in.csv", *args, "--csv", "out/t.csv", "--dbf", "out/t.dbf")
                self.assertEqual(result.returncode, 0, result.stderr)
                expected = DIGITS_WARNING % warning if isinstance(warning, tuple) else warning
                self.assertEqual(result.stderr.decode(), expected)
                self.assertEqual(read(self.path("out/t.csv")).decode().split("\r\n")[1:-1], written)
                strict = self.run_dbfmt("convert", "in.csv", *args, "--strict", "--csv", "out/s.csv")
                self.assertEqual(strict.returncode, 1 if warning else 0, strict.stderr)

    def test_plan_shows_the_warning_in_its_column(self):
        self.write("in.csv", "id,p\n1,0.23837975086644292\n2,0.5\n")
        plan = self.run_dbfmt("convert", "in.csv", "--infer", "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        heading, _, line = plan.stdout.decode().splitlines()[:3]
        self.assertTrue(line.startswith("p "), line)
        # The column holds what the warning says after "field p (N):".
        self.assertEqual(line[heading.index("warnings"):],
                         "1 value has more than 15 significant digits and is kept at 15 (first: line 2, "
                         "0.23837975086644292 -> 0.238379750866443); give --schema p:C to keep its text")


class NoHeader(Workspace):
    """--no-header: the first line is data; the fields are F1, F2, ..."""

    def test_fields_named_by_number(self):
        self.write("in.csv", "1,2.5,x\n3,,y\n")
        result = self.run_dbfmt("convert", "in.csv", "--no-header", "--csv", "out/t.csv", "--dbf", "out/t.dbf")
        self.assertEqual((result.returncode, result.stderr), (0, b""))
        self.assertEqual(read(self.path("out/t.csv")), b"F1,F2,F3\r\n1,2.5,x\r\n3,,y\r\n")
        fields, records, _ = read_dbf(self.path("out/t.dbf"))
        self.assertEqual([(n, t) for n, t, _, _ in fields], [(b"F1", "N"), (b"F2", "N"), (b"F3", "C")])
        self.assertEqual(len(records), 2)
        # Renamed, typed by --schema after the renames, chosen by range.
        result = self.run_dbfmt("convert", "in.csv", "--no-header", "--rename", "F1=ID", "--schema", "ID:N,F3:C",
                                "--select", "#3,1", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(read(self.path("out/t.csv")), b"F3,ID\r\nx,1\r\ny,3\r\n")

    def test_messages_name_the_first_row(self):
        cases = [
            ("1,2\n3,4,5\n", ["--infer"], 1, "in.csv, line 2, column 3: the row has 3 cells, but the first row, "
             "which gives the fields under --no-header, has 2 fields (a comma inside a value needs quotes around "
             "the value)"),
            ("1,2\n3\n", ["--infer"], 0, "dbfmt: warning: 1 row has fewer cells than the first row's 2 fields, on "
             "line 2; its last fields are missing values (--strict refuses such rows)\n"),
            ("", ["--infer"], 1, "in.csv: the input is empty; with --no-header the first row gives the fields F1, F2, "
             "..."),
            ("title\n", ["--infer", "--skip-lines", "1"], 1, "in.csv: nothing follows the 1 lines that --skip-lines "
             "skips; with --no-header the first row gives the fields F1, F2, ..."),
            ("1;2\n3;4\n", ["--infer", "--delimiter", ","], 0, "dbfmt: warning: in.csv, line 1: the first row is one cell with semicolons "
             "in it; dbfmt reads values separated by commas: give --delimiter ';' for a file separated by semicolons"),
            (",".join(["1"] * 256) + "\n", ["--infer"], 1, "in.csv, line 1: the first row has 256 cells, for fields "
             "F1 to F256; a table holds at most 255: choose at most that many with --select"),
        ]
        for data, args, status, message in cases:
            with self.subTest(data=data):
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--no-header", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, status, result.stderr)
                self.assertIn(message, result.stderr.decode())


# (case, input, arguments, exit status, a part of standard error: the message or the warning)
HEADER_HINTS = [
    ("a count line above the header",
     "506,13\nCRIM,ZN,INDUS\n0.00632,18,2.31\n0.02731,0,7.07\n0.02729,0,7.07\n0.03237,0,2.18\n", ["--infer"], 1,
     "in.csv, line 1: the header has 2 cells, but the lines below it have 3; when line 1 is no header (a title, "
     "a count of rows and columns), give --skip-lines 1, which reads the header from line 2"),
    ("a count line above data",
     "569,30,malignant,benign\n" + "17.99,10.38,122.8,1001,0.1184,0\n" * 4, ["--infer"], 1,
     "in.csv, line 1: the header has 4 cells, but the lines below it have 6; when line 1 is no header (a title, "
     "a count of rows and columns), give --skip-lines 1 --no-header, which reads line 2 on as data"),
    ("a count line with empty cells",
     "506,13,\nCRIM,ZN,INDUS\n0.00632,18,2.31\n0.02731,0,7.07\n", ["--infer"], 1,
     "in.csv, line 1, column 3: the field has no name; the header (line 1) holds numbers, no names: 506, 13; "
     "when line 1 is no header, give --skip-lines 1, which reads the header from line 2 (else name it with "
     "--rename =NAME)"),
    ("a title line and an index line",
     "Table 3: deaths by year,,,\n1,2,3,4\nregion,2019,2020,2021\nNorth,1,2,3\nSouth,4,5,6\n", ["--infer"], 1,
     "in.csv, line 1: the header names one field and leaves the other 3 cells empty; when line 1 is a title "
     "above the header, give --skip-lines 2, which reads the header from line 3"),
    ("two title lines, counted from the file",
     "Table 3,,\n(index),,\nA,B,C\nx,1,2\ny,3,4\n", ["--infer", "--skip-lines", "1"], 1,
     "in.csv, line 2: the header names one field and leaves the other 2 cells empty; when line 2 is a title "
     "above the header, give --skip-lines 2, which reads the header from line 3"),
    # Data without a header: a number twice among the "names" is no clash to rename.
    ("numbers twice where the header is", "0,1,0\n4,5,6\n7,8,9\n", ["--infer"], 1,
     "in.csv, line 1, column 3: field 0 is named twice (columns 1 and 3); the header (line 1) holds numbers, "
     "no names: 0, 1, 0; when line 1 is no header, give --no-header, which reads line 1 on as data (else name "
     "them apart with --rename 0=NEW)"),
    # NaN among the numbers: data too, as exports write it for no number.
    ("numbers and NaN where the header is", "1.0,1.0,NaN\n1.0,2.0,36.4\n1.0,3.0,37.7\n", ["--infer"], 1,
     "in.csv, line 1, column 2: field 1.0 is named twice (columns 1 and 2); the header (line 1) holds numbers, "
     "no names: 1.0, 1.0, NaN; when line 1 is no header, give --no-header"),
    ("numbers where the header is", "1,2,3\n4,5,6\n7,8,9\n", ["--infer"], 0,
     "dbfmt: warning: the header (line 1) holds numbers, no names: 1, 2, 3; when line 1 is data, give "
     "--no-header, which reads line 1 on as data\n"),
    # R's write.csv: an empty cell over the row names, years for names.
    ("R's row names under years", '"",2019,2020\n"a",1,2\n"b",3,4\n', [], 0,
     "dbfmt: warning: field row_names (column 1): the first cell of the header (line 1) is empty, as R and "
     "pandas write it above row names; give --rename =NAME to name the column otherwise\n"),
    ("R's row names renamed", '"",2019,2020\n"a",1,2\n"b",3,4\n', ["--infer", "--rename", "=ROW"], 0, ""),
    # R's write.table: no cell over the row names.
    ("a header one name short", "a,b\n1,x,y\n2,z,w\n3,u,v\n", [], 0,
     "dbfmt: warning: field row_names (column 1): the header (line 1) names 2 of the 3 cells of the lines below "
     "it, as R's write.table writes row names; give --rename =NAME to name the column otherwise\n"),
    ("a header one name short, renamed", "a,b\n1,x,y\n2,z,w\n3,u,v\n", ["--rename", "=ID"], 0, ""),
    # A first line of values in a header's place: words the rows repeat,
    # numbers above numbers, no word above numbers.
    ("addresses without a header", "addresses_no_header.csv", [], 0,
     "dbfmt: warning: the header (line 1) reads as data, not names: Riverside, NJ and 08075 come again below "
     "it; when line 1 is data, give --no-header, which reads line 1 on as data\n"),
    ("words and numbers without a header", "Qn1,Quebec,95,16\nQn1,Quebec,175,30.4\nQn2,Quebec,250,34.8\n", [],
     0, "dbfmt: warning: the header (line 1) reads as data, not names: Qn1 and Quebec come again below it, 95 "
     "and 16 are numbers above numbers; when line 1 is data, give --no-header"),
    ("dates above dates", "2026-01-02,2026-01-09,open\n2026-02-01,2026-02-03,shut\n", [], 0,
     "the header (line 1) reads as data, not names: 2026-01-02 and 2026-01-09 are dates above dates"),
    ("data past --skip-lines", "Export\nx,7,3\ny,9,10\nx,11,12\n", ["--skip-lines", "1"], 0,
     "dbfmt: warning: the header (line 2) reads as data, not names: x comes again below it, 7 and 3 are numbers "
     "above numbers; when line 2 is data, give --skip-lines 1 --no-header, which reads line 2 on as data\n"),
    # Its empty cells are refused, the way out told once.
    ("a Unicode table without a header", "unicode_data_head.txt", ["--delimiter", ";"], 1,
     "dbfmt: unicode_data_head.txt, line 1, column 6: the field has no name; the header (line 1) reads as data, "
     "not names: Lu, 0, L, ... come again below it, 0041 and 0061 are numbers above numbers; when line 1 is no "
     "header, give --no-header, which reads line 1 on as data (else name it with --rename =NAME)\n"
     "dbfmt: unicode_data_head.txt, line 1, column 7: the field has no name; name it with --rename =NAME\n"),
    ("a count line read past", "569,30\n" + "17.99,10.38,0\n" * 3, ["--infer", "--skip-lines", "1", "--no-header"], 0,
     ""),
]


class HeaderHints(Workspace):
    """A first line that is no header is told, with the --skip-lines or --no-header that reads the file."""

    def test_each_hint(self):
        for case, data, args, status, told in HEADER_HINTS:
            with self.subTest(case):
                name = "in.csv"
                if os.path.exists(os.path.join(DATA, data)):
                    name = data
                    shutil.copy(os.path.join(DATA, data), self.path(name))
                else:
                    self.write(name, data)
                result = self.run_dbfmt("convert", name, *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, status, result.stderr)
                stderr = result.stderr.decode()
                if told:
                    self.assertIn(told, stderr)
                else:
                    self.assertEqual(stderr, "")
                if status == 0 and told:
                    strict = self.run_dbfmt("convert", name, *args, "--strict", "--csv", "out/s.csv")
                    self.assertEqual(strict.returncode, 1)
                    self.assertIn("no file was written", strict.stderr.decode())

    def test_each_way_out_converts(self):
        # What the hints name reads the file, every line of it.
        for case, args, records in [("a count line above the header", ["--skip-lines", "1"], 4),
                                    ("a count line above data", ["--skip-lines", "1", "--no-header"], 4),
                                    ("a title line and an index line", ["--skip-lines", "2"], 2),
                                    ("numbers where the header is", ["--no-header"], 3),
                                    ("addresses without a header", ["--no-header"], 6),
                                    ("a Unicode table without a header", ["--delimiter", ";", "--no-header"], 7),
                                    ("a header one name short", [], 3)]:
            with self.subTest(case):
                data = next(d for c, d, _, _, _ in HEADER_HINTS if c == case)
                if os.path.exists(os.path.join(DATA, data)):
                    shutil.copy(os.path.join(DATA, data), self.path("in.csv"))
                else:
                    self.write("in.csv", data)
                strict = [] if case == "a header one name short" else ["--strict"]
                result = self.run_dbfmt("convert", "in.csv", *args, *strict, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                if strict:
                    self.assertEqual(result.stderr, b"")
                lines = read(self.path("out/t.csv")).split(b"\r\n")
                self.assertEqual(len(lines), 1 + records + 1, lines)  # the header, the records, the last line end

    def test_row_names_are_the_first_field(self):
        # R's write.table and write.csv of one table: the row names are
        # the field row_names, or the name --rename gives them.
        with open(os.path.join(DATA, "r_write_table_rows.csv"), encoding="ascii") as f:
            table = f.read()
        csv_form = '"",' + table
        for case, data, args, header in [("write.table", table, [], "row_names,len,supp,dose"),
                                         ("write.csv", csv_form, [], "row_names,len,supp,dose"),
                                         ("renamed", table, ["--rename", "=ROW"], "ROW,len,supp,dose"),
                                         ("chosen by name", table, ["--select", "row_names,dose"], "row_names,dose")]:
            with self.subTest(case):
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", *args, "--csv", "out/t.csv", "--dbf", "out/t.dbf")
                self.assertEqual(result.returncode, 0, result.stderr)
                lines = read(self.path("out/t.csv")).decode().split("\r\n")
                self.assertEqual(lines[0], header)
                self.assertEqual(lines[1].split(",")[0], "1")
                fields, records, _ = read_dbf(self.path("out/t.dbf"))
                self.assertEqual(len(records), 5)
                if not args:
                    self.assertEqual([(n, t) for n, t, _, _ in fields],
                                     [(b"row_names", "N"), (b"len", "N"), (b"supp", "C"), (b"dose", "N")])


# Header lines of real files with their first rows (R's datasets, GDAL's
# and distro-info's tables, a wide table of years): none reads as data.
REAL_HEADERS = [
    ("iris", '"Sepal.Length","Sepal.Width","Petal.Length","Petal.Width","Species"\n5.1,3.5,1.4,0.2,"setosa"\n'
     '4.9,3,1.4,0.2,"setosa"\n4.7,3.2,1.3,0.2,"setosa"\n'),
    ("CO2", '"Plant","Type","Treatment","conc","uptake"\n"Qn1","Quebec","nonchilled",95,16\n'
     '"Qn1","Quebec","nonchilled",175,30.4\n"Qn1","Quebec","nonchilled",250,34.8\n'),
    ("esoph", '"agegp","alcgp","tobgp","ncases","ncontrols"\n"25-34","0-39g/day","0-9g/day",0,40\n'
     '"25-34","0-39g/day","10-19",0,10\n"25-34","0-39g/day","20-29",0,6\n'),
    ("warpbreaks", '"breaks","wool","tension"\n26,"A","L"\n30,"A","L"\n54,"A","L"\n'),
    ("infert", '"education","age","parity","induced","case","spontaneous","stratum","pooled.stratum"\n'
     '"0-5yrs",26,6,1,1,2,1,3\n"0-5yrs",42,1,1,1,0,2,1\n"0-5yrs",39,6,2,1,0,3,4\n'),
    ("airquality", "r_airquality.csv"),
    ("stateplane", '"ID","STATE","ZONE","PROJ_METHOD","DATUM","USGS_CODE","EPSG_PCS_CODE"\n'
     "101,ALABAMA,EAST,1,NAD83,101,26929\n102,ALABAMA,WEST,1,NAD83,102,26930\n201,ARIZONA,EAST,1,NAD83,201,26948\n"),
    ("s57attributes", '"Code","Attribute","Acronym","Attributetype","Class"\n1,Agency responsible for production,'
     "AGENCY,A,F\n2,Beacon shape,BCNSHP,E,F\n3,Building shape,BUISHP,E,F\n"),
    ("gt_datum", 'CODE,NAME,ELLIPSOID,DELTAX,SIGMAX,DELTAY\nADI-M,"ADINDAN, Mean",CD,-166,5,-15\n'
     'ADI-A,"ADINDAN, Ethiopia",CD,-165,3,-11\nADI-B,"ADINDAN, Sudan",CD,-161,3,-14\n'),
    ("distro-info", "distro_debian.csv"),
    ("ubuntu releases", "version,codename,series,created,release,eol\n4.10,Warty Warthog,warty,2004-03-05,"
     "2004-10-20,2006-04-30\n5.04,Hoary Hedgehog,hoary,2004-10-20,2005-04-08,2006-10-31\n"),
    ("years as names", "Country Name,Country Code,1960,1961,1962\nAruba,ABW,54608,55811,56682\n"
     "Angola,AGO,5357195,5441333,5521400\nAlbania,ALB,1608800,1659800,1711319\n"),
    ("one year among names", "station,2019\nBerlin,42\nParis,17\n"),
    ("two years that follow", "station,2019,2020\nBerlin,42,43\nParis,17,18\n"),
    ("years five apart", "Country,1960,1965,1970\nAruba,54608,55811,56682\nAngola,5357195,5441333,5521400\n"),
    ("a header given again", "name,qty\nbolt,1\nname,qty\nnut,2\n"),
    ("the model of 295 columns", "r_model_295.csv"),
]


def wide(cells):
    return ",".join(cells) + "\n"


# Inputs whose messages would quote long values, list many names or
# repeat one warning for each field of the widest table.
WIDEST = 255
LONG_MESSAGES = [
    # (case, input, arguments, the lines told)
    ("a long value that is no number", "q:N\n" + "9" * 600 + "x\n", [], 2),
    ("a long value that is no date", "d:D\n" + "2" * 600 + "\n", [], 2),
    ("a long number of many digits", "q:N\n1." + "3" * 600 + "\n", [], 2),
    ("255 names cut", wide("measurement_of_the_quantity_%03d" % i for i in range(WIDEST)) + wide(["1"] * WIDEST),
     [], 2),
    ("255 columns of numbers and NA",
     wide("f%d" % i for i in range(WIDEST)) + wide(["1"] * WIDEST) + wide(["NA"] * WIDEST), [], 2),
    ("255 columns of long texts", wide("t%d" % i for i in range(WIDEST)) + wide(["x" * 300] * WIDEST), [], 2),
    ("255 columns of codes", wide("c%d:N" % i for i in range(WIDEST)) + wide(["007"] * WIDEST), [], 2),
    ("255 columns of long digits",
     wide("p%d" % i for i in range(WIDEST)) + wide(["0.23837975086644292"] * WIDEST), [], 2),
    ("255 pinned columns rounded", wide("r%d" % i for i in range(WIDEST)) + wide(["1.25"] * WIDEST),
     ["--schema", ",".join("r%d:N(4,1)" % i for i in range(WIDEST))], 2),
    ("255 pinned columns cut", wide("w%d" % i for i in range(WIDEST)) + wide(["abcdef"] * WIDEST),
     ["--schema", ",".join("w%d:C(3)" % i for i in range(WIDEST))], 2),
    ("a header of long numbers", wide(["9" * 200, "8" * 200]) + wide(["1", "2"]) * 3, [], 3),
    ("a header of numbers too long for names", wide(["9" * 300, "8" * 300]) + wide(["1", "2"]) * 3, [], 3),
    ("a header of long values", wide(["w" * 300, "5"]) + wide(["w" * 300, "6"]) * 3, [], 2),
]


class MessageLines(Workspace):
    def test_no_line_passes_400_characters(self):
        # A warning of one kind for each field of the widest table is one line.
        for case, data, args, count in LONG_MESSAGES:
            with self.subTest(case):
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", *args, "--dbf", "out/t.dbf")
                lines = result.stderr.decode().splitlines() + result.stdout.decode().splitlines()
                self.assertEqual(len(lines), count, lines)
                self.assertEqual([(len(line), line[:80]) for line in lines if len(line) > 400], [])


class HeaderReadsAsNames(Workspace):
    def test_real_headers_are_taken_without_a_word(self):
        for case, data in REAL_HEADERS:
            with self.subTest(case):
                if os.path.exists(os.path.join(DATA, data)):
                    shutil.copy(os.path.join(DATA, data), self.path("in.csv"))
                else:
                    self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--plan")
                self.assertNotIn(b"reads as data", result.stderr)
                self.assertNotIn(b"holds numbers", result.stderr)


YEARS = "region,2019,2020,2021\nNorth,1,2,3\nSouth,4,5,6\n"

# (case, input, arguments, exit status, the comma-separated file's header or a part of standard error)
RANGE_CASES = [
    ("a range", YEARS, ["--select", "2-3"], 0, "2019,2020"),
    ("to the last column", YEARS, ["--select", "3-"], 0, "2020,2021"),
    ("names and ranges", YEARS, ["--select", "region,3-4"], 0, "region,2020,2021"),
    ("excluded ranges", YEARS, ["--exclude", "1-2"], 0, "2020,2021"),
    ("# for a column", YEARS, ["--select", "#2"], 0, "2019"),
    ("# for a range", YEARS, ["--select", "#1-2"], 0, "region,2019"),
    # A number that is a field's name means the field; a note, no warning, tells it.
    ("a year that names a field", YEARS, ["--select", "region,2021"], 0, "region,2021"),
    ("a range past the columns", YEARS, ["--select", "5-"], 1,
     "dbfmt: --select names columns 5-, but the header has 4 columns (in.csv)\n"),
    # Two numbers past any header are still a range.
    ("a range of numbers past any header", YEARS, ["--select", "4294967297-4294967298"], 1,
     "dbfmt: --select names columns 4294967297-4294967298, but the header has 4 columns (in.csv)\n"),
    ("one column past a header of one", "region\nx\n", ["--select", "2"], 1,
     "dbfmt: --select names column 2, but the header has 1 column (in.csv)\n"),
    ("a range twice", YEARS, ["--select", "1-3,2"], 1, "--select names column 2 (2019) twice (in 1-3 and 2)"),
    ("a name with a dash the header lacks", YEARS, ["--select", "a-b"], 1,
     "--select names field a-b, which the header does not have (a range of columns is written with their "
     "numbers, such as 3-7, or 65- to the last column); its names, nearest first: 2019, 2020, 2021 and region (in.csv)"),
    ("a name with a dash", "e-mail,name\nx@y,z\n", ["--select", "e-mail"], 0, "e-mail"),
    ("column 0 in a range", YEARS, ["--select", "0-3"], 2, "dbfmt: --select: column numbers count from 1\n"),
    ("a range running down", YEARS, ["--exclude", "5-2"], 2,
     "dbfmt: --exclude: 5-2: a range runs from the lower number to the higher, such as 2-5\n"),
    ("# and no number", YEARS, ["--select", "#x"], 2,
     "--select: #x: # is followed by a column number or a range, such as #3, #3-7 or #65-"),
]


class ColumnRanges(Workspace):
    """--select and --exclude take ranges of column numbers, and #N for a number that is also a name."""

    def test_range_cases(self):
        for case, data, args, status, told in RANGE_CASES:
            with self.subTest(case):
                shutil.rmtree(self.path("out"))
                os.mkdir(self.path("out"))
                self.write("in.csv", data)
                result = self.run_dbfmt("convert", "in.csv", "--infer", *args, "--csv", "out/t.csv")
                self.assertEqual(result.returncode, status, result.stderr)
                if status != 0:
                    self.assertIn(told, result.stderr.decode())
                    self.assert_out_empty()
                    continue
                self.assertEqual(read(self.path("out/t.csv")).decode().split("\r\n")[0], told)

    def test_a_number_read_as_a_name_is_noted_not_warned(self):
        self.write("in.csv", YEARS)
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--strict", "--select", "2021,2", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(result.stderr.decode(), "dbfmt: note: --select: 2021 is read as the field named 2021 "
                         "(column 4); write #2021 for column 2021\n")
        self.assertEqual(read(self.path("out/t.csv")).decode().split("\r\n")[0], "2021,2019")
        # A note also comes before the errors it may explain.
        result = self.run_dbfmt("convert", "in.csv", "--select", "2021", "--schema", "region:C", "--csv",
                                "out/t.csv")
        self.assertEqual(result.returncode, 1)
        self.assertTrue(result.stderr.decode().startswith("dbfmt: note: --select: 2021 is read as the field"))

    def test_first_64_of_77_columns(self):
        shutil.copy(os.path.join(EXAMPLES, "census_77.csv"), self.path("in.csv"))
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--select", "1-64", "--dbf", "out/t.dbf",
                                "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        header = read(self.path("out/t.csv")).decode().split("\r\n")[0].split(",")
        with open(self.path("in.csv"), encoding="utf-8") as f:
            self.assertEqual(header, f.readline().rstrip("\n").split(",")[:64])
        self.assertEqual(len(read_dbf(self.path("out/t.dbf"))[0]), 64)
        # The other 13 by exclusion.
        result = self.run_dbfmt("convert", "in.csv", "--infer", "--exclude", "3-66", "--csv", "out/t.csv")
        self.assertEqual(result.returncode, 0, result.stderr)
        self.assertEqual(len(read(self.path("out/t.csv")).decode().split("\r\n")[0].split(",")), 13)

    def test_the_widest_table_through_plan_schema_and_template(self):
        # 255 columns of four types: the plan's --schema line and the
        # dBASE file as a template each give the inferred layout again.
        def cell(i):
            return ["c%d" % i, "%d.5" % i, "2026-01-%02d" % (i % 28 + 1), "T"][i % 4]

        self.write("in.csv", ",".join("f%03d" % i for i in range(255)) + "\n" +
                   ",".join(cell(i) for i in range(255)) + "\n")
        plan = self.run_dbfmt("convert", "in.csv", "--infer", "--plan")
        self.assertEqual(plan.returncode, 0, plan.stderr)
        lines = plan.stdout.decode().splitlines()
        self.assertEqual([line.split()[0] for line in lines[1:256]], ["f%03d" % i for i in range(255)])
        self.assertTrue(lines[-1].startswith("--schema '"), lines[-1][:80])
        schema = lines[-1][len("--schema '"):-1]
        self.assertEqual(schema.count(":"), 255)
        for args in (["--infer", "--dbf", "out/inferred.dbf", "--csv", "out/inferred.csv"],
                     ["--schema", schema, "--dbf", "out/pinned.dbf"],
                     ["--layout-from", "out/inferred.dbf", "--dbf", "out/template.dbf"]):
            result = self.run_dbfmt("convert", "in.csv", *args)
            self.assertEqual(result.returncode, 0, result.stderr)
        inferred = read_dbf(self.path("out/inferred.dbf"))
        self.assertEqual(len(inferred[0]), 255)
        self.assertEqual(inferred[0][254], (b"f254", "D", 8, 0))
        self.assertEqual(read_dbf(self.path("out/pinned.dbf")), inferred)
        self.assertEqual(read_dbf(self.path("out/template.dbf")), inferred)
        # The last values, dates as the text files write them.
        self.assertEqual(read(self.path("out/inferred.csv")).decode().split("\r\n")[1].split(",")[250:],
                         ["01/27/2026", "T", "c252", "253.5", "01/03/2026"])


if __name__ == "__main__":
    cli_test.main()
