#!/usr/bin/env python3
"""Fails where anything in src/ lets go of a file (moves it to the trash, removes it, renames over
its name, opens it truncated) other than through the one routine that replaces what a user has
(shell::Replacement in src/platform/shell/, with core::FileWorkSet over it for the data folders),
but for the short list of exceptions below, each with its reason: work files the program made
itself, housekeeping files of its own, and what the user asked to be deleted.

What it catches, in the code without comments and strings:
  - a move to the trash: moveToTrash, the file services ShellDelete, DeleteFileIfExists,
    DeleteFiles, DeleteFilesQuietly, ReplaceFolder, and shell::fileDelete;
  - a removal: std::filesystem::remove and remove_all, remove and unlink (and unlinkat), rmdir,
    QFile::remove, QDir::removeRecursively;
  - a rename that may take an existing name: std::filesystem::rename, rename, renameat,
    ShellRename, ShellMove, shell::fileRename and fileMove (shell::renameNoReplace never does);
  - a truncating open: O_TRUNC, truncate and ftruncate, QIODevice::Truncate (std::ofstream and a
    writing fopen are refused outside the shell layer by check-file-creation.py).
An exception names a file and a function in it (or "*" for the whole file) with the number of
findings it covers: one more in that function fails the check until it is looked at.

The tools that use the routine (the files that call shell::Replacement or core::FileWorkSet) are
each named, with their tests, in the list of tools of the failure tests in tests/README.md ("Tools
that write over, move, rename or remove what a user has"); a tool missing there fails the check.

Run by the test suite (source_file_replacing) and alone:
  python3 scripts/check-file-replacing.py [root]
"""
import importlib.util
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
SHARED = os.path.join("src", "platform", "shell") + os.sep
NOT_THE_PROGRAM = os.path.join("src", "tools") + os.sep
ROUTINE = {os.path.join("src", "core", "db", "file_work.cpp"), os.path.join("src", "core", "db", "file_work.h")}

_spec = importlib.util.spec_from_file_location("number_check", os.path.join(HERE, "check-number-conversions.py"))
_numbers = importlib.util.module_from_spec(_spec)
_saved_argv = sys.argv
sys.argv = sys.argv[:1]
_spec.loader.exec_module(_numbers)
sys.argv = _saved_argv
blank, operand = _numbers.blank, _numbers.operand

TRASH = re.compile(
    r"(?<![\w.>])(?:\w+::)*(moveToTrash|ShellDelete|DeleteFileIfExists|DeleteFiles|DeleteFilesQuietly|ReplaceFolder|fileDelete)\s*\(")
FS_REMOVE = re.compile(r"(?<![\w.>])(?:std::)?(?:filesystem|fs)::(remove|remove_all|rename)\s*\(")
SYS_CALL = re.compile(r"(?<![\w.>])(?:::\s*|std::)(remove|rename|unlink|unlinkat|rmdir|renameat|renameat2|truncate|ftruncate)\s*\(")
SHELL_MOVE = re.compile(r"(?<![\w.>])(?:\w+::)*(ShellRename|ShellMove|fileRename|fileMove)\s*\(")
TRUNCATE = re.compile(r"\bO_TRUNC\b|\bQIODevice::Truncate\b")
QT_REMOVE = re.compile(r"\bQFile::(remove|rename)\s*\(|(?:\.|->)\s*removeRecursively\s*\(")
CALLS_ROUTINE = re.compile(r"\bshell::Replacement\b|\bFileWorkSet\b")

# (file, function or "*", findings, why). Each is a thing of the program's own, or what the user asked.
EXCEPTIONS = [
]


def functions(code):
    """(first line, last line, name) of each function body written at the file's outer level or as
    a method of a class of the file (a line at column 0, or indented once, that ends in "{" and
    opens no namespace, class, enum or block of a statement, up to the "}" at its indentation), and
    of each one-line function at column 0."""
    lines = code.split("\n")
    out = []

    def signature_start(n):
        first = n
        while first > 1 and lines[first - 2].strip() and not lines[first - 2].rstrip().endswith((";", "}", "{", ":")):
            first -= 1
        return first

    for indent in ("", "    "):
        start = None
        for n, line in enumerate(lines, 1):
            if start is None:
                if line.rstrip().endswith("{"):
                    first = signature_start(n)
                    head = lines[first - 1]
                    body = head[len(indent):]
                    if (not head.startswith(indent) or body[:1] in ("", " ", "\t", "#", "/", "}") or
                            re.match(r"(namespace|struct|class|enum|union|extern|if|for|while|switch|do|else|try|catch|return)\b", body)):
                        continue
                    if "(" in " ".join(lines[first - 1 : n]):
                        start = n
                elif not indent and line[:1] not in ("", " ", "\t", "#", "/", "}") and re.search(
                        r"\)\s*(?:const\s*)?(?:noexcept\s*)?\{.*\}\s*$", line):
                    m = re.search(r"([\w:~]+)\s*\(", line)
                    out.append((n, n, m.group(1).split("::")[-1] if m else ""))
            elif line.rstrip() == indent + "}" or line.startswith(indent + "};"):
                first = signature_start(start)
                signature = " ".join(lines[first - 1 : start])
                m = re.search(r"([\w:~]+)\s*\(", signature)
                name = m.group(1).split("::")[-1] if m else ""
                out.append((start, n, name))
                start = None
    return out


