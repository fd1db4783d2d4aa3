#!/usr/bin/env python3
"""Fails on a file opened to read anywhere in src/ but through the shell layer's reader
(src/platform/shell/read_file.h: openToRead, readWholeFile, readFileHead) or without waiting.

A data folder an office shares holds whatever its members put under a file's name: a named pipe,
whose opening holds the program until someone writes to it, or a link to a file of the user's
elsewhere. The reader opens without blocking, takes only a regular file and follows only links of
the user's or the system's; a file opened any other way is a hang or a read outside the folder. What
it catches, in the code without comments and strings:
  - std::ifstream and its wide and basic forms;
  - fopen or freopen with a mode that reads only ("r", "rb"; a mode that writes is the file-creation
    check's);
  - open and openat of a file without O_NONBLOCK (a folder, O_DIRECTORY, and a file made with
    O_CREAT, which the file-creation check covers, are left alone);
  - a QFile opened by its name to read (one opened on a descriptor is left alone).
Files of the system itself (under /proc and /dev, named as such in the code) are no folder's
members' and are left alone, as are Qt's resources (":/...").
src/tools/ (programs run at build time) is not the program and is not checked.
Run by the test suite (source_file_reads) and alone:
  python3 scripts/check-file-reads.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
READER = os.path.join("src", "platform", "shell") + os.sep
NOT_THE_PROGRAM = os.path.join("src", "tools") + os.sep

from source_scan import blank, check_sources, operand

STREAM = re.compile(r"(?<![\w.><])(?:std::)?(w?ifstream|basic_ifstream)\b")
STDIO_OPEN = re.compile(r"(?<![\w.>])(?:::\s*|std::)?(fopen|freopen)\s*\(")
SYSTEM_OPEN = re.compile(r"(?<![\w.>])(?:::\s*)?(open|openat)\s*\(")
QT_FILE = re.compile(r"\bQFile\s*[>*&]*\s+(\w+)\s*[({]|(\w+)\s*=\s*std::make_unique<QFile>")
SYSTEM_FILE = re.compile(r'"(/proc/|/dev/|:/)')


def findings(path, code):
    raw = code
    code = blank(code)
    found = []
    line_of = lambda at: code.count("\n", 0, at) + 1
    # The object's first argument: the file it opens.
    def system(at):
        paren = code.find("(", at)
        return paren >= 0 and SYSTEM_FILE.search(operand(raw, paren + 1)) is not None

    for m in STREAM.finditer(code):
        if not system(m.end()):
            found.append((line_of(m.start()), "std::" + m.group(1) + " waits on a named pipe: use shell::readWholeFile"))
    for m in STDIO_OPEN.finditer(code):
        args = operand(raw, m.end())
        mode = re.findall(r'"([^"]*)"', args)
        if mode and not re.search(r"[wa+]", mode[-1]) and not SYSTEM_FILE.search(args):
            found.append((line_of(m.start()), m.group(1) + " to read waits on a named pipe: use shell::openToRead"))
    for m in SYSTEM_OPEN.finditer(code):
        args = operand(code, m.end())
        if not re.search(r"\bO_(NONBLOCK|DIRECTORY|CREAT|PATH)\b", args) and re.search(r"\bO_(RDONLY|WRONLY|RDWR)\b", args):
            if not SYSTEM_FILE.search(operand(raw, m.end())):
                found.append((line_of(m.start()), m.group(1) + " without O_NONBLOCK waits on a named pipe: use shell::openToRead"))
    names = {a or b for a, b in QT_FILE.findall(code)}
    for name in sorted(names):
        declared = re.search(r"\bQFile\s*[>*&]*\s+" + name + r"\s*[({]", code)
        if declared and system(declared.end() - 1):
            continue
        for m in re.finditer(r"\b" + name + r"\s*(?:\.|->)\s*open\s*\(", code):
            args = operand(code, m.end())
            if "ReadOnly" in args and "fd" not in args.split(",")[0]:
                found.append((line_of(m.start()), "a QFile opened by its name waits on a named pipe: open it on shell::openToRead's descriptor"))
    return sorted(found)


# What the check must find, and what it must leave: it fails before it passes a broken pattern.
SELF_TEST = (
    'std::ifstream in(path, std::ios::binary);\n'
    'std::FILE* f = std::fopen(path.c_str(), "rb");\n'
    'const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);\n'
    'QFile f(QString::fromStdString(path)); f.open(QIODevice::ReadOnly);\n'
    '// std::ifstream in(x) in a comment\n'
    'const char* e = "std::ifstream and fopen(";\n'
    'std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");\n'
    'std::ifstream random("/dev/urandom", std::ios::binary);\n'
    'std::FILE* out = std::fopen(archive.c_str(), "wb");\n'
    'int d = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);\n'
    'int k = ::open(key.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);\n'
    'QFile r(":/qtwebchannel/qwebchannel.js"); r.open(QIODevice::ReadOnly);\n'
    'QFile g; g.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);\n'
    'auto db = dao::Database::open(path); shell::readWholeFile(path, bytes);\n'
)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 4]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: rel.startswith(READER) or rel.startswith(NOT_THE_PROGRAM),
                                  "files opened to read outside the shell reader")


if __name__ == "__main__":
    sys.exit(main())
