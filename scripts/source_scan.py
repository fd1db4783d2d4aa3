"""What the source checks share: the code without comments and strings, a call's operand, and the
walk over the sources that prints each finding and gives the exit status."""
import os
import re
import sys


def blank(code):
    """The code with comments, strings and character literals turned into spaces (lines kept)."""
    out = []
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
            out.append(re.sub(r"[^\n]", " ", code[i:j]))
            i = j
        elif c in "\"'":
            j = i + 1
            while j < n and code[j] != c and code[j] != "\n":
                j += 2 if code[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(c + " " * (j - i - 2) + c if j - i >= 2 else code[i:j])
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def operand(code, start):
    """The text between the parenthesis opened just before `start` and the one that closes it."""
    depth = 1
    for j in range(start, len(code)):
        if code[j] == "(":
            depth += 1
        elif code[j] == ")":
            depth -= 1
            if depth == 0:
                return code[start:j]
    return ""


def check_sources(root, findings, skipped, what):
    """Runs findings(rel, code) over every .cpp and .h file below root/src whose path (relative to
    root) skipped() does not name, prints each finding and a count of `what`, and gives the exit
    status: 1 on a finding or when there are no sources."""
    bad = 0
    checked = 0
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if skipped(rel):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                code = f.read()
            checked += 1
            for line, why in findings(rel, code):
                print(f"{rel}:{line}: {why}")
                bad += 1
    if checked == 0:
        print("no sources found under " + os.path.join(root, "src"), file=sys.stderr)
        return 1
    print(f"{checked} files checked, {bad} {what}")
    return 1 if bad else 0
