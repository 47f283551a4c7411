#!/usr/bin/env python3
"""The command's stages use only the stages below them.

Each folder of command/ is a stage, and each subfolder of a stage a rank of
its own inside it.  A file may include headers of its own folder, of the
folders ranked below it, the public header dbfmt.h and the library's table
of 255 fields, table/wide_table.h (the output stage also the library's
writers/ and platform/, which it renders with); never
of a folder ranked above it, nor of another folder of the same rank (two
ranks that include each other would be one loop).  Usage: check_layers.py
COMMAND_FOLDER; prints each include that reaches up or sideways and exits 1
when there is one.
"""
import pathlib
import re
import sys

# From the bottom up, one rank a line; folders of one rank stand side by
# side and use neither the other.  A stage's own folder stands above its
# subfolders: the readers (input/csv, input/dbase) below the reading of the
# input as a whole, the type letters, --schema sizes and type inference
# (layout/types) below the layout's steps.  The files directly in
# command/ (the driver, the plan, the option parser, main) stand on top of
# them all.
RANKS = [
    ["system"],
    ["encodings"],
    ["common"],
    ["input/csv", "input/dbase"],
    ["input"],
    ["values"],
    ["layout/types"],
    ["layout"],
    ["rows"],
    ["output"],
]
RANK_OF = {folder: rank for rank, folders in enumerate(RANKS) for folder in folders}
TOP = len(RANKS)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def folder_of(relative):
    return pathlib.PurePosixPath(relative).parent.as_posix()


def rank_of(relative):
    folder = folder_of(relative)
    if folder == ".":
        return TOP
    if folder not in RANK_OF:
        raise SystemExit(f"{relative}: the folder {folder} has no rank among the command's layers")
    return RANK_OF[folder]


def judge(relative, included):
    """Why relative may not include included, or None where it may."""
    if folder_of(included) == folder_of(relative):
        return None
    own, theirs = rank_of(relative), rank_of(included)
    if theirs > own:
        return "a folder ranked above its own"
    if theirs == own:
        return "a folder of the same rank beside its own"
    return None


def main():
    root = pathlib.Path(sys.argv[1])
    refused = []
    sources = sorted(p for p in root.rglob("*") if p.suffix in (".cpp", ".h"))
    for path in sources:
        relative = path.relative_to(root).as_posix()
        rank_of(relative)
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if included in ("dbfmt.h", "table/wide_table.h"):
                continue
            # The library's writers and their files, which the output stage renders with.
            if rank_of(relative) == RANK_OF["output"] and included.startswith(("writers/", "platform/")):
                continue
            if not (root / included).is_file():
                refused.append(f"{relative}: includes {included}, which is no file of the command")
                continue
            why = judge(relative, included)
            if why:
                refused.append(f"{relative}: includes {included}, {why}")
    for line in refused:
        print(line)
    print(f"{len(sources)} files checked, {len(refused)} includes reach up or sideways")
    return 1 if refused else 0


if __name__ == "__main__":
    sys.exit(main())
