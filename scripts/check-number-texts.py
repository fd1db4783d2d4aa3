#!/usr/bin/env python3
"""Fails on a number written as text by printf's rounding anywhere in src/.

Every figure the program shows, prints or writes rounds half away from zero on its decimal form
(2.5 gives 3, 0.125 gives 0.13, 2.675 gives 2.68): text::FixedDecimals and text::PaddedWhole
(src/platform/text/decimal_text.h) and the patterns built on them (PRINT_V7::FormatPattern, the
number boxes and grid cells). printf and its kin round the binary value half to even instead
(2.5 gives 2), so a figure written through them can differ from the same figure on the screen.
What it catches, in the code without comments:
  - a printf-style fixed or exponent conversion in a string literal ("%.1f", "%02.0f", "%.*f",
    "%5.0f", "%e"), and a std::format fixed one ("{:.2f}");
  - std::fixed, std::setprecision, and QString's 'f' or 'e' number formats.
The shortest forms ("%.15g" and the like) are left alone: they round at the digits a stored number
carries, as the routine above does.
Run by the test suite (source_number_texts) and alone:
  python3 scripts/check-number-texts.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))

from source_scan import blank, check_sources

PRINTF = re.compile(r"%[-+#0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:l|L)?[fFeE]")
FORMAT = re.compile(r"\{[^{}]*:[^{}]*\.\d+[fFeE]\}")
CODE = re.compile(r"std::fixed|std::setprecision|QString::number\s*\([^;]*,\s*'[fFeE]'|\.arg\s*\([^;]*,\s*'[fFeE]'")


def findings(rel, code):
    # The blanked code keeps every string's quotes where they stand: what lies between them in the
    # code as written is the string (raw strings are blanked whole and hold no formats here).
    blanked = blank(code)
    line_of = lambda at: code.count("\n", 0, at) + 1
    found = []
    for m in re.finditer(r'"( *)"', blanked):
        text = code[m.start() + 1:m.end() - 1]
        # "%%" is a percent sign, not a conversion.
        if PRINTF.search(text.replace("%%", "")) or FORMAT.search(text):
            found.append((line_of(m.start()), "a number written with printf's rounding: use text::FixedDecimals"))
    # The character literals of Qt's formats ('f') are blanked too: the code as written, outside
    # comments and strings.
    for m in CODE.finditer(code):
        if blanked[m.start()] != code[m.start()]:
            continue
        found.append((line_of(m.start()), "a number written with the stream's or Qt's rounding: use text::FixedDecimals"))
    return sorted(found)


# What the check must find, and what it must leave: it fails before it passes a broken pattern.
SELF_TEST = (
    'std::snprintf(b, sizeof b, "%.1f", v);\n'
    'std::snprintf(b, sizeof b, "%02.0f%03.0f", a, c);\n'
    'out << std::fixed << v;\n'
    'std::snprintf(b, sizeof b, "%.15g", v);  // "%.2f" in a comment\n'
    'std::snprintf(b, sizeof b, "%d%%", n);\n'
    's = QString::number(v, \'f\', 2);\n'
    'std::snprintf(b, sizeof b, "%.*f", n, v);\n'
)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 6, 7]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: False, "numbers written with another rounding")


if __name__ == "__main__":
    sys.exit(main())
