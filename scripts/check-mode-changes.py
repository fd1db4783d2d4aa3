#!/usr/bin/env python3
"""Fails where anything in src/ changes a file's mode or owner by a path that a link may stand at.

chmod and chown follow a link: another member of a shared folder who puts a link in the place of
a file between a look at it and the change (or in the place of a work file of the program's) gets
the file it leads to, one of the user's own, given the group's permissions or group. A mode or an
owner is changed through a handle (fchmod, fchown, fchownat with AT_EMPTY_PATH), by a name that is
never followed (lchown, fchmodat or fchownat with AT_SYMLINK_NOFOLLOW), or through the shell's
routines (shell::keepPrivate, shell::shareWithFolder, shell::keepFileAttributes). What it catches, in
the code without comments and strings:
  - chmod, chown and lchmod called by a path;
  - fchmodat and fchownat without AT_SYMLINK_NOFOLLOW or AT_EMPTY_PATH in their flags.
A call that is none of these for a reason (the system's own name of a handle, /proc/self/fd/N) is
marked on its line or the comment lines just above it: "no link followed: <reason>".
src/tools/ (programs run at build time) is not the program and is not checked.
Run by the test suite (source_mode_changes) and alone:
  python3 scripts/check-mode-changes.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
NOT_THE_PROGRAM = os.path.join("src", "tools") + os.sep

from source_scan import blank, check_sources, operand

BY_PATH = re.compile(r"(?<![\w.>])(?:::\s*|std::\s*)?(chmod|chown|lchmod)\s*\(")
AT_CALL = re.compile(r"(?<![\w.>])(?:::\s*)?(fchmodat|fchownat)\s*\(")
NOT_FOLLOWED = re.compile(r"\b(AT_SYMLINK_NOFOLLOW|AT_EMPTY_PATH)\b")
MARK = re.compile(r"//.*\bno link followed:\s*(\S.*)?$")


def marked(raw_lines, line):
    """Whether the call's line, or the comment lines just above it, carry the mark with a reason."""
    at = line - 1
    if MARK.search(raw_lines[at]) and MARK.search(raw_lines[at]).group(1):
        return True
    at -= 1
    while at >= 0 and raw_lines[at].strip().startswith("//"):
        m = MARK.search(raw_lines[at])
        if m and m.group(1):
            return True
        at -= 1
    return False


def findings(path, code):
    raw_lines = code.split("\n")
    code = blank(code)
    found = []
    line_of = lambda at: code.count("\n", 0, at) + 1
    for m in BY_PATH.finditer(code):
        line = line_of(m.start())
        if not marked(raw_lines, line):
            found.append((line, m.group(1) + " follows a link at the path: change it through a handle or with AT_SYMLINK_NOFOLLOW"))
    for m in AT_CALL.finditer(code):
        line = line_of(m.start())
        if not NOT_FOLLOWED.search(operand(code, m.end())) and not marked(raw_lines, line):
            found.append((line, m.group(1) + " without AT_SYMLINK_NOFOLLOW follows a link at the path"))
    return sorted(found)


# What the check must find, and what it must leave: it fails before it passes a broken pattern.
SELF_TEST = (
    'if (::chmod(path.c_str(), 0600) != 0) return;\n'
    'chown(temp.c_str(), st.st_uid, st.st_gid);\n'
    '::fchmodat(AT_FDCWD, name, mode, 0);\n'
    'std::chmod(p, m);\n'
    '// ::chmod(x) in a comment\n'
    'const char* e = "chmod 600 the file";\n'
    '::fchmod(fd, 0600); ::fchown(fd, -1, g); ::lchown(p, u, g);\n'
    '::fchmodat(AT_FDCWD, p, 0700, AT_SYMLINK_NOFOLLOW);\n'
    '::fchownat(named, "", -1, g, AT_EMPTY_PATH);\n'
    'return ::chmod(self, mode);  // no link followed: the handle\'s own name\n'
    'changeModeOf(fd, m); w.chmod_done();\n'
)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 4]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: rel.startswith(NOT_THE_PROGRAM),
                         "modes or owners changed through a link")


if __name__ == "__main__":
    sys.exit(main())
