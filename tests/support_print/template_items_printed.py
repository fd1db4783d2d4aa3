#!/usr/bin/env python3
"""Every template is printed by some test of its print screen, every item of it drawn, and every
form whose print draws values of its own printed at its longest.

The printing test programs record, test by test, what their pages under the layout check drew
(<build>/form-pdfs/<program>/items-drawn/<Suite.Test>.txt, tests/support_print/layout_guard.cpp):
each template printed, each item drawn (a text or a list line written, a picture, a shape shown, a
tick beside its word), whether the print drew texts of its own at page positions (values not put
through the template's items), and whether it printed while the test held its values at their
longest (layout_guard::AtTheirLongest). Pages a test fills itself (the template kit's checks of the
bare templates) are not recorded. This check reads the records once the programs' tests have run and
names every template never printed, every item never drawn and every form whose own values were never
printed at their longest.

It speaks only over a whole record: when a test of a program has no record written since the program
was built (a run of part of the suite), it says so and is skipped (exit 77).

  template_items_printed.py --templates data/Cor_V8 --records <build>/form-pdfs PROGRAM...
"""
import argparse
import json
import os
import subprocess
import sys
from pathlib import Path

SKIPPED = 77


def tests_of(program: Path):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    out = subprocess.run([str(program), "--gtest_list_tests"], capture_output=True, text=True, env=env, check=True).stdout
    suite = None
    names = []
    for line in out.splitlines():
        if not line.strip():
            continue
        if not line.startswith(" "):
            suite = line.split("#")[0].strip().rstrip(".")
            continue
        test = line.split("#")[0].strip()
        if suite and not suite.startswith("DISABLED_") and not test.startswith("DISABLED_"):
            names.append(f"{suite}.{test}".replace("/", "_"))
    return names


def template_items(folder: Path):
    items = {}
    for crf in sorted(folder.iterdir()):
        if crf.suffix.lower() != ".crf":
            continue
        doc = json.loads(crf.read_text(encoding="utf-8"))
        items[crf.name] = [i["name"] for layer in doc.get("layers", []) for i in layer.get("items", [])]
    return items


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--templates", required=True, type=Path)
    ap.add_argument("--records", required=True, type=Path)
    ap.add_argument("programs", nargs="+", type=Path)
    a = ap.parse_args()

    drawn = set()
    printed, own, longest = set(), set(), set()
    missing = []
    # A tree that builds only some programs (the sanitizer build) prints only some templates.
    unbuilt = [p.name for p in a.programs if not p.exists()]
    if unbuilt:
        print(f"{len(unbuilt)} printing programs are not built in this tree (the first: {unbuilt[0]}): "
              "the check needs them all.")
        return SKIPPED
    for program in a.programs:
        built = program.stat().st_mtime
        folder = a.records / program.name / "items-drawn"
        for test in tests_of(program):
            record = folder / (test + ".txt")
            if not record.exists() or record.stat().st_mtime < built:
                missing.append(f"{program.name} {test}")
                continue
            for line in record.read_text(encoding="utf-8").splitlines():
                templ, what, item = (line.split("\t") + ["", ""])[:3]
                templ = templ.lower()
                {"item": lambda: drawn.add((templ, item)), "printed": lambda: printed.add(templ),
                 "own": lambda: own.add(templ), "longest": lambda: longest.add(templ)}.get(what, lambda: None)()
    if missing:
        print(f"{len(missing)} printing tests have no record since their program was built "
              f"(the first: {missing[0]}): the check needs a run of them all.")
        return SKIPPED

    faults = 0
    templates = template_items(a.templates)
    never_printed = [t for t in templates if t.lower() not in printed]
    if never_printed:
        faults += len(never_printed)
        print(f"{len(never_printed)} templates are printed by no test of their print screen:")
        print("  " + " ".join(never_printed))
    never = {}
    total = 0
    for templ, names in templates.items():
        total += len(names)
        left = [n for n in names if (templ.lower(), n) not in drawn]
        if left and templ.lower() in printed:
            never[templ] = left
    if never:
        count = sum(len(v) for v in never.values())
        faults += count
        print(f"{count} of {total} items of the printed templates are drawn by no test's print ({len(never)} templates):")
        for templ, left in never.items():
            print(f"  {templ}: {' '.join(left)}")
    short = sorted(t for t in templates if t.lower() in own and t.lower() not in longest)
    if short:
        faults += len(short)
        print(f"{len(short)} forms whose print draws values of its own are printed at their longest by no test "
              f"(layout_guard::AtTheirLongest):")
        print("  " + " ".join(short))
    if faults:
        return 1
    print(f"every one of the {len(templates)} templates is printed, its {total} items drawn, "
          f"and the {len(own)} forms that draw values of their own printed at their longest")
    return 0


if __name__ == "__main__":
    sys.exit(main())
