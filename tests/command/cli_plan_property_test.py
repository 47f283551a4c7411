#!/usr/bin/python3
"""The plan's --schema as a property: for every generated CSV that converts
(its fields typed by their values, as by default and under --infer, which
write the same files, or under --all-text), the --schema that its --plan
prints, given back, writes the same three files byte for byte (the dBASE
header's date fixed by SOURCE_DATE_EPOCH); and GDAL's ogr2ogr, which
formats a number by its field's decimal count, prints every digit (up to
15) that the input had, trailing zeros included.

The files come from a fixed seed: numbers of every form (exponents, more
than 15 digits, -0, tiny and huge magnitudes, trailing zeros, decimal
mixes), dates, logicals, missing values, texts (some past 254 bytes) and
names with quotes, commas, colons, parentheses, UTF-8 and blanks.
DBFMT_PLAN_PROPERTY_FILES sets how many (2,000 by default).

Usage: cli_plan_property_test.py [--runner PREFIX] PATH_TO_DBFMT [unittest arguments]
"""
import concurrent.futures
import csv
import io
import os
import random
import shlex
import shutil
import subprocess
import tempfile

import cli_test
from cli_test import Workspace, read

SEED = 20270104
FILES = int(os.environ.get("DBFMT_PLAN_PROPERTY_FILES", "2000"))
# Processes at once: the command runs three times for each file.
WORKERS = 4
DATED = dict(os.environ, SOURCE_DATE_EPOCH="1700000000")


def digits(rng, count):
    return "".join(rng.choice("0123456789") for _ in range(count))


def number(rng):
    """A number's text and the class it stands for."""
    sign = rng.choice(["", "", "-"])
    form = rng.randrange(11)
    if form == 0:
        return sign + str(rng.randrange(10 ** rng.randrange(1, 16))), "whole numbers"
    if form == 1:
        return sign + digits(rng, rng.randrange(0, 6)) + "." + digits(rng, rng.randrange(1, 16)), "fractions"
    if form == 2:  # more than 15 significant digits
        whole = rng.randrange(0, 10)
        return (sign + digits(rng, whole) + "." + digits(rng, rng.randrange(16 - min(whole, 15), 22)),
                "more than 15 digits")
    if form == 3:
        mantissa = digits(rng, 1) + ("." + digits(rng, rng.randrange(1, 18)) if rng.random() < 0.7 else "")
        exponent = rng.choice([rng.randrange(-20, 21), rng.randrange(-330, 310)])
        return sign + mantissa + rng.choice("eE") + str(exponent), "exponents"
    if form == 4:
        return rng.choice(["-0", "-0.0", "0", "0.000", "-0e5"]), "zeros"
    if form == 5:  # tiny: point forms near and past 254 characters
        return sign + digits(rng, 1).replace("0", "7") + "e-" + str(rng.randrange(240, 300)), "tiny magnitudes"
    if form == 6:  # huge: point forms near and past 254 characters
        return sign + digits(rng, 1).replace("0", "3") + "e" + str(rng.randrange(240, 308)), "huge magnitudes"
    if form == 7:  # as written, such as money: 10.00, 20.50, 3.250
        return (sign + str(rng.randrange(1, 1000)) + "." + digits(rng, rng.randrange(0, 3)) + "0" * rng.randrange(1, 4),
                "trailing zeros")
    if form == 8:
        return sign + "0.5", "fractions"
    if form == 9:
        whole = digits(rng, rng.randrange(1, 12)).lstrip("0") or "1"
        return sign + whole + "." + digits(rng, rng.randrange(1, 5)), "fractions"
    return sign + str(rng.randrange(100000)), "whole numbers"


