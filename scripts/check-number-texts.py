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

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), ".."))

PRINTF = re.compile(r"%[-+#0]*(?:\d+|\*)?(?:\.(?:\d+|\*))?(?:l|L)?[fFeE]")
FORMAT = re.compile(r"\{[^{}]*:[^{}]*\.\d+[fFeE]\}")
CODE = re.compile(r"std::fixed|std::setprecision|QString::number\s*\([^;]*,\s*'[fFeE]'|\.arg\s*\([^;]*,\s*'[fFeE]'")


def split(code):
    """The code with comments turned into spaces, and the string literals found (offset, text)."""
    out = []
    literals = []
    i, n = 0, len(code)
    while i < n:
        c = code[i]
        if code.startswith("//", i):
            j = code.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif code.startswith("/*", i):
            j = code.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", code[i:j]))
            i = j
        elif c == "R" and code.startswith('R"', i) and (i == 0 or not (code[i - 1].isalnum() or code[i - 1] == "_")):
            k = code.find("(", i)
            delim = code[i + 2:k]
            j = code.find(")" + delim + '"', k)
            j = n if j < 0 else j + len(delim) + 2
            literals.append((i, code[k + 1:j - len(delim) - 2]))
            out.append(re.sub(r"[^\n]", " ", code[i:j]))
            i = j
        elif c == "'":
            j = i + 1
            while j < n and code[j] != c and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(code[i:j])
            i = j
        elif c == '"':
            j = i + 1
            while j < n and code[j] != c and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            literals.append((i, code[i + 1:j]))
            j = min(j + 1, n)
            out.append('"' + " " * max(j - i - 2, 0) + '"' if j - i >= 2 else code[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out), literals


def findings(code):
    blanked, literals = split(code)
    line_of = lambda at: code.count("\n", 0, at) + 1
    found = []
    for at, text in literals:
        # "%%" is a percent sign, not a conversion.
        bare = text.replace("%%", "")
        if PRINTF.search(bare) or FORMAT.search(text):
            found.append((line_of(at), "a number written with printf's rounding: use text::FixedDecimals"))
    for m in CODE.finditer(blanked):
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
    if [line for line, _ in findings(SELF_TEST)] != [1, 2, 3, 6, 7]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    bad = 0
    checked = 0
    for folder, _, names in os.walk(os.path.join(ROOT, "src")):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            with open(path, encoding="utf-8", errors="replace") as f:
                code = f.read()
            checked += 1
            for line, why in findings(code):
                print(f"{rel}:{line}: {why}")
                bad += 1
    if checked == 0:
        print("no sources found under " + os.path.join(ROOT, "src"), file=sys.stderr)
        return 1
    print(f"{checked} files checked, {bad} numbers written with another rounding")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
