#!/usr/bin/env python3
"""The check that every template item is drawn by some test's print, against records made up here: it
names an item never drawn, a template never printed and a form drawing values of its own never
printed at its longest, passes a whole record and is skipped while a test's record is missing or older
than its program."""
import os
import subprocess
import sys
import tempfile
import time
from pathlib import Path

CHECK = Path(__file__).with_name("template_items_printed.py")

TEMPLATE = """{"format": "merovin-crf", "version": 1, "paper": "A4", "layers": [{"name": "レイヤ1", "items": [%s]}]}"""


def item(name):
    return '{"name": "%s", "kind": "text", "box": [0, 0, 100, 100]}' % name


def run(root: Path):
    p = subprocess.run([sys.executable, str(CHECK), "--templates", str(root / "templates"), "--records",
                        str(root / "records"), str(root / "test_prints")], capture_output=True, text=True)
    return p.returncode, p.stdout + p.stderr


def main():
    faults = []
    with tempfile.TemporaryDirectory() as d:
        root = Path(d)
        (root / "templates").mkdir()
        (root / "templates" / "A.crf").write_text(TEMPLATE % ",".join(map(item, ["甲", "乙"])), encoding="utf-8")
        (root / "templates" / "B.crf").write_text(TEMPLATE % item("丙"), encoding="utf-8")
        program = root / "test_prints"
        program.write_text("#!/bin/sh\nprintf 'Sheets.\\n  Realistic\\n  Longest\\n  DISABLED_Later\\n'\n")
        program.chmod(0o755)
        old = time.time() - 100
        os.utime(program, (old, old))
        records = root / "records" / "test_prints" / "items-drawn"
        records.mkdir(parents=True)

        def record(test, lines):
            (records / (test + ".txt")).write_text("".join("\t".join(l) + "\n" for l in lines), encoding="utf-8")

        cases = [
            ("a whole record", [("A.crf", "printed", ""), ("A.crf", "item", "甲"), ("b.crf", "printed", "")],
             [("A.crf", "item", "乙"), ("B.crf", "item", "丙"), ("A.crf", "own", ""), ("A.crf", "longest", "")],
             0, "every one of the 2 templates is printed, its 3 items drawn"),
            ("an item never drawn", [("A.crf", "printed", ""), ("A.crf", "item", "甲"), ("B.crf", "printed", "")],
             [("B.crf", "item", "丙")], 1, "A.crf: 乙"),
            ("a template never printed", [("A.crf", "printed", ""), ("A.crf", "item", "甲")], [("A.crf", "item", "乙")],
             1, "1 templates are printed by no test of their print screen:\n  B.crf"),
            ("its own values never at their longest",
             [("A.crf", "printed", ""), ("A.crf", "item", "甲"), ("A.crf", "item", "乙"), ("A.crf", "own", "")],
             [("B.crf", "printed", ""), ("B.crf", "item", "丙"), ("B.crf", "longest", "")], 1,
             "(layout_guard::AtTheirLongest):\n  A.crf"),
        ]
        for name, realistic, longest, code, said in cases:
            record("Sheets.Realistic", realistic)
            record("Sheets.Longest", longest)
            got, out = run(root)
            if got != code or said not in out:
                faults.append(f"{name}: exit {got}, said:\n{out}")
        # A record older than its program, then a test without a record: no verdict.
        os.utime(records / "Sheets.Longest.txt", (old - 10, old - 10))
        got, out = run(root)
        if got != 77 or "Sheets.Longest" not in out:
            faults.append(f"an old record: exit {got}, said:\n{out}")
        (records / "Sheets.Longest.txt").unlink()
        got, out = run(root)
        if got != 77:
            faults.append(f"a missing record: exit {got}, said:\n{out}")
    for f in faults:
        print(f)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
