#!/usr/bin/python3
"""Names the failed tests of a ctest run under wine that failed only because wine did not start a program.

Usage: wine_start_failures.py RESULTS.xml

RESULTS is ctest's JUnit file (--output-junit).  Prints, one a line, each
failed test whose output holds wine's message that it could not start a
program: "wine: failed to map the shared user data" (now and then, about
once in a few thousand starts, something lies at the fixed address of the
page that every Windows process maps; wine then ends with exit status 1
before any code of the program runs).  It is an error of wine's, shown with
WINEDEBUG=-all,err+virtual (the test builds set it; -all alone hides it),
and says nothing of the code under test.  Exits 1, naming them, when a
failed test shows no such message, or when no test failed: then a second
run would hide a real failure.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

# The same, or the Linux loader of wine's own process failing an assertion
# as that process ends (as rare, and wine's too).
WINE_START_FAILURE = re.compile(r"err:virtual:virtual_alloc_first_teb wine: failed to map the shared user data"
                                r"|Inconsistency detected by ld\.so: dl-fini\.c")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    started, other = [], []
    for case in ElementTree.parse(sys.argv[1]).getroot().iter("testcase"):
        if case.get("status") != "fail":
            continue
        output = case.findtext("system-out") or ""
        (started if WINE_START_FAILURE.search(output) else other).append(case.get("name", ""))
    for name in other:
        print("failed, not for wine's start: %s" % name, file=sys.stderr)
    if other or not started:
        if not started and not other:
            print("no failed test in %s" % sys.argv[1], file=sys.stderr)
        return 1
    print("\n".join(started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
