#!/usr/bin/python3
"""End-to-end tests of the East Asian code pages and of the column-aligned file's display columns.

Usage: cli_text_pages_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]

Every character of cp932, cp936, cp949 and cp950 is written as Python's
codecs write it and read back from the command's own dBASE files; every
byte sequence of each page, and of GB18030, is read as Python's codecs read
it.  Texts and names are cut on whole characters.  The column-aligned file
lines its columns up on screen.  The helpers are cli_test.py's.
"""
import os
import unicodedata
import unittest

import cli_test
from cli_test import Workspace, read, read_dbf, dbfread_rows, ogrinfo

PAGES = {"cp932": (0x13, b"CP932"), "cp936": (0x4D, b"CP936"), "cp949": (0x4E, b"CP949"),
         "cp950": (0x4F, b"CP950")}
CELL_CHARACTERS = 100  # two bytes each at most: a cell stays within a dBASE field's 254


def cell_character(c):
    """A character a CSV cell keeps as it is: no control, space, comma or quote."""
    return not c.isspace() and unicodedata.category(c) not in ("Cc", "Cs") and c not in ',"'


def encodable(page):
    """Every character beyond ASCII that Python's codec writes in the page."""
    found = []
    for code in range(0x80, 0x10000):
        c = chr(code)
        if not cell_character(c):
            continue
        try:
            c.encode(page)
        except UnicodeEncodeError:
            continue
        found.append(c)
    return found


def decodable(page):
    """Every byte sequence beyond ASCII that Python's codec reads as one character, in byte order."""
    found = []
    candidates = [bytes([b]) for b in range(0x80, 0x100)]
    candidates += [bytes([lead, trail]) for lead in range(0x81, 0xFF) for trail in range(0x40, 0xFF)]
    if page == "gb18030":
        candidates += [bytes([a, b, c, d]) for a in range(0x81, 0x85) for b in range(0x30, 0x3A)
                       for c in range(0x81, 0xFF) for d in range(0x30, 0x3A)]
        # The planes beyond, in order from U+10000: every 257th.
        for offset in range(0, 0x100000, 257):
            a, rest = divmod(offset, 12600)
            b, rest = divmod(rest, 1260)
            c, d = divmod(rest, 10)
            candidates.append(bytes([0x90 + a, 0x30 + b, 0x81 + c, 0x30 + d]))
    for data in candidates:
        try:
            text = data.decode(page)
        except UnicodeDecodeError:
            continue
        if len(text) == 1 and cell_character(text):
            found.append(data)
    return found


def cells_of(items, size=CELL_CHARACTERS):
    return [items[i:i + size] for i in range(0, len(items), size)]


