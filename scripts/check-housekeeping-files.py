#!/usr/bin/env python3
"""Fails where the program names or reads one of its housekeeping files of a data folder (commit
records, locks, open records, work-file lists, work journals) other than through the shell layer's
found-file routines (src/platform/shell/found_file.h).

A shared data folder is written by every member of the office: a file found there under one of
those names may be anyone's, a link, or a named pipe, and only the found-file routines decide
whether it may be taken (owner, type, place) without blocking. What it catches, in src/:
  - a string beginning ".merovin-" anywhere but found_file.h, where every such name is given, and
    where the test that plants each kind of file under each name (tests/app) reads them;
  - in a function that uses one of those names (the constants of found_file.h, a constant of the
    file defined from one, or, in a file that uses one, the file's other names of its entries),
    a read of a file of its own: std::ifstream, std::fstream, fopen, ::open, ::openat, opendir.
Run by the test suite (source_housekeeping_files) and alone:
  python3 scripts/check-housekeeping-files.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
NAMES_HEADER = os.path.join("src", "platform", "shell", "found_file.h")
NAMES_CODE = os.path.join("src", "platform", "shell", "found_file.cpp")

LITERAL = re.compile(r'"\.merovin-')
HEADER_CONSTANT = re.compile(r"inline constexpr const char\* (k\w+) =")
LOCAL_CONSTANT = re.compile(r"constexpr const char\* (\w+) = (?:shell::)?(\w+);")
FILE_CONSTANT = re.compile(r"constexpr const char\* (\w+) = \"")
READ = re.compile(r"std::w?i?fstream\b|\bfopen\s*\(|::open\s*\(|::openat\s*\(|\bopendir\s*\(")
COMMENT = re.compile(r"//.*$")


def functions(lines):
    """(first line number, body lines) of each function body written at the file's outer level
    (a line ending in "{" at column 0 that opens no namespace, class or enum, up to its "}")."""
    start = None
    for n, line in enumerate(lines, 1):
        if start is None:
            if line.rstrip().endswith("{") and line[:1] not in ("", " ", "\t", "#", "/", "}") and not re.match(
                r"(namespace|struct|class|enum|union|extern)\b", line
            ):
                start = n
        elif line.rstrip() == "}":
            yield start, lines[start - 1 : n]
            start = None


def main():
    with open(os.path.join(ROOT, NAMES_HEADER), encoding="utf-8") as f:
        names = set(HEADER_CONSTANT.findall(f.read()))
    problems = []
    checked = 0
    for folder, _, files in os.walk(os.path.join(ROOT, "src")):
        for name in sorted(files):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            if rel == NAMES_CODE:
                continue
            checked += 1
            with open(path, encoding="utf-8") as f:
                lines = f.read().split("\n")
            code = [COMMENT.sub("", line) for line in lines]
            if rel != NAMES_HEADER:
                for n, line in enumerate(code, 1):
                    if LITERAL.search(line):
                        problems.append(f"{rel}:{n}: a housekeeping name given here and not in {NAMES_HEADER}")
            used = set(names)
            for line in code:
                m = LOCAL_CONSTANT.search(line)
                if m and m.group(2) in names:
                    used.add(m.group(1))
            if len(used) > len(names) or any(re.search(r"\bshell::" + n + r"\b", line) for line in code for n in names):
                for line in lines:
                    m = FILE_CONSTANT.search(line)
                    if m:
                        used.add(m.group(1))
            pattern = re.compile(r"\b(" + "|".join(sorted(used)) + r")\b") if used else None
            for start, body in functions(code):
                text = "\n".join(body)
                if pattern and pattern.search(text):
                    for k, line in enumerate(body):
                        if READ.search(line):
                            problems.append(
                                f"{rel}:{start + k}: reads a housekeeping file itself (shell::openFoundFile decides)"
                            )
    for p in problems:
        print(p)
    print(f"{checked} files checked, {len(problems)} housekeeping files read or named outside the found-file routines")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
