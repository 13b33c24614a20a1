#!/usr/bin/env python3
"""Refuses an include against the order of the libraries, on what the compiler really read.

    check-includes.py BUILD_DIR SOURCE_ROOT

Each library may read only its own folder's headers and those of the folders below it:

    core/database < core (core/, core/controls/, core/platform/) < reports < catalogue < rental < app

and a page's header (catalogue/U...Page.h, rental/U...Page.h) is read only by its own unit and
by app/: the pages reach each other through the main window's desk.

It reads the dependency files the build writes beside each object of the libraries
(BUILD_DIR/CMakeFiles/<library>.dir/**/*.o.d), which name every header the compiler opened,
however the include was spelled (angle brackets, "..", a macro) and through whatever header.
A library without any dependency file is refused too: an unbuilt tree proves nothing.
"""
import os
import re
import sys

# The libraries of the tree and their places in the order.
LIBRARIES = {
    "valmedo4database": 0,
    "valmedo4core": 1,
    "valmedo4reports": 2,
    "valmedo4catalogue": 3,
    "valmedo4rental": 4,
    "valmedo4app": 5,
    "valmedo4": 5,
}
FOLDERS = [("core/database/", 0), ("core/", 1), ("reports/", 2), ("catalogue/", 3), ("rental/", 4), ("app/", 5)]
PAGE = re.compile(r"^(catalogue|rental)/U[A-Za-z]+Page\.h$")


def level(path):
    """The place of a path of the tree in the order; None outside the layers."""
    for folder, place in FOLDERS:
        if path.startswith(folder):
            return place
    return None


def dependencies(depfile, build):
    """The object's source first, then every file the compiler read, as normalised paths."""
    with open(depfile, encoding="utf-8", errors="replace") as f:
        text = f.read()
    text = text.split(":", 1)[1] if ":" in text else ""
    text = text.replace("\\\n", " ")
    paths = []
    for word in re.split(r"(?<!\\)\s+", text.strip()):
        if word:
            word = word.replace("\\ ", " ")
            paths.append(os.path.normpath(os.path.join(build, word)))
    return paths


def main(build, root):
    build = os.path.abspath(build)
    root = os.path.abspath(root)
    refused = []
    for library, place in LIBRARIES.items():
        folder = os.path.join(build, "CMakeFiles", library + ".dir")
        if not os.path.isdir(folder):
            continue
        depfiles = [os.path.join(d, name) for d, _, names in os.walk(folder) for name in names if name.endswith(".o.d")]
        if not depfiles:
            refused.append(f"{library}: no dependency files in {folder}: build the tree first")
        for depfile in sorted(depfiles):
            paths = dependencies(depfile, build)
            if not paths:
                continue
            source = os.path.relpath(paths[0], root)
            # The code the build makes (moc, resources) reads its library's own headers.
            own = not source.startswith("..") and not paths[0].startswith(build + os.sep)
            unit = os.path.splitext(source)[0]
            for path in paths[1:]:
                header = os.path.relpath(path, root)
                if header.startswith("..") or path.startswith(build + os.sep):
                    continue
                to = level(header)
                if to is None:
                    continue
                shown = source if own else os.path.relpath(depfile, build)
                if to > place:
                    refused.append(f"{shown}: includes {header}, a folder above its own")
                elif own and PAGE.match(header) and place < 5 and os.path.splitext(header)[0] != unit:
                    refused.append(f"{shown}: includes {header}, the header of another page")
    for line in dict.fromkeys(refused):
        print(line, file=sys.stderr)
    return 1 if refused else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
