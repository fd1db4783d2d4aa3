#!/usr/bin/env python3
"""Fails on a message box anywhere in src/ that says an error by its own text (`e.what()`) rather
than through forms::errorWords.

What stands in the way of many errors is a thing the user can put right: a database protected with
another password (the office's is to be set), a folder standing where a file belongs, a file,
folder or disk that may not be written. One place says those causes in words (core::CauseInWords,
installed as the forms' cause describer); a box that puts the error's own text in its prompt
("3204 データベース '…' は既に存在します。") passes it by. What it catches, in the code without
comments and strings: `.what()`, a database error's `.description()` or the engine's own text of a
number (`dao::errorText(...)`) in the operand of a MsgBox call, unless inside forms::errorWords(...)
(which gives the error's own text where its cause has no words). What the check cannot see (a text
built elsewhere, the boxes of the forms layer) the failure sweep reads as the boxes show it
(tests/entry_walk_qt/failure_sweep_test.cpp: no engine number, none of the engine's texts). The boxes of the forms layer
itself (src/platform/) are the describer's users, not screens, and are not checked; src/tools/
(programs run at build time) is not the program.
Run by the test suite (source_error_words) and alone:
  python3 scripts/check-error-words.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
NOT_SCREENS = (os.path.join("src", "platform") + os.sep, os.path.join("src", "tools") + os.sep)

from source_scan import blank, check_sources, operand

BOX = re.compile(r"(?<![\w.>])(?:forms::)?MsgBox\s*\(")
OWN_TEXT = re.compile(r"\.\s*what\s*\(\s*\)|\.\s*description\s*\(\s*\)|\bdao::errorText\s*\(")
IN_WORDS = re.compile(r"\berrorWords\s*\(")


def findings(path, code):
    code = blank(code)
    found = []
    line_of = lambda at: code.count("\n", 0, at) + 1
    for m in BOX.finditer(code):
        args = operand(code, m.end())
        # What errorWords is given is its to say.
        kept = args
        for w in IN_WORDS.finditer(args):
            kept = kept[: w.end()] + " " * len(operand(args, w.end())) + kept[w.end() + len(operand(args, w.end())):]
        if OWN_TEXT.search(kept):
            found.append((line_of(m.start()), "a box that says an error by its own text: use forms::errorWords(e)"))
    return found


# What the check must find, and what it must leave: it fails before it passes a broken pattern.
SELF_TEST = (
    'forms::MsgBox("保存できませんでした。" + std::string(e.what()), forms::vbExclamation);\n'
    'MsgBox(e.what());\n'
    'forms::MsgBox(std::string("x") +\n'
    '              err.what(), forms::vbCritical);\n'
    'forms::MsgBox("保存できませんでした。" + forms::errorWords(e), forms::vbExclamation);\n'
    '// forms::MsgBox(e.what()) in a comment\n'
    'const char* t = "MsgBox(e.what())";\n'
    'forms::MsgBox(core::FailureCause(e));\n'
    'log(e.what()); forms::MsgBox("x");\n'
    'forms::MsgBox("読めません。" + e.description());\n'
    'forms::MsgBox(dao::errorText(3049, path));\n'
)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 10, 11]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: rel.startswith(NOT_SCREENS),
                                  "boxes that say an error by its own text")


if __name__ == "__main__":
    sys.exit(main())
