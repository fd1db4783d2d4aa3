#!/usr/bin/env python3
"""No kept PDF prints a text cut with "…": what a screen takes prints whole, so the only "…" on paper
is one a template's fixed caption has itself.

The printing tests keep what they print under <build>/form-pdfs/<program>/<Suite.Test>/. This check
reads the text of every kept PDF newer than its program (pdftotext), takes out the fixed captions of
the templates that have a "…" of their own, and names every file and line where one is left.

It speaks only over PDFs printed by the programs as they are built: PDFs older than their program
(kept by an earlier build) are passed over, and when no PDF is left to read it is skipped (exit 77).

  kept_pdfs_whole.py --templates data/Cor_V8 --records <build>/form-pdfs --programs <build>/tests
"""
import argparse
import json
import subprocess
import sys
from pathlib import Path

SKIPPED = 77
CUT = "…"


def fixed_captions(folder: Path):
    """The fixed texts of the templates (parts without a name) that hold a "…" of their own."""
    found = set()

    def walk(o):
        if isinstance(o, dict):
            t = o.get("text")
            if isinstance(t, str) and CUT in t and not o.get("name"):
                found.add(t)
            for v in o.values():
                walk(v)
        elif isinstance(o, list):
            for v in o:
                walk(v)

    for crf in sorted(folder.iterdir()):
        if crf.suffix.lower() == ".crf":
            walk(json.loads(crf.read_text(encoding="utf-8")))
    return sorted(found, key=len, reverse=True)


def cut_lines(text: str, captions):
    """The lines of a page's text that hold a "…" no fixed caption accounts for."""
    out = []
    for line in text.splitlines():
        rest = line
        for c in captions:
            rest = rest.replace(c, "")
        if CUT in rest:
            out.append(line.strip())
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--templates", required=True, type=Path)
    ap.add_argument("--records", required=True, type=Path)
    ap.add_argument("--programs", required=True, type=Path)
    a = ap.parse_args()
    captions = fixed_captions(a.templates)
    read = 0
    faults = []
    if a.records.is_dir():
        for folder in sorted(p for p in a.records.iterdir() if p.is_dir()):
            program = a.programs / folder.name
            if not program.exists():
                continue
            built = program.stat().st_mtime
            for pdf in sorted(folder.rglob("*.pdf")):
                if pdf.stat().st_mtime < built:
                    continue
                text = subprocess.run(["pdftotext", "-enc", "UTF-8", str(pdf), "-"], capture_output=True,
                                      text=True).stdout
                read += 1
                for line in cut_lines(text, captions):
                    faults.append("%s: %s" % (pdf.relative_to(a.records), line[:160]))
    if not read:
        print("no kept PDF printed since the programs were built: nothing to read")
        return SKIPPED
    for f in faults:
        print(f)
    print("%d kept PDFs read, %d lines cut with \"%s\"" % (read, len(faults), CUT))
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
