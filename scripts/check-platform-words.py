#!/usr/bin/env python3
"""Fails on a word of appraisal in the code of src/platform/.

The stand-ins of src/platform/ know nothing of appraisal (DESIGN.md, Layers): what a screen's words
mean is the program's to judge. The forms layer hands the words beside a figure to the reading the
program installs (core::QuantityNamed) and holds typing to its answer; a word list of areas, prices,
incomes or differences of its own is the judgement in the wrong layer, a second copy of that one
place. What it catches, in the code without comments: a string literal of src/platform/ holding a
word that names what a real-estate figure is (価格, 地積, 賃料, 純収益, 差額 ...).
Run by the test suite (source_platform_words) and alone:
  python3 scripts/check-platform-words.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))

from source_scan import blank, check_sources

WORDS = re.compile("価格|価額|単価|評価額|地積|面積|規模|賃料|地代|公租公課|収益|差額|差引|調整額|標準地|事例|土地|建物")


def findings(rel, code):
    # The blanked code keeps every string's quotes where they stand: what lies between them in the
    # code as written is the string.
    blanked = blank(code)
    line_of = lambda at: code.count("\n", 0, at) + 1
    found = []
    for m in re.finditer(r'"( *)"', blanked):
        word = WORDS.search(code[m.start() + 1:m.end() - 1])
        if word:
            found.append((line_of(m.start()), f"「{word.group(0)}」 in the platform's code: what a figure is, the program judges"))
    return found


SELF_TEST = (
    'for (const char* amount : {"純収益", "差額"}) {}\n'
    'MsgBox("この欄に入力できるのは0からです。");\n'
    'if (label.find("価格") != npos) {}  // "地積" in a comment\n'
)


def main():
    if sorted({line for line, _ in findings("self-test", SELF_TEST)}) != [1, 3]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: not rel.startswith("src" + os.sep + "platform" + os.sep),
                                  "words of appraisal in the platform's code")


if __name__ == "__main__":
    sys.exit(main())
