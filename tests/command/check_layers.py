#!/usr/bin/env python3
"""The command's stages use only the stages below them.

Each folder of command/ is a stage; a file may include headers of its own
folder and of the folders below it, and the public header dbfmt.h (the
output stage also the library's writers/ and platform/), but nothing
above it: the order below is the order of the pipeline's layers.
Usage: check_layers.py COMMAND_FOLDER; prints each include that reaches up
and exits 1 when there is one.
"""
import pathlib
import re
import sys

# From the bottom up; the files directly in command/ (the driver, the plan,
# the option parser, main) stand on top of them all.
LAYERS = ["system", "encodings", "common", "input", "values", "layout", "rows", "output"]
TOP = len(LAYERS)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)


def layer_of(relative):
    parts = pathlib.PurePosixPath(relative).parts
    if len(parts) == 1:
        return TOP
    if parts[0] not in LAYERS:
        raise SystemExit(f"{relative}: the folder {parts[0]} is no stage of the command's layers")
    return LAYERS.index(parts[0])


def main():
    root = pathlib.Path(sys.argv[1])
    upward = []
    sources = sorted(p for p in root.rglob("*") if p.suffix in (".cpp", ".h"))
    for path in sources:
        relative = path.relative_to(root).as_posix()
        own = layer_of(relative)
        for included in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if included == "dbfmt.h":
                continue
            # The library's writers and their files, which the output stage renders with.
            if own == LAYERS.index("output") and included.startswith(("writers/", "platform/")):
                continue
            if not (root / included).is_file():
                upward.append(f"{relative}: includes {included}, which is no file of the command")
            elif layer_of(included) > own:
                upward.append(f"{relative}: includes {included}, a stage above its own")
    for line in upward:
        print(line)
    print(f"{len(sources)} files checked, {len(upward)} includes reach up")
    return 1 if upward else 0


if __name__ == "__main__":
    sys.exit(main())
