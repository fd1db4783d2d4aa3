#!/usr/bin/env python3
"""Fails on a file, folder or link made anywhere in src/ but through the shell layer's routines
(src/platform/shell/: SafeWriter, writeFileSafely, copyFileSafely, copyFilesSafely, placeFilesSafely,
createTemporaryFile, createTemporaryFolder, createFolders, createFolder, createFile, createUniqueFile).

Those routines make what they create in a data folder an office shares (group-writable or
set-group-id) the group's to write as the folder is, whatever the umask; a file made any other way
takes the umask's mode there, and another user of the office cannot save into it. What it catches, in
the code without comments and strings:
  - mkdir, mkdirat, creat, mkstemp and its kin, mkdtemp and tmpfile called directly (a second
    name of a file, link, keeps that file's mode and is left alone);
  - O_CREAT anywhere (an open, an openat, a spawned program's output);
  - fopen or freopen with a mode that writes ("w", "a" or "+") (fdopen takes a file made already);
  - std::ofstream, std::fstream and their wide forms;
  - std::filesystem's create_directory, create_directories, copy, copy_file, copy_symlink,
    create_symlink and create_directory_symlink;
  - Qt's QSaveFile, QTemporaryFile, QTemporaryDir, QDir::mkdir and mkpath, a picture saved by its
    file name, and a QFile opened to write by its name (one opened on a descriptor that a shell
    routine made is left alone).
src/tools/ (programs run at build time) is not the program and is not checked.
Run by the test suite (source_file_creation) and alone:
  python3 scripts/check-file-creation.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
SHARED = os.path.join("src", "platform", "shell") + os.sep
NOT_THE_PROGRAM = os.path.join("src", "tools") + os.sep

from source_scan import blank, check_sources, operand

SYSTEM_CALL = re.compile(
    r"(?<![\w.>])(?:::\s*)?(mkdir|mkdirat|mkstemp|mkstemps|mkostemp|mkostemps|mkdtemp|tmpfile)\s*\(|::\s*(creat)\s*\(")
CREATE_FLAG = re.compile(r"\bO_CREAT\b")
STDIO_OPEN = re.compile(r"(?<![\w.>])(?:::\s*|std::)?(fopen|freopen)\s*\(")
STREAM = re.compile(r"(?<![\w.><])(?:std::)?(w?ofstream|w?fstream|basic_ofstream|basic_fstream)\b")
FS_CALL = re.compile(
    r"(?<![\w.>])(?:(?:std::)?(?:filesystem|fs)::)?"
    r"(create_directory|create_directories|copy_file|copy_symlink|create_symlink|create_directory_symlink)\s*\(")
FS_COPY = re.compile(r"(?<![\w.>])(?:std::)?(?:filesystem|fs)::copy\s*\(")
QT_MAKER = re.compile(r"\b(QSaveFile|QTemporaryFile|QTemporaryDir)\b|\b(?:QDir\b[^;]*?|\.|->)\s*(mkpath|mkdir)\s*\(")
QT_FILE = re.compile(r"\bQFile\s*[>*&]*\s+(\w+)|(\w+)\s*=\s*std::make_unique<QFile>")
QT_WRITE = re.compile(r"\b(WriteOnly|ReadWrite|Append|Truncate)\b")
QT_SAVE = re.compile(r"(?:\.|->)\s*save\s*\(\s*(?:QString|QStringLiteral|u\")")


def first_argument(text):
    depth = 0
    for i, c in enumerate(text):
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            return text[:i]
    return text


def findings(path, code):
    raw = code
    code = blank(code)
    found = []
    line_of = lambda at: code.count("\n", 0, at) + 1
    for m in SYSTEM_CALL.finditer(code):
        found.append((line_of(m.start()), (m.group(1) or m.group(2)) + " makes an entry by itself: use the shell routines"))
    for m in CREATE_FLAG.finditer(code):
        found.append((line_of(m.start()), "a file made with O_CREAT: use shell::createFile"))
    for m in STDIO_OPEN.finditer(code):
        # The mode is a string, read from the code as written.
        args = operand(raw, m.end())
        mode = re.findall(r'"([^"]*)"', args)
        if not mode or re.search(r"[wa+]", mode[-1]):
            found.append((line_of(m.start()), m.group(1) + " to write: use shell::SafeWriter or shell::createFile"))
    for m in STREAM.finditer(code):
        found.append((line_of(m.start()), "std::" + m.group(1) + " makes its file by itself: use shell::SafeWriter"))
    for m in FS_CALL.finditer(code):
        found.append((line_of(m.start()), m.group(1) + ": use shell::createFolders or shell::copyFileSafely"))
    for m in FS_COPY.finditer(code):
        found.append((line_of(m.start()), "std::filesystem::copy: use shell::fileCopy"))
    for m in QT_MAKER.finditer(code):
        found.append((line_of(m.start()), (m.group(1) or m.group(2)) + ": use the shell routines"))
    for m in QT_SAVE.finditer(code):
        found.append((line_of(m.start()), "a picture saved by its file name: use shell::writeFileSafely"))
    names = {a or b for a, b in QT_FILE.findall(code)}
    for name in sorted(names):
        for m in re.finditer(r"\b" + name + r"\s*(?:\.|->)\s*open\s*\(", code):
            args = operand(code, m.end())
            if QT_WRITE.search(args) and "fd" not in first_argument(args):
                found.append((line_of(m.start()), "a QFile opened by name to write: use shell::SafeWriter"))
    return sorted(found)


# What the check must find, and what it must leave: it fails before it passes a broken pattern.
SELF_TEST = (
    'if (::mkdir(folder.c_str(), 0700) != 0) return;\n'
    'int fd = ::open(p.c_str(), O_WRONLY | O_CREAT, 0666);\n'
    'std::FILE* out = std::fopen(archive.c_str(), "wb");\n'
    'std::ofstream out(temp, std::ios::binary);\n'
    'fs::create_directories(folder, ec);\n'
    'std::filesystem::copy_file(from, to, ec);\n'
    'fs::copy(folder, work, fs::copy_options::recursive, ec);\n'
    'QFile f(path); f.open(QIODevice::WriteOnly);\n'
    'picture.save(QString::fromStdString(path), "PNG");\n'
    '// ::mkdir(x) and O_CREAT in a comment\n'
    'const char* e = "std::ofstream and fs::copy_file(";\n'
    'std::FILE* in = std::fopen(path.c_str(), "rb");\n'
    'std::ifstream in(path);\n'
    'shell::createFolders(folder); shell::copyFileSafely(a, b);\n'
    'file_->open(out_.fd(), QIODevice::WriteOnly, QFileDevice::DontCloseHandle);\n'
    'buffer.open(QIODevice::WriteOnly);\n'
    'names.link(x); w.copy_file_list();\n'
)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 4, 5, 6, 7, 8, 9]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: rel.startswith(SHARED) or rel.startswith(NOT_THE_PROGRAM),
                                  "files or folders made outside the shell routines")


if __name__ == "__main__":
    sys.exit(main())
