#!/usr/bin/python3
"""--plan on inputs of many records, which it reads a part of the table at
a time: the plan and its warnings are those of the run that writes the
files, where the figures, pins and missing values change in a later part.

    cli_plan_parts_test.py [--runner WORDS] DBFMT [GROUP]
"""

import cli_test
from cli_test import Workspace, read_dbf

ROWS = 20000


def many_rows():
    """Rows whose later ones widen a column, add decimals, store a number
    longer than its pin and leave a value out."""
    lines = ["ID,AMOUNT,NAME,P,NOTE"]
    for i in range(ROWS):
        amount = "123456.125" if i == 9000 else "1.5"
        name = "a much longer name than the others" if i == 12000 else "n%d" % (i % 10)
        pinned = "1234567890123456" if i == 15000 else "12.5"
        note = "" if i == 17000 else "x"
        lines.append("%d,%s,%s,%s,%s" % (i, amount, name, pinned, note))
    return ("\n".join(lines) + "\n").encode()


def plan_fields(stdout):
    """(name, type, width, decimals) of each field line of the plan."""
    fields = []
    for line in stdout.decode().splitlines()[1:]:
        if line.startswith("--schema"):
            break
        words = line.split()
        fields.append((words[0].encode(), words[2], int(words[3]), int(words[4])))
    return fields


class PlanParts(Workspace):
    """The plan of many records describes the files the run writes."""

    def test_plan_and_warnings_are_the_written_files(self):
        self.write("many.csv", many_rows())
        pin = ["--schema", "P:N(17)"]
        written = self.run_dbfmt("convert", "many.csv", *pin, "--dbf", "out.dbf")
        self.assertEqual(written.returncode, 0, written.stderr)
        planned = self.run_dbfmt("convert", "many.csv", *pin, "--dbf", "out.dbf", "--plan")
        self.assertEqual(planned.returncode, 0, planned.stderr)
        self.assertEqual(planned.stderr, written.stderr)
        fields, records, _ = read_dbf(self.path("out.dbf"))
        self.assertEqual(len(records), ROWS)
        self.assertEqual(plan_fields(planned.stdout), fields)
        self.assertIn(b"AMOUNT  AMOUNT      N     10     3", planned.stdout)

    def test_plan_of_a_dbase_input_counts_every_record(self):
        self.write("many.csv", many_rows())
        written = self.run_dbfmt("convert", "many.csv", "--dbf", "many.dbf")
        self.assertEqual(written.returncode, 0, written.stderr)
        planned = self.run_dbfmt("convert", "many.dbf", "--csv", "out.csv", "--plan")
        self.assertEqual(planned.returncode, 0, planned.stderr)
        self.assertIn(b"records: %d, and 0 deleted records skipped" % ROWS, planned.stdout)
        self.assertEqual(plan_fields(planned.stdout.split(b"\n", 3)[3]), read_dbf(self.path("many.dbf"))[0])


if __name__ == "__main__":
    cli_test.main()