def value(rng, kind):
    """One cell of a column of the kind, and the classes it stands for."""
    if rng.random() < 0.12:
        return rng.choice(["", "", "NA"]), {"missing values"}
    if kind == "number":
        text, cls = number(rng)
        return text, {cls}
    if kind == "date":
        y, m, d = rng.randrange(1900, 2100), rng.randrange(1, 13), rng.randrange(1, 29)
        return rng.choice(["%04d-%02d-%02d", "%04d%02d%02d"]) % (y, m, d), {"dates"}
    if kind == "logical":
        return rng.choice(["T", "F", "yes", "no", "true", "false", "Y", "N"]), {"logicals"}
    # Texts: a mix of words, a number among them, UTF-8, now and then past 254 bytes.
    if rng.random() < 0.08:
        return "\u00e4" * rng.randrange(128, 200), {"a text past 254 bytes"}
    words = ["bolt", "Stra\u00dfe", "a, b", 'say "hi"', " padded ", "x:y", "(1)", "12", "2026-01-02"]
    return " ".join(rng.choice(words) for _ in range(rng.randrange(1, 4))), {"texts"}


def name(rng, index):
    """A column's name: plain, or holding what --schema must quote or keep."""
    plain = "f%d" % index
    if rng.random() < 0.7:
        return plain, set()
    special = rng.choice(['"q"%d', "a,b%d", "ratio:%d", "Price (EUR) %d", "Stra\u00dfe %d", "two words %d",
                          " lead %d", "tail %d ", "F%d", "Note%d:x"])
    return special % index, {"names"}


def generate(rng):
    """A CSV file's text and the classes it holds."""
    classes = set()
    columns = rng.randrange(1, 9)
    kinds = [rng.choice(["number"] * 5 + ["date", "logical", "text"]) for _ in range(columns)]
    names = []
    for i in range(columns):
        text, cls = name(rng, i)
        names.append(text)
        classes |= cls
    rows = []
    for _ in range(rng.randrange(1, 7)):
        row = []
        for kind in kinds:
            text, cls = value(rng, kind)
            row.append(text)
            classes |= cls
        rows.append(row)
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    writer.writerow(names)
    writer.writerows(rows)
    return out.getvalue(), classes


def outputs(prefix):
    return ["--dbf", prefix + ".dbf", "--csv", prefix + ".csv", "--txt", prefix + ".txt"]


def run(folder, *args):
    return cli_test.run_command([*cli_test.DBFMT, *args], cwd=folder, env=DATED, timeout=60)


def differing_file(folder, first, second):
    """The first kind of file that differs between the outputs of two prefixes, or None."""
    for kind in ("dbf", "csv", "txt", "cpg"):
        a, b = os.path.join(folder, first + "." + kind), os.path.join(folder, second + "." + kind)
        if os.path.exists(a) != os.path.exists(b) or (os.path.exists(a) and read(a) != read(b)):
            return kind
    return None


def schema_round_trip(folder, typing, prefix):
    """Converts under the typing options, then under the --schema of their
    --plan: None where the first run is refused, else the difference found
    ("" for none)."""
    first = run(folder, "convert", "in.csv", *typing, *outputs(prefix))
    if first.returncode != 0:
        return None
    plan = run(folder, "convert", "in.csv", *typing, "--plan")
    if plan.returncode != 0:
        return "--plan %s failed: %s" % (" ".join(typing), plan.stderr.decode(errors="replace"))
    schema = shlex.split(plan.stdout.decode().splitlines()[-1])[1]
    again = run(folder, "convert", "in.csv", "--schema", schema, *outputs(prefix + "_again"))
    if again.returncode != 0:
        return "--schema %s refused: %s" % (schema, again.stderr.decode(errors="replace"))
    kind = differing_file(folder, prefix, prefix + "_again")
    return "" if kind is None else "the .%s files differ under --schema %s" % (kind, schema)


def round_trip(folder, all_text):
    """None where the file is refused, else the difference found ("" for
    none): the default typing is --infer's, to the byte, and the --schema
    of each plan (of --all-text too, where asked) gives back its files."""
    found = schema_round_trip(folder, [], "a")
    if not found:
        infer = run(folder, "convert", "in.csv", "--infer", *outputs("i"))
        if found is None and infer.returncode != 0:
            return None
        kind = differing_file(folder, "a", "i")
        if infer.returncode != 0 or kind is not None:
            return "the default typing and --infer differ (%s): %s" % (kind, infer.stderr.decode(errors="replace"))
    if not found and all_text:
        found = schema_round_trip(folder, ["--all-text"], "t") or ""
    return found


