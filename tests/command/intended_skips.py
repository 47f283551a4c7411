"""The skips that a test run may take on purpose, and a unittest run that fails on any other.

tests/intended_skips.txt lists them: WHERE | REASON | WHY a line.  A skip
whose reason it does not allow in this kind of run is a check that did
not run, so run() fails the run for it, as for a failed test.
scripts/check_skips.py reads the same list for the GoogleTest programs.
"""
import os
import sys
import unittest

LIST = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "intended_skips.txt")


def places(windows):
    """The kinds of run (the WHERE of the list) this run is; windows: the program tested is a Windows one."""
    kinds = {"windows" if windows else "linux"}
    if "ASAN_OPTIONS" in os.environ:
        kinds.add("asan")
    if hasattr(os, "geteuid") and os.geteuid() != 0:
        kinds.add("not-root")
    return kinds


def allowed_reasons(kinds):
    """The skip reasons that the list allows in the kinds of run named."""
    reasons = set()
    with open(LIST, encoding="utf-8") as f:
        for line in f:
            if line.strip() and not line.startswith("#"):
                where, reason, _ = (part.strip() for part in line.split("|", 2))
                if where in kinds:
                    reasons.add(reason)
    return reasons


def run(argv, windows):
    """Runs unittest.main on argv and exits: 0 only when tests ran, none failed and every
    skip is one the list allows here.  Each skip is printed: "intended skip: TEST: REASON"
    or "UNEXPECTED SKIP: TEST: REASON (...)"."""
    result = unittest.main(module="__main__", argv=argv, exit=False).result
    kinds = places(windows)
    allowed = allowed_reasons(kinds)
    unexpected = 0
    for test, reason in result.skipped:
        if reason in allowed:
            print("intended skip: %s: %s" % (test.id(), reason), file=sys.stderr)
        else:
            unexpected += 1
            print("UNEXPECTED SKIP: %s: %s (not in tests/intended_skips.txt for %s)"
                  % (test.id(), reason, ", ".join(sorted(kinds))), file=sys.stderr)
    if result.testsRun == 0:
        print("no test ran", file=sys.stderr)
    elif unexpected:
        print("FAILED: %d test(s) skipped for a reason not listed as intended" % unexpected, file=sys.stderr)
    sys.exit(0 if result.wasSuccessful() and result.testsRun > 0 and unexpected == 0 else 1)