def findings(path, code):
    code = blank(code)
    found = []
    line_of = lambda at: code.count("\n", 0, at) + 1
    for m in TRASH.finditer(code):
        found.append((line_of(m.start()), m.group(1) + " lets a file go: replace through shell::Replacement"))
    for m in FS_REMOVE.finditer(code):
        found.append((line_of(m.start()), "std::filesystem::" + m.group(1) + ": replace through shell::Replacement"))
    for m in SYS_CALL.finditer(code):
        # std::remove(first, last, value) is the algorithm, not the file's removal.
        if m.group(1) == "remove" and "," in operand(code, m.end()):
            continue
        found.append((line_of(m.start()), m.group(1) + " lets a file go: replace through shell::Replacement"))
    for m in SHELL_MOVE.finditer(code):
        found.append((line_of(m.start()), m.group(1) + " may rename over a file: replace through shell::Replacement"))
    for m in TRUNCATE.finditer(code):
        found.append((line_of(m.start()), "a file opened truncated: write it through shell::Replacement"))
    for m in QT_REMOVE.finditer(code):
        found.append((line_of(m.start()), "Qt's removal or rename: replace through shell::Replacement"))
    return sorted(set(found))


def function_of(spans, line):
    """The innermost function holding the line."""
    best = None
    for first, last, name in spans:
        if name and first <= line <= last and (best is None or last - first < best[1] - best[0]):
            best = (first, last, name)
    return best[2] if best else ""


SELF_TEST = (
    'shell::moveToTrash(path);\n'
    'fs::remove(e.path(), ec);\n'
    '::unlink(p.c_str());\n'
    'std::filesystem::rename(a, b, ec);\n'
    'mdlFileOperaiotn::ShellDelete(path, 80);\n'
    'int fd = shell::createFile(p, O_WRONLY | O_TRUNC, 0600);\n'
    'if (::rename(a.c_str(), b.c_str()) != 0) return;\n'
    'mdlFileOperaiotn::ShellRename(a, b, 16);\n'
    '// fs::remove(x) in a comment\n'
    'const char* s = "::unlink(";\n'
    'v.erase(std::remove(v.begin(), v.end(), x), v.end());\n'
    'shell::renameNoReplace(a, b);\n'
    'list.remove(3); names.rename(x);\n'
)


def readme_tools(root):
    """The source files named in tests/README.md's list of the tools of the failure tests."""
    with open(os.path.join(root, "tests", "README.md"), encoding="utf-8") as f:
        text = f.read()
    start = text.find("Tools that write over, move, rename or remove what a user has")
    end = text.find("By hand:", start)
    if start < 0 or end < 0:
        return None, []
    section = text[start:end]
    return set(re.findall(r"`(src/[^`]+)`", section)), re.findall(r"`(tests/[^`]+\.cpp)`", section)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 4, 5, 6, 7, 8]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    allowed = {}
    for path, function, count, why in EXCEPTIONS:
        if not why:
            print(f"the exception {path} {function} gives no reason", file=sys.stderr)
            return 1
        allowed[(path, function)] = count
    used = {}
    callers = []
    problems = 0
    checked = 0
    for folder, _, names in os.walk(os.path.join(ROOT, "src")):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, ROOT)
            if rel.startswith(SHARED) or rel.startswith(NOT_THE_PROGRAM):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                raw = f.read()
            checked += 1
            if rel.endswith(".cpp") and rel not in ROUTINE and CALLS_ROUTINE.search(blank(raw)):
                callers.append(rel)
            if rel in ROUTINE:
                continue
            spans = functions(blank(raw))
            for line, why in findings(rel, raw):
                fn = function_of(spans, line)
                key = (rel, fn) if (rel, fn) in allowed else (rel, "*") if (rel, "*") in allowed else None
                if key is None:
                    print(f"{rel}:{line}: {why}" + (f" (in {fn})" if fn else ""))
                    problems += 1
                    continue
                used[key] = used.get(key, 0) + 1
    for key, count in allowed.items():
        if used.get(key, 0) != count:
            print(f"{key[0]}: the exception for {key[1]} covers {count} findings, {used.get(key, 0)} found: look at what changed")
            problems += 1
    named, tests = readme_tools(ROOT)
    if named is None:
        print("tests/README.md has no list of the tools of the failure tests", file=sys.stderr)
        return 1
    for rel in sorted(callers):
        if rel not in named:
            print(f"{rel}: replaces files through the routine but is not in the tools of the failure tests (tests/README.md)")
            problems += 1
    for t in tests:
        if not os.path.exists(os.path.join(ROOT, t)):
            print(f"tests/README.md names {t}, which does not exist")
            problems += 1
    if checked == 0:
        print("no sources found under " + os.path.join(ROOT, "src"), file=sys.stderr)
        return 1
    print(f"{checked} files checked, {problems} files let go outside the routine or tools untested")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
