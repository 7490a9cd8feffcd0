#!/usr/bin/env python3
"""Finds the units that break the batched (unity) build and, with --apply, gives them their own compilation in
cmake/UnityExclusions.cmake, repeating until every batch compiles. A new unit whose file-local names meet another
unit's in its batch shows up here after a merge.

Usage: unity-clashes.py BUILD_DIR [--apply] [--rounds N]"""
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
EXCLUSIONS = os.path.join(ROOT, "cmake", "UnityExclusions.cmake")
ERROR = re.compile(r"^(\S+?\.(?:cpp|h|hpp)):\d+:\d+: (?:fatal )?error:")
INCLUDED = re.compile(r"^(?:In file included from|\s+from) (\S+?):\d+[:,]")


def unity_objects(build):
    out = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True, text=True,
                         check=True).stdout
    return sorted({line.split(":")[0] for line in out.splitlines() if re.search(r"/Unity/unity_\d+_cxx\.cxx\.o:", line)})


def source_path(build, path):
    full = os.path.normpath(os.path.join(build, path))
    rel = os.path.relpath(full, ROOT)
    return None if rel.startswith("..") else rel


def culprits(build, log):
    """The library units named by the errors: the unit itself, or the unit whose inclusion led to the header."""
    found = set()
    chain = []
    for line in log.splitlines():
        m = INCLUDED.match(line)
        if m:
            chain.append(m.group(1))
            continue
        m = ERROR.match(line)
        if m:
            candidates = [m.group(1)] + chain[::-1]
            for path in candidates:
                rel = source_path(build, path)
                if rel and rel.endswith(".cpp") and "/Unity/" not in rel and not rel.startswith("tests/"):
                    found.add(rel)
                    break
        chain = []
    return found


def apply(units):
    text = open(EXCLUSIONS, encoding="utf-8").read()
    by_folder = {}
    for unit in units:
        folder, name = os.path.split(unit)
        by_folder.setdefault(folder, set()).add(name)
    for folder, names in sorted(by_folder.items()):
        pattern = re.compile(r"^qb_unity_exclude\(" + re.escape(folder) + r" ([^)]*)\)\n", re.M)
        m = pattern.search(text)
        if m:
            names |= set(m.group(1).split())
            text = text[:m.start()] + text[m.end():]
        line = "qb_unity_exclude(" + folder + " " + " ".join(sorted(names)) + ")"
        # Wrapped at 120 columns, continuation lines under the first file name.
        words, lines, indent = line.split(" "), [], " " * (len("qb_unity_exclude(") + len(folder) + 1)
        current = words[0]
        for word in words[1:]:
            if len(current) + 1 + len(word) > 120:
                lines.append(current)
                current = indent + word
            else:
                current += " " + word
        lines.append(current)
        text = text.rstrip("\n") + "\n" + "\n".join(lines) + "\n"
    open(EXCLUSIONS, "w", encoding="utf-8").write(text)


def main():
    args = sys.argv[1:]
    if not args or args[0].startswith("-"):
        print(__doc__)
        return 2
    build, fix = args[0], "--apply" in args
    rounds = int(args[args.index("--rounds") + 1]) if "--rounds" in args else 6
    for _ in range(rounds):
        if fix:
            subprocess.run(["cmake", build], check=True, stdout=subprocess.DEVNULL)
        objects = unity_objects(build)
        run = subprocess.run(["ninja", "-C", build, "-k", "0"] + objects, capture_output=True, text=True)
        if run.returncode == 0:
            print(f"all {len(objects)} batches compile")
            return 0
        units = culprits(build, run.stdout + run.stderr)
        if not units:
            print(run.stdout[-4000:])
            print("the batches fail, but no unit could be named")
            return 1
        for unit in sorted(units):
            print("clash:", unit)
        if not fix:
            return 1
        apply(units)
    print("still failing after", rounds, "rounds")
    return 1


if __name__ == "__main__":
    sys.exit(main())