class EastAsianPages(Workspace):
    """The pages written and read character for character as Python's codecs do, through dBASE files."""

    def convert(self, *args, code=0):
        result = self.run_dbfmt("convert", *args)
        self.assertEqual(result.returncode, code, result.stderr)
        return result

    def test_every_character_written_as_python_writes_it_and_read_back(self):
        for page, (driver, cpg) in PAGES.items():
            with self.subTest(page):
                cells = ["".join(cell) for cell in cells_of(encodable(page))]
                self.write("in.csv", "V:C\n" + "".join(cell + "\n" for cell in cells))
                self.convert("in.csv", "--encoding", page, "--dbf", "out/t.dbf", "--csv", "out/t.csv")
                fields, records, byte29 = read_dbf(self.path("out/t.dbf"))
                self.assertEqual((byte29, read(self.path("out/t.cpg"))), (driver, cpg))
                self.assertEqual([r[0] for r in records], [cell.encode(page) for cell in cells])
                self.assertEqual(read(self.path("out/t.csv")),
                                 b"V\r\n" + b"".join(cell.encode(page) + b"\r\n" for cell in cells))
                # The command's own file read back, its page from byte 29 ...
                os.remove(self.path("out/t.cpg"))
                # (the few characters the codec writes as another's bytes, as
                # cp932 writes the cent sign as the full-width one's, read as
                # that one) ...
                read_back = [cell.encode(page).decode(page) for cell in cells]
                back = self.convert("out/t.dbf", "--csv", "-").stdout
                self.assertEqual(back, ("V\r\n" + "".join(cell + "\r\n" for cell in read_back)).encode())
                # ... and by dbfread, which knows the byte.
                self.assertEqual([row["V"] for row in dbfread_rows(self.path("out/t.dbf"))], read_back)

    def test_every_byte_sequence_read_as_python_reads_it(self):
        for page in list(PAGES) + ["gb18030"]:
            with self.subTest(page):
                cells = [b"".join(cell) for cell in cells_of(decodable(page))]
                self.write("in.csv", b"V:C\n" + b"".join(cell + b"\n" for cell in cells))
                shown = self.convert("in.csv", "--input-encoding", page, "--csv", "-").stdout
                self.assertEqual(shown, b"V\r\n" + b"".join(cell.decode(page).encode() + b"\r\n" for cell in cells))

    def test_tables_of_other_writers(self):
        try:
            import dbf
        except ImportError:
            raise unittest.SkipTest("python3-dbf is not installed")
        texts = {"cp932": "東京都ソ表", "cp936": "北京市东城区", "cp949": "서울특별시", "cp950": "臺北市功能"}
        for page, text in texts.items():
            with self.subTest(page):
                table = dbf.Table(self.path("t.dbf"), "NAME C(20)", codepage=page, dbf_type="db3")
                table.open(dbf.READ_WRITE)
                table.append((text,))
                table.close()
                self.assertEqual(read(self.path("t.dbf"))[29], PAGES[page][0])
                self.assertEqual(self.convert("t.dbf", "--csv", "-").stdout, ("NAME\r\n%s\r\n" % text).encode())
                # The byte of the Windows drivers names the page as well.
                data = bytearray(read(self.path("t.dbf")))
                data[29] = {"cp932": 0x7B, "cp936": 0x7A, "cp949": 0x79, "cp950": 0x78}[page]
                self.write("t.dbf", bytes(data))
                self.assertEqual(self.convert("t.dbf", "--csv", "-").stdout, ("NAME\r\n%s\r\n" % text).encode())

    def test_gdal_reads_the_commands_files(self):
        for page, text in (("cp932", "東京都"), ("cp936", "北京"), ("cp949", "서울"), ("cp950", "臺北")):
            with self.subTest(page):
                self.write("in.csv", "NAME:C\n%s\n" % text)
                self.convert("in.csv", "--encoding", page, "--dbf", "out/t.dbf")
                self.assertIn("NAME (String) = " + text, ogrinfo(self.path("out/t.dbf")))
                os.remove(self.path("out/t.cpg"))  # the byte alone
                self.assertIn("NAME (String) = " + text, ogrinfo(self.path("out/t.dbf")))

    def test_refusals_name_the_option_that_helps(self):
        cases = [
            (["in.csv", "--encoding", "cp932", "--dbf", "out/t.dbf"], "NAME:C\nSeoul 서울\n", 1,
             'the character "서" (U+C11C) is not in code page cp932; give --substitute CHAR'),
            (["in.csv", "--encoding", "gb18030", "--dbf", "out/t.dbf"], "NAME:C\nx\n", 2,
             "--encoding: gb18030 is read (--input-encoding), not written; give --encoding cp936"),
            (["in.csv", "--input-encoding", "cp936", "--csv", "out/t.csv"], b"NAME:C\nab\xB6\n", 1,
             "line 2, column 1: byte 0xB6 begins no character of code page cp936; is the input in another code "
             "page? (--input-encoding)"),
            (["in.csv", "--input-encoding", "euc-jp", "--csv", "out/t.csv"], "NAME:C\nx\n", 2,
             "the code pages are cp1252, cp850, cp437, iso-8859-1, utf-8, cp1250, cp1251, cp1253, cp1254, cp1257, "
             "cp852, cp866, cp865, iso-8859-15, cp932, cp936, cp949, cp950 or gb18030"),
        ]
        for args, text, code, message in cases:
            with self.subTest(args=args):
                self.write("in.csv", text)
                result = self.convert(*args, code=code)
                self.assertIn(message, result.stderr.decode())
                self.assertEqual(os.listdir(self.path("out")), [])
        self.write("in.csv", "NAME:C\nSeoul 서울\n")
        result = self.convert("in.csv", "--encoding", "cp950", "--substitute", "?", "--dbf", "out/t.dbf")
        self.assertEqual(read_dbf(self.path("out/t.dbf"))[1], [[b"Seoul ??"]])


