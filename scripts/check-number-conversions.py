#!/usr/bin/env python3
"""Fails on a number from a file or a stored field made an integer by a plain cast or an unchecked
parser anywhere in src/ but the one checked conversion (src/platform/text/whole_number.h).

A plain cast of NaN, an infinity or a value beyond the type is undefined, atoi and its kin are
undefined or throw beyond their type, and a damaged or foreign file can hold any such figure
("1e30", "99999999999"). What it catches, in the code without comments and strings:
  - any call of atoi, atol, atoll, stoi, stol, stoll, stoul, stoull, strtol, strtoll, strtoul or
    strtoull: text::leadingWholeNumber reads a text as they do, checked;
  - a cast to an integer type (static_cast<T>(...) or T(...)) whose operand is a stored field's
    double (x.toDouble(), x->toDouble()) or a text read as a number (atof, strtod, stod, vbVal,
    LeadingNumber): text::wholeNumber converts it, checked.
Run by the test suite (source_number_conversions) and alone:
  python3 scripts/check-number-conversions.py [root]
"""
import os
import re
import sys

from source_scan import blank, check_sources, operand

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))
ALLOWED = {os.path.join("src", "platform", "text", "whole_number.h")}

TEXT_TO_INTEGER = re.compile(r"(?<![\w.>])(?:std::)?(?:ato(?:i|l|ll)|sto(?:i|l|ll|ul|ull)|strto(?:l|ll|ul|ull))\s*\(")
INTEGER = r"(?:(?:unsigned\s+)?(?:int|long\s+long|long|short)|unsigned|(?:std::)?u?int(?:8|16|32|64)_t|(?:std::)?size_t|std::ptrdiff_t|pid_t|SANE_Word)"
CAST = re.compile(r"(?<![\w:.>])(?:static_cast<\s*" + INTEGER + r"\s*>\s*\(|(?:int|long|std::int16_t|std::int32_t|std::int64_t)\()")
FROM_TEXT = re.compile(r"^\s*(?:std::)?(?:atof|strtod|stod|stof)\s*\(|^\s*(?:dao::)?vbVal\s*\(|^\s*(?:QvGlobal::)?LeadingNumber\s*\(")
FIELD = re.compile(r"(?:\.|->)toDouble\s*\(\s*\)\s*$")


def findings(path, code):
    code = blank(code)
    found = []
    line_of = lambda at: code.count("\n", 0, at) + 1
    for m in TEXT_TO_INTEGER.finditer(code):
        found.append((line_of(m.start()), "a text made an integer unchecked: use text::leadingWholeNumber"))
    for m in CAST.finditer(code):
        inner = operand(code, m.end())
        if FIELD.search(inner) or FROM_TEXT.search(inner):
            found.append((line_of(m.start()), "a cast of a stored or read number to an integer: use text::wholeNumber"))
    return found


# What the check must find, and what it must leave: it fails before it passes a broken pattern.
SELF_TEST = (
    'int a = static_cast<int>(std::atof(item.c_str()));\n'
    'long b = static_cast<long>(rs["行番号"].toDouble());\n'
    'int c = std::stoi(part);\n'
    'int d = int(v->toDouble());\n'
    '// static_cast<int>(std::atof(x)) in a comment\n'
    'const char* e = "std::atoi(";\n'
    'int f = text::wholeNumber<int>(std::atof(item.c_str())).value_or(0);\n'
    'double g = std::atof(item.c_str());\n'
)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [3, 1, 2, 4]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: rel in ALLOWED, "unchecked number conversions")


if __name__ == "__main__":
    sys.exit(main())
