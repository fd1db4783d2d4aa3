#!/usr/bin/env python3
"""Fails when a file of the base data the build ships (the program folder's Kihon) is missing from
the program's list of every base file a version of it shipped (src/app/shipped_base_files.inc),
by its folder, name and SHA-256. The list is how a later version's start knows a base file of this
version that nobody typed into (it holds exactly what was shipped) from one the user made or changed,
which the start never removes: an entry, once recorded, stays for the versions after.

Run by the test suite (shipped_base_data_recorded) and alone:
  python3 scripts/check-shipped-base-data.py [root] [program folder]
  python3 scripts/check-shipped-base-data.py --record [root] [program folder]   # adds what is missing
"""
import hashlib
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
args = [a for a in sys.argv[1:] if a != "--record"]
RECORD = "--record" in sys.argv[1:]
ROOT = os.path.abspath(args[0] if args else os.path.join(HERE, ".."))
PROGRAM = os.path.abspath(args[1] if len(args) > 1 else os.path.join(ROOT, "build", "Merovin"))
LIST = os.path.join(ROOT, "src", "app", "shipped_base_files.inc")

# The sub-folders of Kihon the start installs, by the upper-cased name the start gives each.
FOLDERS = [("Mst", "MST"), ("Kakaku", "KAKAKU"), ("CODE", "CODE"), ("MST_KAN", "MST_KAN"), ("SOUZO/kihon", "SOUZO\\KIHON")]
# What the start copies of a sub-folder (the stamps it takes over by their own rule).
INSTALLED = (".MDB", ".CRF", ".INI")
STAMPS = {"SOUZOFILE.INI", "QVSYSTEM.INI"}
ENTRY = re.compile(r'^\s*\{"((?:[^"\\]|\\.)*)",\s*"([^"]*)",\s*"(\d{12})",\s*"([0-9a-f]{64})"\},\s*$')


def version_stamp():
    with open(os.path.join(ROOT, "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"set\(_merovin_version\s+(\d+)\.(\d+)\.(\d+)\)", f.read())
    if not m:
        sys.exit("CMakeLists.txt names no version")
    return "".join("%04d" % int(part) for part in m.groups())


def recorded():
    entries = set()
    lines = []
    if os.path.exists(LIST):
        with open(LIST, encoding="utf-8") as f:
            for n, line in enumerate(f, 1):
                lines.append(line)
                if not line.strip() or line.lstrip().startswith("//"):
                    continue
                m = ENTRY.match(line)
                if not m:
                    sys.exit(f"{LIST}:{n}: not an entry of the list")
                entries.add((m.group(1).replace("\\\\", "\\"), m.group(2), m.group(4)))
    return entries, lines


def shipped():
    files = []
    kihon = os.path.join(PROGRAM, "Kihon")
    for sub, folder in FOLDERS:
        path = os.path.join(kihon, sub)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            full = os.path.join(path, name)
            upper = name.upper()
            if not os.path.isfile(full) or not upper.endswith(INSTALLED) or upper in STAMPS:
                continue
            with open(full, "rb") as f:
                files.append((folder, upper, hashlib.sha256(f.read()).hexdigest()))
    return files


def main():
    if not os.path.isdir(os.path.join(PROGRAM, "Kihon")):
        print(f"{PROGRAM} has no Kihon: build the program first", file=sys.stderr)
        return 1
    entries, lines = recorded()
    files = shipped()
    if not files:
        print(f"{PROGRAM}/Kihon ships no file", file=sys.stderr)
        return 1
    missing = [f for f in files if f not in entries]
    if RECORD:
        if missing:
            stamp = version_stamp()
            with open(LIST, "a", encoding="utf-8") as f:
                if lines and not lines[-1].endswith("\n"):
                    f.write("\n")
                for folder, name, digest in missing:
                    f.write('{"%s", "%s", "%s", "%s"},\n' % (folder.replace("\\", "\\\\"), name, stamp, digest))
        print(f"{len(missing)} files added to {os.path.relpath(LIST, ROOT)}")
        return 0
    for folder, name, digest in missing[:20]:
        print(f"Kihon {folder} {name} ({digest}) is not in {os.path.relpath(LIST, ROOT)}")
    if len(missing) > 20:
        print(f"... and {len(missing) - 20} more")
    if missing:
        print("The base data the build ships changed: record it for the versions to come with\n"
              "  python3 scripts/check-shipped-base-data.py --record " + ROOT + " " + PROGRAM +
              "\n(the entries already there stay: they are how a start knows the files of the versions that shipped them)")
        return 1
    print(f"{len(files)} shipped base files, each in the list")
    return 0


if __name__ == "__main__":
    sys.exit(main())