class EastAsianCuts(Workspace):
    """Texts and names cut to a width keep whole characters: never the first byte of two."""

    def test_texts_and_names_keep_whole_characters(self):
        # (page, header, value, schema, the name and the value the dBASE file keeps)
        cases = [
            ("cp932", "NAME:C", "東京都", "NAME:C(5)", "NAME", "東京"),
            ("cp932", "NAME:C", "ｱｲｳｴｵｶ", "NAME:C(5)", "NAME", "ｱｲｳｴｵ"),  # one byte each
            ("cp936", "NAME:C", "a北京市", "NAME:C(4)", "NAME", "a北"),
            ("cp949", "NAME:C", "서울특별시", "NAME:C(9)", "NAME", "서울특별"),
            ("cp950", "NAME:C", "功能功能", "NAME:C(3)", "NAME", "功"),
            ("cp932", "a東京都の東:C", "x", None, "a東京都の", "x"),
            ("cp936", "北京市东城区:C", "x", None, "北京市东城", "x"),
            ("cp950", "功能功能:T", "12:00:00", None, "功能功TM9", "12000000"),
        ]
        for page, header, value, schema, name, kept in cases:
            with self.subTest(page=page, value=value, header=header):
                self.write("in.csv", "%s\n%s\n" % (header, value))
                schema_args = ["--schema", schema] if schema else []
                result = self.run_dbfmt("convert", "in.csv", "--encoding", page, *schema_args,
                                        "--dbf", "out/t.dbf")
                self.assertEqual(result.returncode, 0, result.stderr)
                fields, records, _ = read_dbf(self.path("out/t.dbf"))
                self.assertEqual(fields[0][0], name.encode(page))
                self.assertEqual(records[0][0], kept.encode(page))
                if schema:
                    self.assertIn("cut there, at a whole character", result.stderr.decode())

    def test_long_texts_end_at_the_last_whole_character(self):
        for page, text in (("cp932", "x" + "東" * 130), ("cp949", "ab" + "서" * 130), ("cp950", "功" * 140)):
            with self.subTest(page):
                self.write("in.csv", "NOTE:C\n%s\n" % text)
                result = self.run_dbfmt("convert", "in.csv", "--encoding", page, "--dbf", "out/t.dbf",
                                        "--csv", "out/t.csv")
                self.assertEqual(result.returncode, 0, result.stderr)
                encoded = text.encode(page)
                kept = read_dbf(self.path("out/t.dbf"))[1][0][0]
                self.assertEqual(kept.decode(page), text[:len(kept.decode(page))])
                self.assertIn(len(kept), (253, 254))
                self.assertEqual(read(self.path("out/t.csv")), b"NOTE\r\n" + encoded + b"\r\n")
                if len(kept) == 253:
                    self.assertIn("up to the last whole character (1 ends earlier, filled with spaces)",
                                  result.stderr.decode())


def screen_width(text):
    """The columns a terminal shows text in, from Python's unicodedata."""
    width = 0
    for c in text:
        if unicodedata.combining(c) or unicodedata.category(c) in ("Mn", "Me"):
            continue
        width += 2 if unicodedata.east_asian_width(c) in ("W", "F") else 1
    return width


def cell_starts(line):
    """Where the line's cells start on screen: after two spaces or more."""
    starts, column, spaces = [], 0, 0
    for i, c in enumerate(line):
        if c == " ":
            spaces += 1
        else:
            if i == 0 or spaces >= 2:
                starts.append(column)
            spaces = 0
        column += screen_width(c)
    return starts


class DisplayColumns(Workspace):
    """The column-aligned file in UTF-8 lines its columns up on screen; in a code page, by bytes."""

    TABLE = ("NAME:C,CITY:C,QTY:N,DAY:D\n"
             "Café,東京,1.5,2024-01-02\n"
             "Straße,Zürich,10,2024-02-03\n"
             "e\u0301te\u0301,서울,3.25,2023-12-31\n"
             "Bolt,Ｔｏｋｙｏ,7,2024-03-04\n"
             "ｱｲｳ,Ａ,8,2024-03-05\n")

    def lines(self, *args):
        self.write("in.csv", self.TABLE)
        result = self.run_dbfmt("convert", "in.csv", *args, "--txt", "-")
        self.assertEqual(result.returncode, 0, result.stderr)
        return result.stdout

    def test_every_column_starts_at_one_place_on_screen(self):
        for args in ([], ["--text-dates", "iso"], ["--encoding", "utf-8"], ["--schema", "NAME:C(12)"]):
            with self.subTest(args=args):
                lines = self.lines(*args).decode().split("\r\n")[:-1]
                starts = [cell_starts(line) for line in lines]
                self.assertEqual(len(starts[0]), 4)
                for line, line_starts in zip(lines, starts):
                    self.assertEqual(line_starts, starts[0], line)
                    self.assertEqual(screen_width(line), screen_width(lines[0]), line)
                widest = 12 if args[:1] == ["--schema"] else 6
                self.assertEqual(starts[0][1], widest + 2)  # Straße, or the pinned width, and two

    def test_a_code_page_keeps_the_byte_layout(self):
        # A byte a character: in the page, each column starts at one byte.
        lines = self.lines("--encoding", "cp1252", "--substitute", "?").split(b"\r\n")[:-1]
        self.assertEqual(lines[1], "Café    ??      1.50   01/02/2024  ".encode("cp1252"))
        self.assertEqual(len({len(line) for line in lines}), 1)
        # An East Asian page's characters of two bytes take two columns.
        lines = self.lines("--encoding", "cp932", "--substitute", "?").split(b"\r\n")[:-1]
        self.assertEqual(lines[1], "Caf?    東京        1.50   01/02/2024  ".encode("cp932"))
        self.assertEqual(len({len(line) for line in lines}), 1)

    def test_ascii_files_are_the_librarys(self):
        self.write("in.csv", "NAME:C,QTY:N\nBolt,1\nWasher,10\n")
        result = self.run_dbfmt("convert", "in.csv", "--txt", "-")
        self.assertEqual(result.stdout, b"NAME    QTY  \r\nBolt    1    \r\nWasher  10   \r\n")


if __name__ == "__main__":
    cli_test.main()
