#!/usr/bin/python3
"""Runs `dbfmt convert FILE --dbf out.dbf` on real tables of Debian packages
that the command's tests do not use, and judges each run against pandas.

Each file comes with the reading a person picks after looking at it (its
delimiter, whether its first line names the fields, comment lines); pandas
reads it so, and its count of columns and rows is the one dbfmt must give.
A run that writes another shape without a message that names an option is
"wrong without a word".  Where the first run is refused or warned of, the
options its messages name (the line of all of them first, else the first
line naming any) are given on a second run, judged the same way.

Usage: scripts/survey_csv.py DBFMT [--verbose]
"""

import gzip
import os
import re
import subprocess
import sys
import tempfile

import dbfread
import pandas

SM = "/usr/lib/python3/dist-packages/statsmodels"
AP = "/usr/lib/python3/dist-packages/astropy"
RL = "/usr/lib/R/site-library"
VG = "/usr/lib/python3/dist-packages/vega_datasets/_data"
PL = "/usr/share/python3-plotly/datasets"

WS = {"sep": r"\s+"}
NOHDR = {"header": None}

# (package, path, pandas reading).  A reading of None is no delimited
# table (fixed-width columns whose values hold blanks): dbfmt has no
# option that reads it, and must refuse it rather than write another shape.
FILES = [
    ("python3-statsmodels", f"{SM}/datasets/anes96/anes96.csv", {"sep": "\t"}),
    ("python3-statsmodels", f"{SM}/datasets/cancer/cancer.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/china_smoking/china_smoking.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/co2/co2.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/committee/committee.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/danish_data/data.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/elnino/elnino.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/engel/engel.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/interest_inflation/E6.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/interest_inflation/E6_jmulti.csv", {**WS, **NOHDR}),
    ("python3-statsmodels", f"{SM}/datasets/longley/longley.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/macrodata/macrodata.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/modechoice/modechoice.csv", {"sep": ";"}),
    ("python3-statsmodels", f"{SM}/datasets/scotland/scotvote.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/spector/spector.csv", WS),
    ("python3-statsmodels", f"{SM}/datasets/star98/star98.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/statecrime/statecrime.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/strikes/strikes.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/elec_equip/elec_equip.csv", {}),
    ("python3-statsmodels", f"{SM}/datasets/fertility/fertility.csv", {}),
    ("python3-statsmodels", f"{SM}/tsa/statespace/tests/results/clark1989.csv", NOHDR),
    ("python3-statsmodels", f"{SM}/genmod/tests/results/gee_logistic_1.csv", NOHDR),
    ("python3-statsmodels", f"{SM}/genmod/tests/results/enet_poisson.csv", NOHDR),
    ("python3-statsmodels", f"{SM}/genmod/tests/results/gee_ordinal_1.csv", NOHDR),
    ("python3-statsmodels", f"{SM}/duration/tests/results/survival_data_20_1.csv", {**WS, **NOHDR}),
    ("python3-statsmodels", f"{SM}/tsa/statespace/tests/results/results_wpi1_ar3_matlab_ssm.csv", NOHDR),
    ("python3-statsmodels", f"{SM}/tsa/statespace/tests/results/cfa_tvpvar_Omega_11.csv", NOHDR),
    ("python3-statsmodels", f"{SM}/genmod/tests/results/epil.csv", {}),
    ("python3-statsmodels", f"{SM}/stats/tests/results/influence_measures_R.csv", {}),
    ("python3-statsmodels", f"{SM}/tsa/statespace/tests/results/exponential_smoothing_params.csv", {}),
    ("python3-statsmodels", f"{SM}/genmod/tests/results/stata_lbw_glm.csv", {}),
    ("python3-statsmodels", f"{SM}/nonparametric/tests/results/results_kde_weights.csv", {}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/simple2.txt", {"sep": r"\s*\|\s*", "engine": "python"}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/simple3.txt", {"sep": "|"}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/simple4.txt", {"sep": "|", "header": None}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/short.tab", {"sep": "\t"}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/space_delim_no_header.dat", {**WS, **NOHDR}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/space_delim_no_names.dat", {**WS, **NOHDR}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/commented_header.dat", {**WS, **NOHDR, "comment": "#"}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/commented_header2.dat", {**WS, **NOHDR, "comment": "#"}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/test4.dat", {**WS, "comment": "#"}),
    ("python3-astropy", f"{AP}/io/ascii/tests/data/space_delim_blank_lines.txt", WS),
    ("python3-astropy", f"{AP}/coordinates/tests/accuracy/data/fk4_no_e_fk4.csv", {"comment": "#"}),
    ("python3-astropy", f"{AP}/timeseries/tests/data/binned.csv", {}),
    ("python3-astropy", f"{AP}/timeseries/tests/data/sampled.csv", {}),
    ("python3-astropy", f"{AP}/utils/iers/data/Leap_Second.dat", {**WS, **NOHDR, "comment": "#"}),
    ("python3-astropy", f"{AP}/coordinates/data/constellation_data_roman87.dat", {**WS, **NOHDR, "comment": "#"}),
    ("ieee-data", "/usr/share/ieee-data/oui.csv", {}),
    ("ieee-data", "/usr/share/ieee-data/mam.csv", {}),
    ("ieee-data", "/usr/share/ieee-data/oui36.csv", {}),
    ("ieee-data", "/usr/share/ieee-data/iab.csv", {}),
    ("libwireshark-data", "/usr/share/wireshark/services", {**WS, **NOHDR, "comment": "#"}),
    ("nmap-common", "/usr/share/nmap/nmap-services", {**WS, **NOHDR, "comment": "#"}),
    ("nmap-common", "/usr/share/nmap/nmap-protocols", {**WS, **NOHDR, "comment": "#"}),
    ("r-cran-readr", f"{RL}/readr/extdata/challenge.csv", {}),
    ("r-cran-readr", f"{RL}/readr/extdata/chickens.csv", {}),
    ("r-cran-readr", f"{RL}/readr/extdata/whitespace-sample.txt", WS),
    ("r-cran-readr", f"{RL}/readr/extdata/mtcars.csv", {}),
    ("r-cran-readr", f"{RL}/readr/extdata/mini-gapminder-africa.csv", {}),
    ("r-cran-readr", f"{RL}/readr/extdata/massey-rating.txt", None),
    ("r-cran-vroom", f"{RL}/vroom/bench/taxi.tsv", {"sep": "\t"}),
    ("r-cran-vroom", f"{RL}/vroom/bench/all_numeric-long.tsv", {"sep": "\t"}),
    ("r-cran-vroom", f"{RL}/vroom/bench/session_info.tsv", {"sep": "\t"}),
    ("r-cran-vroom", f"{RL}/vroom/extdata/mtcars-4.csv", {}),
    ("r-cran-vroom", f"{RL}/vroom/extdata/mtcars.csv", {}),
    ("python3-vega-datasets", f"{VG}/airports.csv", {}),
    ("python3-vega-datasets", f"{VG}/iowa-electricity.csv", {}),
    ("python3-vega-datasets", f"{VG}/seattle-weather.csv", {}),
    ("python3-vega-datasets", f"{VG}/sf-temps.csv", {}),
    ("python3-vega-datasets", f"{VG}/stocks.csv", {}),
    ("python3-vega-datasets", f"{VG}/us-employment.csv", {}),
    ("python3-plotly", f"{PL}/election.csv.gz", {}),
    ("python3-plotly", f"{PL}/experiment.csv.gz", {}),
    ("python3-plotly", f"{PL}/gapminder.csv.gz", {}),
    ("python3-plotly", f"{PL}/iris.csv.gz", {}),
    ("python3-plotly", f"{PL}/medals.csv.gz", {}),
    ("python3-plotly", f"{PL}/tips.csv.gz", {}),
    ("python3-plotly", f"{PL}/wind.csv.gz", {}),
    ("python3-plotly", f"{PL}/carshare.csv.gz", {}),
    ("netbase", "/etc/protocols", None),
]

# Options that take no value; every other option named takes one.
FLAGS = {"--no-header", "--decimal-comma", "--all-text", "--infer", "--strict", "--join-lines"}
# Options that change how the input is read (the only ones that can
# make the shape right).
READING = {"--no-header", "--delimiter", "--skip-lines", "--comment", "--input-encoding",
           "--decimal-comma", "--rename", "--from", "--join-lines"}


def truth(path, reading):
    """pandas' (columns, rows) of the file, or None for no delimited table."""
    if reading is None:
        return None
    frame = pandas.read_csv(path, **reading)
    # A line that comment= leaves blank ("  # note" among the rows) is a
    # row of nothing to pandas, and no record.
    frame = frame.dropna(how="all").reset_index(drop=True) if isinstance(frame.index, pandas.RangeIndex) else frame.dropna(how="all")
    index = 0 if isinstance(frame.index, pandas.RangeIndex) else frame.index.nlevels
    return (len(frame.columns) + index, len(frame))


def named_options(text):
    """The options that a text names, as arguments (quotes taken off);
    None where one is a placeholder (--rename OLD=NEW)."""
    words = re.findall(r"'[^']*'|\S+", text)
    options = []
    i = 0
    while i < len(words):
        word = words[i].rstrip(",;)")
        if word.startswith("--") and word in READING | FLAGS:
            options.append(word)
            if word not in FLAGS and i + 1 < len(words):
                value = words[i + 1].rstrip(",;)")
                options.append(value[1:-1] if value.startswith("'") and value.endswith("'") else value)
                i += 1
        i += 1
    return None if "OLD=NEW" in options else options


def advice(line):
    """The options that one message line gives as the way out: those of
    "all of these options: ...", else those after each "give" up to the
    end of that advice (", which", " to ", " or ", "(else", ";")."""
    if "with all of these options:" in line:
        return named_options(line.split("with all of these options:", 1)[1])
    options = []
    for part in line.split("give ")[1:]:
        named = named_options(re.split(r", which| to | or |\(else|;", part, maxsplit=1)[0])
        if named is None:
            return None
        options += named
    return options


def first_named(stderr):
    """The options of the line naming them all, else of the first warning
    or refusal that names a reading option; None when none does.  Notes
    are passed over: a judged delimiter is read with already."""
    lines = [line for line in stderr.splitlines() if not line.startswith("dbfmt: note:")]
    for line in lines:
        if "with all of these options:" in line:
            return advice(line)
    for line in lines:
        options = advice(line)
        if options and any(o in READING for o in options):
            return options
    return None


def run(dbfmt, path, options, workdir):
    out = os.path.join(workdir, "out.dbf")
    if os.path.exists(out):
        os.remove(out)
    result = subprocess.run([dbfmt, "convert", path, *options, "--dbf", out],
                            capture_output=True, text=True, errors="replace")
    shape = None
    if result.returncode == 0:
        table = dbfread.DBF(out, load=False, char_decode_errors="replace")
        shape = (len(table.field_names), sum(1 for _ in table))
    return result.returncode, result.stderr, shape


def judge(expected, rc, stderr, shape):
    if rc != 0:
        return "refused"
    if expected is not None and shape == expected:
        return "right"
    return "wrong, warned" if first_named(stderr) is not None else "wrong without a word"


def local_copy(path, workdir):
    """A gzip file unpacked (dbfmt reads no gzip); others as they are."""
    if not path.endswith(".gz"):
        return path
    plain = os.path.join(workdir, os.path.basename(path)[:-3])
    with gzip.open(path, "rb") as packed, open(plain, "wb") as out:
        out.write(packed.read())
    return plain


def main():
    dbfmt = sys.argv[1]
    verbose = "--verbose" in sys.argv
    counts = {}
    firsts = {}
    packages = set()
    left = []
    with tempfile.TemporaryDirectory() as workdir:
        for package, path, reading in FILES:
            if not os.path.exists(path):
                print(f"missing: {path} ({package})")
                left.append(path)
                continue
            packages.add(package)
            source = local_copy(path, workdir)
            expected = truth(source, reading)
            rc, stderr, shape = run(dbfmt, source, [], workdir)
            first = judge(expected, rc, stderr, shape)
            firsts[first] = firsts.get(first, 0) + 1
            second = "-"
            options = None
            if first != "right":
                options = first_named(stderr)
                if options is not None:
                    rc2, stderr2, shape2 = run(dbfmt, source, options, workdir)
                    second = judge(expected, rc2, stderr2, shape2)
                    if second != "right":
                        said = [m for m in stderr2.splitlines() if not m.startswith("dbfmt: note:")]
                        second += f" ({said[0][:200] if said else shape2})"
                else:
                    second = "no option named"
            if expected is None:
                outcome = "no delimited table: " + ("refused" if first == "refused" else
                                                    f"{first}, then {second.split(' (')[0]}")
                if first == "wrong without a word":
                    left.append(path)
            elif first == "right":
                outcome = "right with no options"
            elif second == "right":
                outcome = f"right with the options named ({first} first)"
            else:
                outcome = f"left: {first}"
                left.append(path)
            counts[outcome] = counts.get(outcome, 0) + 1
            line = f"{outcome:55} {path}  pandas {expected}, dbfmt {shape}"
            if options is not None:
                line += f"; then {' '.join(options)}: {second}"
            print(line)
            if verbose and stderr.strip():
                for message in stderr.strip().splitlines():
                    print(f"    {message[:300]}")
    print()
    print(f"{sum(counts.values())} files from {len(packages)} packages: {', '.join(sorted(packages))}")
    print("the first run, with no options:")
    for first, count in sorted(firsts.items()):
        print(f"{count:4}  {first}")
    print("in the end:")
    for outcome, count in sorted(counts.items()):
        print(f"{count:4}  {outcome}")
    if left:
        print("left:", *left, sep="\n  ")
    return 1 if left else 0


if __name__ == "__main__":
    sys.exit(main())
