#!/usr/bin/python3
"""Fails a test run on a skip that tests/intended_skips.txt does not allow.

Usage: check_skips.py [--where windows] RESULTS.xml...

RESULTS are ctest's JUnit files (--output-junit) or GoogleTest's XML files
(--gtest_output=xml).  A GoogleTest skip is checked by the reason it gives;
a test that ctest did not run for another cause (disabled, say) fails too.
The command's Python tests check their own skips and say "intended skip:"
in their output for each intended one: those are counted here, so that
every skip a stage took is shown in its summary.  --where windows says that
the results are a Windows build's; the other places (asan, not-root) are
read from this process's environment, as the Python tests read them.
"""
import collections
import os
import re
import sys
import xml.etree.ElementTree as ElementTree

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "command"))
import intended_skips  # noqa: E402  (the one reader of tests/intended_skips.txt)

CTEST_SKIP = "SKIP_REGULAR_EXPRESSION_MATCHED"


def gtest_reason(text):
    """The message of GTEST_SKIP() in a test's output: the lines after "FILE:LINE: Skipped"."""
    lines = text.replace("\r", "").split("\n")
    for i, line in enumerate(lines):
        if re.search(r":\d+: Skipped$", line):
            reason = []
            for following in lines[i + 1:]:
                if following.startswith("[  SKIPPED ]"):
                    break
                reason.append(following)
            return "\n".join(reason).strip()
    return None


def skips_of(path):
    """(test name, reason or None, how it was not run) of each test not run; and the intended Python skips."""
    not_run, python_skips = [], []
    for case in ElementTree.parse(path).getroot().iter("testcase"):
        name, suite = case.get("name", ""), case.get("classname", "")
        if suite and suite != name:  # GoogleTest's XML names the suite apart
            name = suite + "." + name
        output = case.findtext("system-out") or ""
        python_skips += re.findall(r"^intended skip: .*$", output, re.MULTILINE)
        # The Python tests fail on these themselves; the summary names them too.
        not_run += [(name, line, "skipped, not intended")
                    for line in re.findall(r"^UNEXPECTED SKIP: (.*)$", output, re.MULTILINE)]
        skipped = case.find("skipped")
        if skipped is not None:
            message = skipped.get("message", "")
            if message == CTEST_SKIP:
                not_run.append((name, gtest_reason(output), "skipped"))
            else:  # GoogleTest's own XML: "FILE:LINE\nREASON"
                first, _, rest = message.partition("\n")
                not_run.append((name, (rest if re.search(r":\d+$", first) else message).strip(), "skipped"))
        elif case.get("status") in ("notrun", "disabled"):
            not_run.append((name, None, case.get("status")))
    return not_run, python_skips


def main():
    arguments = sys.argv[1:]
    places = set()
    if arguments[:2] == ["--where", "windows"]:
        places.add("windows")
        arguments = arguments[2:]
    if not arguments:
        sys.exit(__doc__)
    places |= intended_skips.places("windows" in places)
    allowed = intended_skips.allowed_reasons(places)
    intended, unexpected = collections.Counter(), []
    for path in arguments:
        not_run, python_skips = skips_of(path)
        for name, reason, how in not_run:
            if how == "skipped" and reason in allowed:  # a GoogleTest skip
                intended[reason] += 1
            else:
                unexpected.append("%s: %s (%s)" % (name, how, reason or "no reason given"))
        for line in python_skips:
            intended[next((r for r in allowed if line.endswith(": " + r)), line)] += 1
    for reason, count in sorted(intended.items()):
        print("intended skips: %d x %s" % (count, reason))
    if not intended and not unexpected:
        print("no test skipped")
    for line in unexpected:
        print("UNEXPECTED SKIP: %s" % line)
    if unexpected:
        print("%d test(s) did not run for a reason that tests/intended_skips.txt does not allow in a run of %s"
              % (len(unexpected), ", ".join(sorted(places))), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