def check_file(data, all_text):
    folder = tempfile.mkdtemp(prefix="dbfmt-plan-")
    try:
        with open(os.path.join(folder, "in.csv"), "w", encoding="utf-8", newline="") as f:
            f.write(data)
        return round_trip(folder, all_text)
    finally:
        shutil.rmtree(folder)


def written_within_fifteen(text):
    """A point form whose digits from the first that is not 0 to its end, trailing zeros too, are 15 at most."""
    if "e" in text.lower() or "." not in text:
        return False
    digits = text.lstrip("+-").replace(".", "").lstrip("0")
    return len(digits) <= 15


def at_fifteen(text):
    """The number of text at 15 significant digits."""
    return "%.15g" % float(text)


class Property(Workspace):
    def test_plan_schema_gives_back_the_same_files(self):
        rng = random.Random(SEED)
        files = [generate(rng) for _ in range(FILES)]
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            # --all-text on every fourth file: its fields are texts alone.
            results = list(pool.map(check_file, (data for data, _ in files), (i % 4 == 0 for i in range(FILES))))
        converted = [(data, classes, found) for (data, classes), found in zip(files, results) if found is not None]
        # Most files convert; a refusal is the typing's (an integer of more
        # than 15 digits stays C, a huge number no field holds, and so on).
        self.assertGreater(len(converted), FILES // 2)
        failures = ["%s\n%s(classes: %s)" % (found, data, ", ".join(sorted(classes)))
                    for data, classes, found in converted if found]
        self.assertEqual(failures[:5], [], "%d of %d converted files differ" % (len(failures), len(converted)))

    def test_ogr2ogr_prints_every_digit(self):
        # GDAL formats a number by its field's decimal count: each number
        # of a dBASE file --infer wrote reads back with every digit it had,
        # up to 15 (beyond them GDAL shows its double's binary digits, at
        # the decimals of the field's other numbers).  GDAL writes no more
        # than 79 characters of a number, so the magnitudes stay within
        # 1e-30 and 1e30, whose point forms at the field's decimals fit.
        if shutil.which("ogr2ogr") is None:
            self.skipTest("ogr2ogr is not installed")
        rng = random.Random(SEED + 1)
        cells, zeros = [], []
        while len(cells) < 400:
            text, kind = number(rng)
            magnitude = abs(float(text))
            if magnitude == 0 or 1e-30 < magnitude < 1e30:
                cells.append(text)
                if kind == "trailing zeros":
                    zeros.append(text)
        # Columns of every form, then columns of numbers with trailing zeros
        # alone, whose decimals no other number of the column sets.
        columns = [cells[start:start + 40] for start in range(0, len(cells), 40)]
        columns += [zeros[start:start + 5] for start in range(0, len(zeros), 5)]
        for column in columns:
            self.write("in.csv", "n\n" + "\n".join(column) + "\n")
            result = self.run_dbfmt("convert", "in.csv", "--infer", "--dbf", "out/t.dbf")
            self.assertEqual(result.returncode, 0, result.stderr)
            shown = subprocess.run(["ogr2ogr", "-f", "CSV", "/vsistdout/", self.path("out/t.dbf")],
                                   capture_output=True)
            self.assertEqual(shown.returncode, 0, shown.stderr)
            # A field too wide for a double GDAL reads as a string, and quotes.
            lines = [row[0].strip() for row in csv.reader(io.StringIO(shown.stdout.decode()))][1:]
            self.assertEqual(len(lines), len(column))
            for cell, line in zip(column, lines):
                with self.subTest(cell=cell):
                    self.assertEqual(at_fifteen(line), at_fifteen(cell), line)
                    # The decimals as written, trailing zeros too, where
                    # they are within the 15 digits.
                    if written_within_fifteen(cell):
                        self.assertGreaterEqual(len(line.partition(".")[2]), len(cell.partition(".")[2]), line)


if __name__ == "__main__":
    cli_test.main()
