#!/usr/bin/env python3
"""Fails where anything in src/ can remove, rename, truncate or write over a file other than through
the one routine that replaces what a user has (shell::Replacement, with core::FileWorkSet over it for
the data folders), unless the call is an exception marked at its call site with its reason.

It judges what reaches the file system, not a list of the program's function names. A finding is:
  - a call of the C library or the system that can let a file go or write over it: unlink,
    unlinkat, rename, renameat, renameat2, remove (qualified, or given a C string or a literal),
    rmdir, truncate, ftruncate, link, linkat, copy_file_range, creat; an open with O_TRUNC, or with
    O_CREAT but not O_EXCL (an existing file opened to write), or O_WRONLY/O_RDWR without O_CREAT (a
    file written in place: any open, a member's too, or the flags kept for one; flags given to a
    routine of the program's own are judged in its body); fopen and freopen with a mode that writes
    ("w", "a", "+"); std::ofstream and std::fstream;
  - std::filesystem's remove, remove_all, rename and resize_file (by any name the file gives the
    namespace), and a copy that may write over a file (copy_options::overwrite_existing or
    update_existing);
  - Qt's QFile remove, rename, copy, resize, link and moveToTrash, a QFile, QSaveFile or
    QTemporaryFile opened to write without NewOnly, QSaveFile itself, QDir remove, rename, rmdir,
    rmpath and removeRecursively, QIODevice::Truncate, and the same of a QFile or QDir made for the
    call;
  - a call of any function of the program's own that holds a finding not excepted at its call site
    (a wrapper: a file service, the trash, a writer that renames its temporary over the target),
    followed from caller to caller to where the call is excepted or reaches the top. A wrapper is
    found by the check itself; it is called by its name, a method by the type the file declares its
    object of (or a destructor by the objects of its class), a reference by its qualified name (or,
    unqualified, its address or the name given to a pointer or a std::function). A
    macro is judged like a function: its body's calls, and its uses by its name.
Not findings: shell::putInPlace with its last argument false, shell::copyFilesSafely with its second
(replace) false, and shell::createFile asked for O_EXCL (they never take a name that is there);
anything inside the routine's own implementation (ROUTINE).

Marks, in a comment on the call's line or on the comment lines just above it:
  "lets go: <reason>"      an exception: the call is accepted there for that reason and its function
                           is not a wrapper on its account (a work file of the program's own, a
                           housekeeping file, what the user asked to delete, a write that never
                           takes a name that is there);
  "lets go for its callers" the function is a wrapper: the call is answered for where it is called.
A mark with no reason, or on a line where nothing is found, fails the check.

The tools that use the routine (the files that call shell::Replacement or core::FileWorkSet) are
each named, with their tests, in the list of tools of the failure tests in tests/README.md ("Tools
that write over, move, rename or remove what a user has"); a tool missing there fails the check.

Before the sources, the check runs over its own fixture (tests/data/file_replacing/): every line
marked /* finds */ there must be found and nothing else.

Run by the test suite (source_file_replacing) and alone:
  python3 scripts/check-file-replacing.py [root]           the check
  python3 scripts/check-file-replacing.py --list [root]    every exception kept, with its reason
"""
import bisect
import itertools
import os
import re
import shutil
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ARGS = [a for a in sys.argv[1:] if not a.startswith("--")]
LIST = "--list" in sys.argv[1:]
OPTIONS = dict(a[2:].split("=", 1) for a in sys.argv[1:] if a.startswith("--") and "=" in a)
# The program folder of a build (its executable and the module it loads), and the check's compiled
# fixture: with them the check reads what the built program calls as well as its text.
PROGRAM = OPTIONS.get("program")
FIXTURE_PROGRAM = OPTIONS.get("fixture-program")
ROOT = os.path.abspath(ARGS[0] if ARGS else os.path.join(HERE, ".."))
FIXTURE = os.path.join(HERE, "..", "tests", "data", "file_replacing")
PROGRAM_FIXTURE = os.path.join(FIXTURE, "program")
NOT_THE_PROGRAM = os.path.join("src", "tools") + os.sep

# The routine's own implementation: file -> the functions of it that are not the routine's.
ROUTINE = {
    os.path.join("src", "platform", "shell", "replacement.cpp"): {"putInPlace"},
    os.path.join("src", "platform", "shell", "replacement.h"): set(),
    os.path.join("src", "core", "db", "file_work.cpp"): set(),
    os.path.join("src", "core", "db", "file_work.h"): set(),
}
# Wrappers that never take a name that is there when called so: putInPlace with its last argument
# false, copyFilesSafely with its second (`replace`) false whatever follows it, or asked to make a new
# file (O_EXCL).
NEVER_REPLACING_WHEN = {
    "putInPlace": lambda args: last_argument(args) == "false",
    "copyFilesSafely": lambda args: top_level_arguments(args)[1:2] == ["false"],
    "createFile": lambda args: re.search(r"\bO_EXCL\b", args) is not None,
}

from source_scan import blank, operand

EXCEPTION_MARK = re.compile(r"//.*?\blets go:\s*(.*)$")
WRAPPER_MARK = re.compile(r"//.*?\blets go for its callers\b")
FINDS_MARK = re.compile(r"/\*\s*finds\s*\*/")

SYS_CALL = re.compile(
    r"(?<![\w.>:])(::\s*|std::)?(unlink|unlinkat|rename|renameat|renameat2|remove|rmdir|truncate|ftruncate|link|linkat|"
    r"copy_file_range|creat)\s*\(")
# Unqualified, remove and link are too often a member's or a list's to be told apart.
BARE_TOO_COMMON = {"remove", "link"}
FS_CALL = r"(?<![\w.>])(?:std::)?(?:filesystem|fs{aliases})::(remove|remove_all|rename|resize_file)\s*\("
FS_ALIAS = re.compile(r"\bnamespace\s+(\w+)\s*=\s*(?:::)?std::filesystem\s*;")
FS_OVERWRITE = re.compile(r"\bcopy_options::(overwrite_existing|update_existing)\b")
TRUNCATING = re.compile(r"\bO_TRUNC\b|\b(?:QIODevice|QFile|QFileDevice)::Truncate\b|\bios(?:_base)?::trunc\b")
CREATING = re.compile(r"\bO_CREAT\b")
WRITE_FLAGS = re.compile(r"\bO_(?:WRONLY|RDWR)\b")
STDIO_OPEN = re.compile(r"(?<![\w.>])(?:::\s*|std::)?(fopen|freopen)\s*\(")
STREAM = re.compile(r"(?<![\w.><])(?:std::)?(w?ofstream|w?fstream|basic_ofstream|basic_fstream)\b")
QT_STATIC = re.compile(r"\bQ(?:File|Dir)::(remove|rename|copy|resize|link|moveToTrash|removeRecursively)\s*\(")
QT_SAVEFILE = re.compile(r"\bQSaveFile\b")
QT_ANY_OBJECT = re.compile(r"(?:\.|->)\s*(removeRecursively|moveToTrash|rmpath|rmdir)\s*\(")
QT_TEMP_DIR = re.compile(r"\bQDir\s*\([^;{}]*?\)\s*\.\s*(remove|rename|rmdir|removeRecursively)\s*\(")
QT_TEMP_FILE = re.compile(r"\bQ(?:File|SaveFile|TemporaryFile)\s*[({][^;{}]*?[)}]\s*\.\s*(remove|rename|copy|resize|link|moveToTrash|open)\s*\(")
QT_TYPES = ("QFile", "QSaveFile", "QTemporaryFile", "QDir", "QFileDevice")
QT_METHODS = {"remove", "rename", "copy", "resize", "link", "moveToTrash", "removeRecursively", "rmdir", "rmpath"}
QT_WRITE = re.compile(r"\b(WriteOnly|ReadWrite|Append|Truncate)\b")
WRITER_MADE = re.compile(r"\bSafeWriter\s+\w+\s*[({]\s*(?=[^\s)}])|make_unique\s*<\s*(?:shell::)?SafeWriter\s*>\s*\(\s*(?=[^\s)])")
CALLS_ROUTINE = re.compile(r"\bshell::(?:Replacement|replaceFile|replaceByCopy)\b|\bFileWorkSet\b")

KEYWORDS = {"if", "for", "while", "switch", "return", "sizeof", "catch", "decltype", "alignof", "static_assert",
            "noexcept", "throw", "new", "delete", "typeid", "co_return", "co_await", "assert", "defined", "alignas",
            "static_cast", "reinterpret_cast", "const_cast", "dynamic_cast", "operator"}


MACRO = re.compile(r"^[ \t]*#[ \t]*define[ \t]+(\w+)(\([^)\n]*\))?", re.M)


def macro_bodies(code):
    """The code with only the bodies of its macros left (lines and offsets kept), and (name, start,
    end) of each macro that has a body: a macro is judged like a function, and called by its name."""
    text = re.sub(r"[^\n]", " ", code)
    macros = []
    pieces = []
    for m in MACRO.finditer(code):
        end = m.end()
        while True:
            nl = code.find("\n", end)
            nl = len(code) if nl < 0 else nl
            if code[:nl].rstrip().endswith("\\") and nl < len(code):
                end = nl + 1
                continue
            end = nl
            break
        body = code[m.end() : end].replace("\\\n", " \n")
        if body.strip():
            pieces.append((m.end(), body))
            macros.append((m.group(1), m.end(), end))
    if not pieces:
        return text, []
    chars = list(text)
    for start, body in pieces:
        chars[start : start + len(body)] = body
    return "".join(chars), macros


def strip_preprocessor(code):
    lines = code.split("\n")
    out = []
    continued = False
    for line in lines:
        if continued or line.lstrip().startswith("#"):
            continued = line.rstrip().endswith("\\")
            out.append(" " * len(line))
        else:
            out.append(line)
    return "\n".join(out)


class Function:
    def __init__(self, path, qname, cls, local, start, end):
        self.path, self.qname, self.cls, self.local = path, qname, cls, local
        self.start, self.end = start, end  # the body's braces (offsets)
        self.name = qname.split("::")[-1]
        parts = qname.split("::")
        self.scope = parts[:-1]

    def __repr__(self):
        return f"{self.path}:{self.qname}"


TRAILING = re.compile(r"(?:\s*(?:const|noexcept(?:\s*\([^()]*\))?|override|final|mutable|volatile|&&?|"
                      r"->\s*[\w:<>,\s*&]+|\[\[[^\]]*\]\]))*\s*$")


def matching_open(text, close):
    depth = 0
    for j in range(close, -1, -1):
        if text[j] == ")":
            depth += 1
        elif text[j] == "(":
            depth -= 1
            if depth == 0:
                return j
    return -1


def function_head(head):
    """(qualified name as written, whether static) when the text before a "{" at namespace or class
    level is a function's head, else None."""
    text = head.strip()
    if not text or "(" not in text:
        return None
    if re.match(r"(?:.*[\s;])?(?:namespace|class|struct|union|enum)\b", text) and not re.search(r"\)\s*$", text):
        return None
    # A constructor's initializer list: the parameters end before its ":".
    init = None
    depth = 0
    for i, c in enumerate(text):
        if c in "(<[":
            depth += 1
        elif c in ")>]":
            depth -= 1
        elif c == ":" and depth == 0 and text[i - 1 : i] != ":" and text[i + 1 : i + 2] != ":" and text[:i].rstrip().endswith(")"):
            init = i
            break
    if init is not None:
        rest = text[init + 1 :].strip()
        if not (rest.endswith(")") or rest.endswith("}")):
            return None
        text = text[:init]
    else:
        stripped = TRAILING.sub("", text)
        if not stripped.endswith(")"):
            return None
        text = stripped
    text = text.rstrip()
    open_at = matching_open(text, len(text) - 1)
    if open_at <= 0:
        return None
    before = text[:open_at].rstrip()
    m = re.search(r"((?:~?\w+\s*(?:<[^<>()]*>)?\s*::\s*)*(?:operator\s*\(\s*\)|operator\s*[^\s\w(]+|~?\w+))\s*(?:<[^<>()]*>)?$", before)
    if not m:
        return None
    name = re.sub(r"\s+", "", m.group(1))
    name = re.sub(r"<[^<>]*>", "", name)
    if name.split("::")[-1] in KEYWORDS:
        return None
    lead = before[: m.start()]
    # A lambda given a name at namespace level: called by that name.
    if name.endswith("]") or name == "":
        return None
    eq = re.search(r"(\w+)\s*=\s*$", lead)
    if before.endswith("]"):
        return None
    if eq and not lead.rstrip().endswith("operator="):
        name = eq.group(1)
    return name, bool(re.search(r"(?:^|\s)static\s", " " + lead))


def lambda_name(head):
    m = re.search(r"(?:auto|std::function<[^;{}]*>)\s*[&*]?\s*(\w+)\s*=\s*\[[^\]]*\]\s*(?:\([^;{}]*\))?[^;{}()]*$", head)
    return m.group(1) if m else None


def scan(path, code):
    """The functions of a file (blanked code): their qualified names and bodies."""
    functions = []
    stack = []  # (kind, name, data)
    stmt = 0
    i, n = 0, len(code)
    in_function = 0
    while i < n:
        c = code[i]
        if c == "{":
            if in_function:
                stack.append(("block", None, None))
            else:
                head = code[stmt:i]
                kind = None
                m = re.search(r"\bnamespace\b\s*([\w:]*)\s*$", head)
                if m:
                    stack.append(("ns", m.group(1), None))
                    stmt = i + 1
                elif re.search(r"\benum\b[^;(){}]*$", head):
                    stack.append(("enum", None, None))
                    stmt = i + 1
                elif re.search(r"\bextern\s*\"\s*\"\s*$", head):
                    stack.append(("transparent", None, None))
                    stmt = i + 1
                else:
                    mc = re.search(r"\b(?:class|struct|union)\s+(?:\[\[[^\]]*\]\]\s*)?(?:alignas\s*\([^)]*\)\s*)?(\w+)[^;(){}]*$", head)
                    fh = None if mc else function_head(head)
                    ln = None if (mc or fh) else lambda_name(head)
                    if mc and "(" not in head[mc.start():]:
                        stack.append(("class", mc.group(1), None))
                        stmt = i + 1
                    elif fh or ln:
                        name, static = fh if fh else (ln, False)
                        scope = []
                        local = static
                        cls = None
                        for kind_, nm, _ in stack:
                            if kind_ == "ns":
                                if nm:
                                    scope.extend(nm.split("::"))
                                else:
                                    local = True
                            elif kind_ == "class":
                                scope.append(nm)
                                cls = nm
                        parts = name.split("::")
                        if len(parts) > 1:
                            cls = parts[-2]
                        qname = "::".join(scope + parts)
                        stack.append(("function", qname, (i, cls, local)))
                        in_function += 1
                    else:
                        stack.append(("init", None, None))
        elif c == "}":
            if stack:
                kind, name, data = stack.pop()
                if kind == "function":
                    in_function -= 1
                    start, cls, local = data
                    functions.append(Function(path, name, cls, local, start, i))
                    stmt = i + 1
                elif kind == "block" and in_function:
                    pass
                elif kind != "init":
                    stmt = i + 1
        elif c == ";" and not in_function:
            stmt = i + 1
        elif c == ":" and not in_function and re.search(r"\b(?:public|private|protected|signals|slots)\s*$", code[stmt:i]):
            stmt = i + 1
        i += 1
    return functions


CALL = re.compile(r"(?<![\w~])(?P<name>~?\w+)\s*(?:<[^<>;(){}]*>)?\s*\(")
# A function's name taken unqualified to be called later: its address, or the name given to a pointer
# or a std::function.
UNQUALIFIED_REFERENCE = re.compile(r"(?:(?<![&\w)\]])&|(?<![=!<>+\-*/%&|^])=)\s*(?P<name>[A-Za-z_]\w*)\s*(?=[;,)])")
REFERENCE = re.compile(r"::\s*(?P<name>\w+)\b(?!\s*(?:<[^<>;(){}]*>)?\s*\(|\s*::)")
# What stands before a name: a member's "." or "->", and its qualifier.
BEFORE = re.compile(r"(?P<member>(?:\.|->)\s*)?(?P<qual>(?:::\s*)?(?:\w+\s*::\s*)*)$")


class Source:
    def __init__(self, rel, raw):
        self.rel = rel
        self.raw = raw
        blanked = blank(raw)
        self.code = strip_preprocessor(blanked)
        self.macro_code, self.macros = macro_bodies(blanked)
        self.fs_aliases = set(FS_ALIAS.findall(self.code)) - {"fs", "filesystem"}
        self.lines = raw.split("\n")
        self.code_lines = self.code.split("\n")
        self.line_starts = [0]
        for m in re.finditer("\n", self.code):
            self.line_starts.append(m.end())
        self.functions = scan(rel, self.code)
        self.functions += [Function(rel, name, None, False, start - 1, end) for name, start, end in self.macros]
        self.by_start = sorted(self.functions, key=lambda f: f.start)
        self.starts = [f.start for f in self.by_start]
        self.max_end = []
        for f in self.by_start:
            self.max_end.append(max(f.end, self.max_end[-1] if self.max_end else 0))
        self.usings = set(re.findall(r"\busing\s+namespace\s+([\w:]+)\s*;", self.code))
        self.using_names = set(re.findall(r"\busing\s+(?:\w+::)+(\w+)\s*;", self.code))

    def line_of(self, at):
        lo, hi = 0, len(self.line_starts)
        while lo + 1 < hi:
            mid = (lo + hi) // 2
            if self.line_starts[mid] <= at:
                lo = mid
            else:
                hi = mid
        return lo + 1

    def function_at(self, at):
        """The innermost function whose body holds the offset."""
        k = bisect.bisect_left(self.starts, at) - 1
        best = None
        while k >= 0:
            f = self.by_start[k]
            if f.start < at < f.end and (best is None or f.start > best.start):
                best = f
            if best is not None and f.end < best.start:
                break
            k -= 1
            if best is None and k >= 0 and self.max_end[k] < at:
                break
        return best

    def covered(self, n):
        """The lines a mark on line n stands on: its own, and the statement it stands on or above."""
        k = n
        while k <= len(self.lines) and self.lines[k - 1].strip().startswith("//"):
            k += 1
        covered = {n, k}
        j = k
        while j <= len(self.lines):
            covered.add(j)
            if self.code_lines[j - 1].rstrip().endswith((";", "{", "}")):
                break
            j += 1
        # A statement over several lines marked on its last: its earlier lines too.
        j = n
        while j > 1 and not self.code_lines[j - 2].rstrip().endswith((";", "{", "}")) and self.code_lines[j - 2].strip() \
                and not self.lines[j - 2].lstrip().startswith(("#", "//")):
            j -= 1
            covered.add(j)
        return covered

    def mark(self, line):
        """The mark of a line: ("except", reason) or ("wrapper", ""), or None. A comment on a line of
        the call's statement (up to its line) or on the comment lines just above the statement; a
        reason may go on over the comment lines below its mark."""
        k = line - 1
        candidates = [k]
        # The statement's earlier lines: up to one that ends another statement or block.
        while k > 0:
            before = self.code_lines[k - 1].rstrip()
            if not before or before.endswith((";", "{", "}")) or before.lstrip().startswith("#"):
                break
            k -= 1
            candidates.append(k)
        k -= 1
        while k >= 0 and self.lines[k].strip().startswith("//"):
            candidates.append(k)
            k -= 1
        for k in candidates:
            text = self.lines[k]
            m = EXCEPTION_MARK.search(text)
            if m:
                reason = [m.group(1).strip()]
                j = k + 1
                while j < line - 1 and self.lines[j].strip().startswith("//"):
                    reason.append(self.lines[j].strip()[2:].strip())
                    j += 1
                return ("except", " ".join(r for r in reason if r))
            if WRAPPER_MARK.search(text):
                return ("wrapper", "")
        return None


def declared_objects(code, types):
    """name -> type for the variables and members the code declares of the given class names."""
    found = {}
    types = {t for t in types if t in code}
    if not types:
        return found
    alt = "|".join(sorted(types))
    for m in re.finditer(r"(?<!\w)(" + alt + r")\b\s*(?:<[^;{}()]*>)?\s*(?:const\s*)?[&*]*\s*(\w+)\s*(?=[;=({,)\[])", code):
        if m.group(2) not in ("operator", "const"):
            found[m.group(2)] = m.group(1)
    # Held in a pointer or a container: its elements are called through the holder's name.
    for m in re.finditer(r"\b(?:unique_ptr|shared_ptr|optional|vector|array|deque|list)\s*<\s*(?:\w+::)*(" + alt +
                         r")\b[^;(){}=]*?>\s*[&*]?\s*(\w+)", code):
        found[m.group(2)] = m.group(1)
    for m in re.finditer(r"(\w+)\s*(?:\{|=)\s*(?:std::)?make_(?:unique|shared)\s*<\s*(?:\w+::)*(" + alt + r")\s*>", code):
        found[m.group(1)] = m.group(2)
    return found


def primitive_findings(src):
    """(offset, what) of the calls of the system, the libraries and Qt in the file, its macros' too."""
    found = primitive_findings_in(src, src.code)
    if src.macros:
        found += primitive_findings_in(src, src.macro_code)
    return found


def primitive_findings_in(src, code):
    raw = src.raw
    found = []
    seen = set()
    for m in SYS_CALL.finditer(code):
        qualified, name = m.group(1), m.group(2)
        # Unqualified, C's remove is told by what it is given: a C string or a literal.
        if not qualified and name in BARE_TOO_COMMON and not (name == "remove" and re.search(r'c_str\s*\(|^\s*"', operand(code, m.end()))):
            continue
        # std::remove(first, last, value) is the algorithm, not the file's removal.
        if name == "remove" and "," in operand(code, m.end()):
            continue
        found.append((m.start(2), name + " lets a file go or writes over it"))
    for m in re.finditer(FS_CALL.format(aliases="".join("|" + a for a in src.fs_aliases)), code):
        found.append((m.start(1), "std::filesystem::" + m.group(1) + " lets a file go or writes over it"))
    for m in FS_OVERWRITE.finditer(code):
        found.append((m.start(), "a copy that may write over a file (" + m.group(1) + ")"))
    for m in TRUNCATING.finditer(code):
        found.append((m.start(), "a file opened truncated"))
    for m in CREATING.finditer(code):
        s = max(code.rfind(";", 0, m.start()), code.rfind("{", 0, m.start()), code.rfind("}", 0, m.start()))
        e = code.find(";", m.end())
        if "O_EXCL" not in code[s + 1 : e if e >= 0 else len(code)]:
            found.append((m.start(), "a file opened with O_CREAT but not O_EXCL may be one that is there"))
    # Opened to write in place, whoever opens it (the system, or a routine of the program's own given
    # the flags), and flags kept for a later open.
    for m in WRITE_FLAGS.finditer(code):
        s = max(code.rfind(";", 0, m.start()), code.rfind("{", 0, m.start()), code.rfind("}", 0, m.start()))
        e = code.find(";", m.end())
        statement = code[s + 1 : e if e >= 0 else len(code)]
        if re.search(r"\bO_(?:CREAT|TRUNC|EXCL)\b", statement) or (s, "w") in seen:
            continue
        # Given to a routine of the program's own, the flags are judged in its body; an open of any
        # kind, or flags kept for one, are judged here.
        call = enclosing_call(code, s + 1, m.start())
        if call is None or call in ("open", "openat", "open64", "openat64"):
            seen.add((s, "w"))
            found.append((m.start(), "a file opened to write in place"))
    for m in STDIO_OPEN.finditer(code):
        mode = re.findall(r'"([^"]*)"', operand(raw, m.end()) if raw[m.end() - 1 : m.end()] == "(" else "")
        if not mode or re.search(r"[wa+]", mode[-1]):
            found.append((m.start(1), m.group(1) + " to write"))
    for m in STREAM.finditer(code):
        found.append((m.start(1), "std::" + m.group(1) + " writes its file"))
    for m in QT_STATIC.finditer(code):
        found.append((m.start(), "Qt's " + m.group(1)))
    for m in QT_SAVEFILE.finditer(code):
        found.append((m.start(), "QSaveFile takes the target's name"))
    for m in QT_ANY_OBJECT.finditer(code):
        found.append((m.start(1), "Qt's " + m.group(1)))
    for m in QT_TEMP_DIR.finditer(code):
        found.append((m.start(1), "Qt's QDir " + m.group(1)))
    for m in QT_TEMP_FILE.finditer(code):
        args = operand(code, m.end())
        if m.group(1) != "open" or (QT_WRITE.search(args) and "NewOnly" not in args):
            found.append((m.start(1), "Qt's " + m.group(1) + " of a file made for the call"))
    # A writer that takes its target's name when committed: judged where it is opened on the target
    # (made with it, or opened on it).
    for m in WRITER_MADE.finditer(code):
        found.append((m.start(), "a writer opened on a file whose name it takes"))
    writers = {k for k, v in declared_objects(code, {"SafeWriter"}).items()}
    if writers:
        for m in re.finditer(r"\b(" + "|".join(sorted(writers)) + r")\s*(?:\[[^\]]*\])?\s*(?:\.|->)\s*(open|openIn)\s*\(", code):
            found.append((m.start(2), "a writer opened on a file whose name it takes"))
    objects = declared_objects(code, set(QT_TYPES))
    if objects:
        names = "|".join(sorted(objects))
        for m in re.finditer(r"\b(" + names + r")\s*(?:\.|->)\s*(\w+)\s*\(", code):
            method = m.group(2)
            if method in QT_METHODS and method not in ("removeRecursively", "moveToTrash", "rmpath", "rmdir"):
                found.append((m.start(2), "Qt's " + objects[m.group(1)] + "::" + method))
            elif method == "open":
                args = operand(code, m.end())
                # One opened on a descriptor a shell routine made writes what that routine made.
                if QT_WRITE.search(args) and "NewOnly" not in args and "fd" not in last_argument("," + args.split(",")[0]):
                    found.append((m.start(2), "a " + objects[m.group(1)] + " opened to write over what is there"))
    return found


def enclosing_call(code, start, at):
    """The name of the call whose parentheses hold the offset (from `start`, its statement's
    beginning), or None outside any call."""
    depth = 0
    for j in range(at - 1, start - 1, -1):
        c = code[j]
        if c == ")":
            depth += 1
        elif c == "(":
            if depth == 0:
                name = re.search(r"(\w+)\s*(?:<[^<>;(){}]*>)?\s*$", code[max(start, j - 200) : j])
                if name and name.group(1) not in KEYWORDS:
                    return name.group(1)
            else:
                depth -= 1
    return None


def last_argument(args):
    depth = 0
    last = 0
    for i, c in enumerate(args):
        if c in "([{<":
            depth += 1
        elif c in ")]}>":
            depth -= 1
        elif c == "," and depth == 0:
            last = i + 1
    return args[last:].strip()


class Program:
    def __init__(self, sources):
        self.sources = sources
        self.classes = set()
        for s in sources:
            self.classes.update(re.findall(r"\b(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\s*)?[:{]", s.code))
        self.by_path = {s.rel: s for s in sources}
        self.returns = returns_of(sources, self.classes)
        # A method of a class is called on the objects of every class made from it too.
        bases = {}
        for s in sources:
            for m in re.finditer(r"\b(?:class|struct)\s+(\w+)\s*(?:final\s*)?:\s*([^{;]*)\{", s.code):
                for b in re.findall(r"(?:public|protected|private)?\s*(?:virtual\s*)?(?:\w+::)*(\w+)\s*(?:<[^<>]*>)?\s*(?:,|$)", m.group(2).strip()):
                    bases.setdefault(m.group(1), set()).add(b)
        self.kinds = {}
        for c in self.classes | set(bases):
            seen, todo = set(), [c]
            while todo:
                x = todo.pop()
                for b in bases.get(x, ()):
                    if b not in seen:
                        seen.add(b)
                        todo.append(b)
            for b in seen:
                self.kinds.setdefault(b, {b}).add(c)
        self.calls = {}
        self.references = {}
        for s in sources:
            for text, m in itertools.chain(((s.code, m) for m in CALL.finditer(s.code)),
                                           ((s.macro_code, m) for m in CALL.finditer(s.macro_code) if s.macros)):
                name = m.group("name")
                if name in KEYWORDS:
                    continue
                at = m.start("name")
                caller = s.function_at(at)
                if caller is None:
                    continue
                b = BEFORE.search(text, max(0, at - 200), at)
                qual = [q for q in re.sub(r"\s+", "", b.group("qual")).split("::")]
                qual = qual[:-1] if qual and qual[-1] == "" else qual
                self.calls.setdefault(name, []).append((s, (at, bool(b.group("member")), qual, m.end(), caller)))
            for m in UNQUALIFIED_REFERENCE.finditer(s.code):
                at = m.start("name")
                caller = s.function_at(at)
                if caller is not None and m.group("name") not in KEYWORDS:
                    self.references.setdefault(m.group("name"), []).append((s, (at, None, caller)))
            for m in REFERENCE.finditer(s.code):
                at = m.start("name")
                caller = s.function_at(at)
                if caller is None:
                    continue
                b = BEFORE.search(s.code, max(0, at - 200), at)
                if b.group("member"):
                    continue
                qual = [q for q in re.sub(r"\s+", "", b.group("qual")).split("::") if q]
                self.references.setdefault(m.group("name"), []).append((s, (at, qual, caller)))
        self._objects = {}

    def objects(self, s, cls):
        """The names of the objects of the class that the file and its header declare."""
        key = (s.rel, cls)
        if key not in self._objects:
            found = set(declared_objects(s.code, {cls}))
            comp = self.by_path.get(companion(s.rel))
            if comp is not None:
                found.update(declared_objects(comp.code, {cls}))
            self._objects[key] = found
        return self._objects[key]

    def routine(self, src, fn):
        if src.rel not in ROUTINE:
            return False
        return fn is None or fn.name not in ROUTINE[src.rel]


def companion(rel):
    base, ext = os.path.splitext(rel)
    return base + (".h" if ext == ".cpp" else ".cpp")


def resolve(program):
    """Every finding of the program (dicts: src, at, fn, what, via) and the wrappers found."""
    findings = []
    for src in program.sources:
        for at, what in primitive_findings(src):
            findings.append({"src": src, "at": at, "fn": src.function_at(at), "what": what, "via": None})
    seen = set()
    wrappers = {}
    already = set()
    checked = 0
    while True:
        new = []
        for f in findings[checked:]:
            src, fn = f["src"], f["fn"]
            if fn is None or program.routine(src, fn):
                continue
            mark = src.mark(src.line_of(f["at"]))
            if mark and mark[0] == "except":
                continue
            key = (src.rel, fn.qname, fn.start)
            if key not in seen:
                seen.add(key)
                new.append((src, fn))
        checked = len(findings)
        if not new:
            break
        for src, fn in new:
            wrappers.setdefault(fn.qname, []).append((src, fn))
        for f in call_findings(program, new):
            k = (f["src"].rel, f["at"], f["via"].qname)
            if k not in already:
                already.add(k)
                findings.append(f)
    return findings, wrappers


def call_findings(program, new_wrappers):
    """The calls of the new wrappers: by name, by an object of the class, or by a qualified reference."""
    out = []
    for wsrc, w in new_wrappers:
        if w.cls and w.name in (w.cls, "~" + w.cls):
            # A constructor or destructor: every object of its class made elsewhere.
            home = w.scope[:-1]  # the class's namespace
            for s in program.sources:
                if w.cls not in s.code:
                    continue
                for m in re.finditer(r"(?<![\w~])" + w.cls + r"\b(?!\s*::)", s.code):
                    caller = s.function_at(m.start())
                    if caller is None or caller.cls == w.cls:
                        continue
                    b = BEFORE.search(s.code, max(0, m.start() - 200), m.start())
                    if b.group("member"):
                        continue
                    qual = [q for q in re.sub(r"\s+", "", b.group("qual")).split("::") if q]
                    if not visible(s, caller, qual, home, w.cls, wsrc, w):
                        continue
                    out.append({"src": s, "at": m.start(), "fn": caller, "via": w,
                                "what": "an object of " + w.cls + " (its " + ("end" if w.name.startswith("~") else "making") + " lets a file go)"})
            continue
        for s, call in program.calls.get(w.name, []):
            at, member, qual, end, caller = call
            if caller.qname == w.qname and caller.path == w.path:
                continue
            if not calls(program, s, caller, at, member, qual, wsrc, w):
                continue
            if w.name in NEVER_REPLACING_WHEN and NEVER_REPLACING_WHEN[w.name](operand(s.code, end)):
                continue
            out.append({"src": s, "at": at, "fn": caller, "what": "calls " + w.qname, "via": w})
        for s, (at, qual, caller) in program.references.get(w.name, []):
            if qual is None:
                if not w.cls and visible(s, caller, [], w.scope, w.name, wsrc, w) and not declares(s, caller, w.name):
                    out.append({"src": s, "at": at, "fn": caller, "what": "passes " + w.qname + " on to be called", "via": w})
            elif qual and qual[-1] in w.scope + ([w.cls] if w.cls else []):
                out.append({"src": s, "at": at, "fn": caller, "what": "passes " + w.qname + " on to be called", "via": w})
    return out


def declares(s, caller, name):
    """Whether the function declares a variable or parameter of the name (which then hides a function's)."""
    before = s.code[max(0, caller.start - 400) : caller.start]
    close = before.rfind(")")
    open_at = matching_open(before, close) if close >= 0 else -1
    head = (before[open_at:] if open_at >= 0 else "") + s.code[caller.start : caller.end]
    return re.search(r"[\w>&*]\s+[&*]*\s*" + name + r"\s*(?:[=;,)({\[]|:\s)", head) is not None


def calls(program, s, caller, at, member, qual, wsrc, w):
    """Whether the call at `at` in s (inside caller) may call the wrapper w."""
    if w.local and wsrc.rel != s.rel:
        return False
    if w.cls:
        if qual:
            return qual[-1] == w.cls
        if member:
            before = s.code[max(0, at - 400) : at].rstrip()
            before = re.sub(r"(?:\.|->)\s*$", "", before).rstrip()
            kinds = program.kinds.get(w.cls, {w.cls})
            if before.endswith(")"):
                open_at = matching_open(before, len(before) - 1)
                fm = re.search(r"(\w+)\s*$", before[:open_at]) if open_at > 0 else None
                return bool(fm) and program.returns.get(fm.group(1)) in kinds
            obj = re.search(r"(\w+)\s*(?:\[[^\]]*\])?$", before)
            if obj and obj.group(1) == "this":
                return caller.cls in kinds
            return bool(obj) and any(obj.group(1) in program.objects(s, k) for k in kinds)
        return caller.cls in program.kinds.get(w.cls, {w.cls})
    if member:
        return False
    return visible(s, caller, qual, w.scope, w.name, wsrc, w)


def visible(s, caller, qual, scope, name, wsrc, w):
    """Whether a name written with the qualifier `qual` in caller (of s) may be the one of namespace
    `scope`: qualified by a part of it, or unqualified from inside it or where the file uses it."""
    if w.local and wsrc.rel != s.rel:
        return False
    if qual:
        return qual[-1] in scope
    if not scope or w.local:
        return True
    if caller.scope[: len(scope)] == scope:
        return True
    for u in s.usings:
        if u.split("::")[-1] == scope[-1]:
            return True
    return name in s.using_names


def load(root):
    sources = []
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in sorted(names):
            if not name.endswith((".cpp", ".h")):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, root)
            if rel.startswith(NOT_THE_PROGRAM):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                sources.append(Source(rel, f.read()))
    return sources


def returns_of(sources, classes):
    """function name -> the class of the program it returns a reference or pointer to."""
    out = {}
    for s in sources:
        for m in re.finditer(r"(?<![\w:])(\w+)\s*[&*]\s*(?:\w+::)*(\w+)\s*\(", s.code):
            if m.group(1) in classes:
                out[m.group(2)] = m.group(1)
    return out


def judge(root, program_lines=None):
    """(sources, problems, exceptions, findings): the lines that fail, every exception kept (rel, line,
    what, reason) and what was found. `program_lines`, when the built program was read too, holds the
    lines where it found a call: a mark there stands on what the program calls."""
    sources = load(root)
    program = Program(sources)
    findings, wrappers = resolve(program)
    problems = []
    exceptions = []
    marked_lines = set()
    for f in findings:
        src, fn = f["src"], f["fn"]
        line = src.line_of(f["at"])
        if program.routine(src, fn):
            continue
        mark = src.mark(line)
        where = f" (in {fn.qname})" if fn else ""
        if mark is None:
            problems.append((src.rel, line, f["what"] + where + ": replace through shell::Replacement, or mark the exception with its reason"))
            continue
        marked_lines.add((src.rel, line))
        if mark[0] == "except":
            if not mark[1]:
                problems.append((src.rel, line, "an exception marked without its reason"))
            else:
                exceptions.append((src.rel, line, f["what"] + where, mark[1]))
    if program_lines is not None:
        problems += stale_marks(sources, marked_lines | program_lines)
    return sources, sorted(set(problems)), sorted(set(exceptions)), findings


def stale_marks(sources, lines):
    """A mark that excuses nothing has outlived its call: the marks none of `lines` stands under."""
    problems = []
    for src in sources:
        for n, text in enumerate(src.lines, 1):
            if not (EXCEPTION_MARK.search(text) or WRAPPER_MARK.search(text)):
                continue
            if not any((src.rel, c) in lines for c in src.covered(n)):
                problems.append((src.rel, n, "a mark where nothing lets a file go"))
    return problems


# ---------------------------------------------------------------------------------------------
# The built program: what its machine code calls, read back to the source lines (program_calls.py).

import program_calls as pc

# The program's binaries in its program folder: the executable and the module it loads.
PROGRAM_FILES = ("merovin", "merovin-web.so")
# Wrappers that never take a name that is there when called so, by the constant of an argument
# (counted from 0): the machine's form of NEVER_REPLACING_WHEN.
NEVER_REPLACING_ARGUMENT = {
    "shell::putInPlace": (2, lambda v: v == 0),
    "shell::copyFilesSafely": (2, lambda v: v == 0),  # after the vector it returns, made where rdi points
    "shell::createFile": (1, lambda v: v & pc.O_EXCL),
}
# The program's own functions whose calls are judged as a library's that lets go: a writer's opening
# on the file whose name it takes when committed (its commit is marked as judged there), and what lets
# a statement drop, empty or attach a table outside a caller's transaction (the database layer's
# guard refuses such a statement unless one is alive). Each is compiled apart from its callers
# (never inlined), so that every call of it is seen; one missing from the program fails the check.
PROGRAM_SEEDS = {
    "shell::SafeWriter::openFor": "opens a writer on the file whose name it takes when committed",
    "dao::LettingGo::LettingGo": "lets a statement drop or empty a table outside a transaction, or attach or "
                                 "vacuum into another file",
}
# The database layer, whose guard judges every statement that reaches the engine.
ENGINE_LAYER = os.path.join("src", "platform", "dao") + os.sep
LINE_DIRECTIVE = re.compile(r"\s*#\s*(?:line\b|\d+\s+\")")
CLONE = re.compile(r"(?:\.(?:cold|part|constprop|isra|lto_priv|localalias|clone)(?:\.\d+)*)+$")


def clone_base(name):
    return CLONE.sub("", name)


class BuiltProgram:
    """Judges every call of the built binaries that lets a file go: inside the routine, at a call
    marked with its reason, or in a function whose callers are judged in turn; a function whose
    callers are judged so has its address taken nowhere."""

    def __init__(self, root, paths, seeds_required=True):
        self.root = root
        self.seeds_required = seeds_required
        self.bins = [pc.Binary(p) for p in paths]
        self.symbolizers = {b: pc.Symbolizer(b.path) for b in self.bins}
        self.sources = {}
        self.rels = {}
        self.problems = set()
        self.exceptions = set()
        self.visited = set()
        self.unknown = {}
        self.wrappers = {}
        self.queue = []
        self.conditional = {}
        self.cqueue = []
        self.causes = {}  # a function that lets go for its callers -> (rel, line, what) of its first such call
        defined = {}
        for b in self.bins:
            for f in b.functions:
                for n in f.names:
                    defined.setdefault(n, f)
        self.to_fn, self.to_ext = {}, {}
        self.sites, self._collapsed = {}, {}  # a function -> the addresses of its references
        for b in self.bins:
            for site, kind, fn, (t, target) in b.refs:
                self.sites.setdefault(fn, []).append(site)
                g = target if t == "fn" else defined.get(target)
                ref = pc.Reference(b, site, kind, fn)
                if g is not None:
                    self.to_fn.setdefault(g, []).append(ref)
                else:
                    self.to_ext.setdefault(target, []).append(ref)
            for where, name, value in b.data_refs:
                g = b.function_at(value) if value is not None else (defined.get(name) if name else None)
                if g is not None and (value is None or g.start == value):
                    self.to_fn.setdefault(g, []).append(pc.Reference(b, where, "data", None, where))
                elif name and value is None:
                    self.to_ext.setdefault(name, []).append(pc.Reference(b, where, "data", None, where))
        names = set(self.to_ext)
        for b in self.bins:
            for f in b.functions:
                names.update(f.names)
        self.names = pc.demangle(names)

    # -- places ------------------------------------------------------------------------------

    def rel(self, path):
        """The path of a line-table file in the source tree, or None for one outside it (a library's
        header, a generated file)."""
        if path in self.rels:
            return self.rels[path]
        out = None
        parts = path.split(os.sep)
        for i, part in enumerate(parts):
            if part == "src":
                candidate = os.path.join(*parts[i:])
                if os.path.isfile(os.path.join(self.root, candidate)) and not candidate.startswith(NOT_THE_PROGRAM):
                    out = candidate
                    break
        self.rels[path] = out
        return out

    def statement_line(self, rel, line, frame=None, fn=None):
        """The line a call stands on: a function's or a lambda's head (where the line tables put the
        first instructions of a body) stands for the first statement of its body. Given the call's
        frame, only the body's own first instructions do: a call of the function around the lambda
        (its captures' or its arguments'), or of a constructor's member initializers, stands on the
        head's line."""
        src = self.source(rel)
        if line - 1 >= len(src.code_lines):
            return line
        text = src.code_lines[line - 1]
        start = src.line_starts[line - 1]
        lambda_head = re.search(r"\]\s*(?:\([^;{}]*\))?[^;{}()]*\{\s*$", text) is not None
        opening = text.rstrip().endswith("{") and (
            lambda_head or any(start <= f.start < start + len(text) for f in src.functions))
        if not opening:
            # A head over several lines: its last line opens the body.
            f = next((f for f in src.functions if f.start >= start and "{" not in src.code[start:f.start] and
                      ";" not in src.code[start:f.start] and "}" not in src.code[start:f.start]), None)
            if f is None:
                return line
            if frame is not None and not self.body_start(frame, src, line, f, False, fn):
                return line
            start = f.start
        else:
            if frame is not None:
                f = next((f for f in src.functions if start <= f.start < start + len(text)), None)
                if not self.body_start(frame, src, line, f, lambda_head, fn):
                    return line
            start = start + text.rstrip().rfind("{")
        body = start + 1
        n = len(src.code)
        while body < n and src.code[body] in " \t\n\r":
            body += 1
        return src.line_of(body) if body < n and src.code[body] != "}" else line

    def body_start(self, frame, src, line, f, lambda_head, fn=None):
        """Whether a call the line tables put on a head's line is its body's own first instructions:
        a lambda's own (not the function's around it, which makes its captures), or the function's
        that the head names, put on its name (a member initializer's call is put past the
        parameters); never in a function all of whose calls the line tables put there (one compiled
        as a copy of another whose machine code is the same: which of its lines a call is, they do
        not tell)."""
        if fn is not None and self.collapsed(fn):
            return False
        name = frame.function or ""
        if lambda_head:
            full = self.names.get(name) or pc.demangle([name]).get(name, name) if name.startswith("_Z") else name
            return "lambda" in full
        if f is None or self.short_name(name) != f.name or frame.column <= 0:
            return False
        text = src.lines[line - 1]
        at = len(text.encode("utf-8")[: frame.column - 1].decode("utf-8", "ignore"))
        paren = text.find("(")
        return paren < 0 or at < paren

    def copied_lines(self, src, line, frame, fn):
        """For a call on the head's line of a function all of whose calls the line tables put there
        (a copy of another whose machine code is the same), the lines of its body that may make it:
        every line that calls or makes anything. None for any other call."""
        if not self.collapsed(fn) or frame.line != line or line - 1 >= len(src.line_starts):
            return None
        start = src.line_starts[line - 1]
        f = next((f for f in src.functions if f.start >= start and not re.search(r"[;}]", src.code[start:f.start])), None)
        if f is None or self.short_name(frame.function or "") != f.name:
            return None
        first, last = src.line_of(f.start), src.line_of(f.end)
        out = [n for n in range(first, last + 1)
               if re.search(r"[({]", src.code_lines[n - 1][(f.start - src.line_starts[n - 1] + 1) if n == first else 0:])]
        return out or None

    def collapsed(self, fn):
        """Whether the line tables put every call of a function on one line, with nothing inlined."""
        if fn not in self._collapsed:
            places = set()
            for site in self.sites.get(fn, ()):
                frames = self.symbolizers[fn.elf].frames([site])[site]
                places.add((frames[0].file, frames[0].line) if len(frames) == 1 else None)
            self._collapsed[fn] = len(places) == 1 and None not in places
        return self._collapsed[fn]

    def head_line(self, rel, line):
        """The line where the function around `line` is named (its head's first line)."""
        f = self.enclosing(rel, line)
        if f is None:
            return line
        src = self.source(rel)
        k = max(src.code.rfind(c, 0, f.start) for c in ";{}") + 1
        while k < f.start and src.code[k] in " \t\n\r":
            k += 1
        return src.line_of(k)

    def source(self, rel):
        if rel not in self.sources:
            with open(os.path.join(self.root, rel), encoding="utf-8", errors="replace") as f:
                self.sources[rel] = Source(rel, f.read())
        return self.sources[rel]

    def frames(self, ref):
        return self.symbolizers[ref.elf].frames([ref.site])[ref.site]

    def shown(self, name):
        d = self.names.get(name) or pc.demangle([name]).get(name, name)
        return pc.top_level_name(d) or name

    def place(self, ref):
        """(rel, line) of the first line of the sources the reference's inlined calls pass, or None."""
        for fr in self.frames(ref):
            rel = self.rel(fr.file)
            if rel is not None and fr.line:
                return rel, self.statement_line(rel, fr.line, fr, ref.fn)
        return None

    def definition(self, fn):
        """Where a function is named in the sources."""
        frames = self.symbolizers[fn.elf].frames([fn.start])[fn.start]
        for fr in reversed(frames):
            rel = self.rel(fr.file)
            if rel is not None and fr.line:
                return rel, self.head_line(rel, fr.line)
        return None

    def shown_at(self, function, rel, line):
        """A function's name for a reader: a lambda's is that of the function it is written in."""
        if function.startswith("_Z") or function in ("", "operator()") or "lambda" in function:
            f = self.enclosing(rel, line)
            if f is not None:
                return ("a lambda in " if not function.startswith("_Z") or "lambda" in self.shown(function) else "") + \
                    (f.qname if not function.startswith("_Z") or "lambda" in self.shown(function) else self.shown(function))
        return self.shown(function)

    def problem(self, where, text, fn=None):
        if where is None and fn is not None:
            where = self.definition(fn)
        if where is None:
            where = (os.path.relpath(fn.elf.path, self.root) if fn else "the program", 0)
        self.problems.add((where[0], where[1], text))

    def mark(self, src, line):
        """The mark of a call on `line`: on any line of its statement or the comment lines above it."""
        m = src.mark(line)
        if m is not None:
            return m
        j = line
        while j < len(src.lines) and not src.code_lines[j - 1].rstrip().endswith((";", "{", "}")):
            j += 1
            m = src.mark(j)
            if m is not None:
                return m
        return None

    def enclosing(self, rel, line, column=0):
        """The function of the sources around a line, or a line's column (a lambda is its enclosing
        function's)."""
        src = self.source(rel)
        if line - 1 >= len(src.line_starts):
            return None
        text = src.code_lines[line - 1]
        at = src.line_starts[line - 1] + len(text) - len(text.lstrip())
        if column > 0:
            byte = len(src.lines[line - 1].encode("utf-8")[: column - 1].decode("utf-8", "ignore"))
            f = src.function_at(src.line_starts[line - 1] + min(byte, len(text)))
            if f is not None:
                return f
        # A line that closes a function is the function's.
        return src.function_at(at) or (src.function_at(at - 1) if text.lstrip().startswith("}") else None)

    def same_source_function(self, a, b):
        """Whether two places (rel, line) lie in one function of the sources: a lambda called where
        it is written is part of the function around it, its callers that function's."""
        if a is None or b is None or a[0] != b[0]:
            return False
        fa, fb = self.enclosing(*a), self.enclosing(*b)
        return fa is not None and fa is fb

    def in_routine(self, src, line):
        if src.rel not in ROUTINE:
            return False
        start = src.line_starts[line - 1] if line - 1 < len(src.line_starts) else 0
        text = src.code_lines[line - 1] if line - 1 < len(src.code_lines) else ""
        fn = src.function_at(start + len(text) - len(text.lstrip()))
        return fn is None or fn.name not in ROUTINE[src.rel]

    # -- judging -----------------------------------------------------------------------------

    def judge(self):
        for name, refs in sorted(self.to_ext.items()):
            rule = pc.classify(name, self.names.get(name, name))
            if rule is None:
                self.unknown[name] = refs[0]
                continue
            if rule.kind == "harmless":
                continue
            for ref in refs:
                self.primitive(ref, name, rule)
        seeded = set()
        for b in self.bins:
            for f in b.functions:
                for n in f.names:
                    name = pc.top_level_name(self.names.get(n, n))
                    if name in PROGRAM_SEEDS:
                        seeded.add(name)
                        self.wrap(f, name + " " + PROGRAM_SEEDS[name])
        for name in sorted(set(PROGRAM_SEEDS) - seeded):
            if self.seeds_required:
                self.problem(None, f"{name}, whose calls this check judges (PROGRAM_SEEDS), is not a function of "
                             "the program: renamed, or compiled into its callers", None)
        # Compiled into a caller, a seed's call there would not be seen: each is declared never to be.
        for name in sorted(seeded):
            short = name.split("::")[-1]
            declared = False
            for folder, _, files in os.walk(os.path.join(self.root, "src")):
                for f in files:
                    if f.endswith((".h", ".cpp")):
                        with open(os.path.join(folder, f), encoding="utf-8", errors="replace") as text:
                            body = text.read()
                        if short in body and re.search(r"noinline\]\][^;{}]*\b" + re.escape(short) + r"\s*\(", body):
                            declared = True
                            break
                if declared:
                    break
            if not declared:
                self.problem(None, f"{name}, whose calls this check judges, is not declared [[gnu::noinline]]: "
                             "compiled into a caller, that call would not be seen", None)
        # A line directive makes the line tables put the code below it on a line it is not on (a
        # marked one), and a call would be judged there.
        for folder, _, files in os.walk(os.path.join(self.root, "src")):
            for name in sorted(files):
                if name.endswith((".h", ".cpp", ".hpp", ".cc", ".inc")):
                    path = os.path.join(folder, name)
                    with open(path, encoding="utf-8", errors="replace") as text:
                        for n, code in enumerate(text.read().split("\n"), 1):
                            if LINE_DIRECTIVE.match(code):
                                self.problem((os.path.relpath(path, self.root), n),
                                             "a line directive: the line tables would put the calls below it on "
                                             "another line than theirs, and judge them there")
        while self.queue or self.cqueue:
            while self.cqueue:
                self.conditional_callers(*self.cqueue.pop())
            if self.queue:
                self.callers(self.queue.pop())
        for name, ref in sorted(self.unknown.items()):
            self.problem(self.place(ref) if ref.kind != "data" else None,
                         f"calls {self.names.get(name, name)}, which this check does not know: say in "
                         "scripts/program_calls.py whether it removes, renames or writes over a file or starts a program",
                         ref.fn)
        return self

    def primitive(self, ref, name, rule):
        shown = self.shown(name)
        if ref.kind == "data":
            self.problem(None, f"the address of {shown} is kept in {ref.elf.object_at(ref.where) or 'the data'}: "
                         "its calls are hidden", None)
            return
        if ref.kind == "address":
            self.problem(self.place(ref), f"takes the address of {shown}, which {rule.what}: its calls are hidden", ref.fn)
            return
        if rule.kind == "engine":
            where = self.place(ref)
            if where is not None:
                self.visited.add(where)
            if where is None or not where[0].startswith(ENGINE_LAYER):
                self.problem(where, f"{shown} {rule.what} outside the database layer, whose guard judges what a "
                             "statement lets go of", ref.fn)
            return
        what = f"{shown} {rule.what}"
        if rule.kind in ("opens", "mode"):
            said = self.judged(self.argument(ref, rule.argument), rule)
            if said[0] == "harmless":
                return
            if said[0] == "depends":
                self.depend(ref, said[1], rule, shown)
                return
            what = f"{shown} {said[1]}"
        frames = self.frames(ref)
        if not self.unwinding_copy(ref, frames, self.to_ext.get(name, [])):
            self.chain(ref, frames, 0, what)

    def judged(self, value, rule):
        """("harmless",), ("lets go", what) or ("depends", value) for the value of a judged argument."""
        unshown = "opens a file to write (its mode is not a text the code shows)"
        if rule.kind == "mode":
            if value is None:
                return ("lets go", unshown)
            if not value.constant:
                return ("depends", value) if value.mask == pc.ALL and value.argument is not None else ("lets go", unshown)
            mode = None
            for b in self.bins:
                mode = b.elf.cstring(value.bits)
                if mode is not None:
                    break
            if mode is None:
                return ("lets go", unshown)
            return ("harmless",) if not re.search(r"[wa+]", mode) else ("lets go", f'opens a file to write (mode "{mode}")')
        said = pc.decide(value, rule.relevant, rule.judge)
        if said[0] == "lets go" and said[1] is None:
            return ("lets go", rule.what + " (its flags are not a constant the code shows)")
        return said

    def depend(self, ref, value, rule, shown):
        """A judged argument that the function holding the call was given: its callers are judged
        by what they give, unless a mark on the way takes the call as an exception; each line on the
        way is marked as letting go for its callers (inlined, the same call would be judged there)."""
        for fr in self.frames(ref):
            rel = self.rel(fr.file)
            if rel is None or not fr.line:
                continue
            line = self.statement_line(rel, fr.line, fr, ref.fn)
            self.visited.add((rel, line))
            src = self.source(rel)
            if self.in_routine(src, line):
                return
            mark = self.mark(src, line)
            if mark is not None and mark[0] == "except":
                if mark[1]:
                    self.exceptions.add((rel, line, f"{shown} {rule.what} (in {self.shown_at(fr.function, rel, line)})", mark[1]))
                else:
                    self.problem((rel, line), "an exception marked without its reason")
                return
            if mark is None:
                self.problem((rel, line), f"{shown} {rule.what} as its callers say (in {self.shown_at(fr.function, rel, line)}): "
                             "mark it as letting go for its callers, who are judged by what they give")
        entry = (value.argument, value.mask, value.bits, value.unknown, rule, shown)
        if entry not in self.conditional.setdefault(ref.fn, set()):
            self.conditional[ref.fn].add(entry)
            self.cqueue.append((ref.fn, entry))

    def conditional_callers(self, fn, entry):
        k, mask, bits, unknown, rule, shown = entry
        name = self.shown(clone_base(fn.name))
        for ref in self.to_fn.get(fn, []):
            if ref.fn is fn:
                continue
            if ref.kind in ("data", "address"):
                self.problem(self.place(ref) if ref.kind == "address" else None,
                             f"takes the address of {name}, whose {shown} turns on what it is given: its callers are hidden",
                             ref.fn if ref.kind == "address" else fn)
                continue
            given = self.argument(ref, k)
            if given is not None:
                given = pc.Value(given.argument, given.mask & mask, (given.bits & mask) | bits, given.unknown & mask | unknown)
            said = self.judged(given, rule)
            if said[0] == "harmless":
                continue
            if said[0] == "depends":
                self.depend(ref, said[1], rule, shown)
                continue
            self.chain(ref, self.frames(ref), 0, f"calls {name}, where {shown} {said[1]}")

    def argument(self, ref, k):
        instrs = ref.fn.instructions()
        at = bisect.bisect_left([i[0] for i in instrs], ref.site)
        if at >= len(instrs) or instrs[at][0] != ref.site:
            return None
        return pc.register_value(ref.fn, at, pc.ARGUMENTS[k])

    def short_name(self, function):
        name = self.shown(function) if function.startswith("_Z") else function
        return name.split("::")[-1]

    def line_fits(self, fr):
        """Whether the line tables put a call inside the function they name for it (on the path that
        unwinds after an exception they may not)."""
        rel = self.rel(fr.file)
        if rel is None or not fr.line:
            return True
        if not self.line_placed(fr):
            return False
        name = self.short_name(fr.function)
        if not name or name.startswith(("operator", "_GLOBAL")) or "lambda" in name or "{" in name:
            return True
        f = self.enclosing(rel, fr.line, fr.column) or self.enclosing(rel, self.statement_line(rel, fr.line))
        return f is not None and f.name == name

    def line_placed(self, fr):
        """Whether the line tables put a call within the function they name for it: the start of a
        path kept apart from the function's (.cold, an unwinding path) has no line of its own, and
        they carry on from the last line named there, another function's or another file's."""
        rel = self.rel(fr.file)
        return rel is None or not fr.line or not fr.start_file or \
            (self.rel(fr.start_file) == rel and fr.line >= fr.start_line)

    def own_function(self, fr):
        """The source and function of the sources where a frame's function begins, or None."""
        rel = self.rel(fr.start_file) if fr.start_file else None
        if rel is None or not fr.start_line:
            return None
        src = self.source(rel)
        if fr.start_line - 1 >= len(src.line_starts):
            return None
        start = src.line_starts[fr.start_line - 1]
        f = next((f for f in src.functions if f.start >= start and not re.search(r"[;}]", src.code[start:f.start])), None)
        return (src, f) if f is not None else None

    def unwinding_copy(self, ref, frames, others):
        """A call the compiler copied onto the path that unwinds after an exception, put by the line
        tables on a line not its own: judged where the same call stands on the usual path."""
        placed = [fr for fr in frames if self.rel(fr.file) is not None and fr.line]
        if not placed or all(self.line_fits(fr) for fr in placed):
            return False
        names = [clone_base(fr.function) for fr in frames]
        base = clone_base(ref.fn.name)
        for other in others:
            if other is ref or other.kind != ref.kind or other.fn is None or clone_base(other.fn.name) != base:
                continue
            theirs = self.frames(other)
            if [clone_base(fr.function) for fr in theirs] == names and all(self.line_fits(fr) for fr in theirs):
                return True
        return False

    BLOCK_END = re.compile(r"[}\s]*(?:else\b[^;(){}]*\{?|return(?:\s+[\w.:]+)?\s*;|break\s*;|continue\s*;)?[}\s]*")

    def object_lines(self, src, f, cls, line=None):
        """The lines that may make the object whose end is a call at `line` of function f (None: a
        call of f the line tables do not place): every declaration in f before it of an object of
        class `cls`, of a type that holds one or of one made by new or make_unique, and the line
        itself unless it only ends blocks (where a temporary, an object held otherwise or one made
        by a conversion ends). Each of them answers for the call."""
        end = f.end if line is None or line - 1 >= len(src.line_starts) else \
            max(f.start, min(src.line_starts[line - 1] + len(src.code_lines[line - 1]), f.end))
        body = src.code[f.start : end]
        name = re.escape(cls)
        found = set()
        for rx in (r"(?<![\w:~])(?:\w+::)*" + name + r"\b\s*(?:<[^;{}()]*>)?\s*[&*]*\s*\w+\s*[({=;]",
                   r"<[^;{}()]*(?<![\w~])" + name + r"\b[^;{}()]*>\s*[&*]*\s*\w+\s*[({=;]",
                   r"make_(?:unique|shared)\s*<\s*(?:\w+::)*" + name + r"\s*>|\bnew\s+(?:\w+::)*" + name + r"\b"):
            for m in re.finditer(rx, body):
                found.add(src.line_of(f.start + m.start()))
        if line is not None and (not found or not self.BLOCK_END.fullmatch(src.code_lines[line - 1])):
            found.add(line)
        return sorted(found)

    def chain(self, ref, frames, i, what, ended=None):
        """Judges the call at frames[i] (a call inlined into frames[i + 1], and so on up to the
        function the machine code holds). `ended`: the class whose object's end the call is, judged
        where the object is made."""
        while i < len(frames) and self.rel(frames[i].file) is None:
            i += 1
        if i >= len(frames) or not frames[i].line:
            # Code of a library built into the program (a template, an inline function): its callers answer.
            self.wrap(ref.fn, what)
            return
        fr = frames[i]
        rel = self.rel(fr.file)
        src = self.source(rel)
        if not self.line_placed(fr):
            # Put on a line not its own: an object's end answers where its function makes objects of
            # its class; any other call, where its function is called.
            own = self.own_function(fr) if ended else None
            lines = self.object_lines(own[0], own[1], ended) if own else []
            if not lines:
                if i + 1 < len(frames):
                    self.chain(ref, frames, i + 1, "calls " + self.shown(fr.function), self.destroyed(fr.function))
                else:
                    self.wrap(ref.fn, what)
                return
            src = own[0]
            rel = src.rel
        else:
            line = self.statement_line(rel, fr.line, fr, ref.fn)
            f = self.enclosing(rel, line) if ended else None
            lines = self.object_lines(src, f, ended, line) if f is not None else \
                self.copied_lines(src, line, fr, ref.fn) or [line]
        line = lines[-1]
        inside = self.shown_at(fr.function, rel, line)
        answered = True
        for at in lines:
            self.visited.add((rel, at))
            if self.in_routine(src, at):
                continue
            mark = self.mark(src, at)
            if mark is not None and mark[0] == "except":
                if not mark[1]:
                    self.problem((rel, at), "an exception marked without its reason")
                else:
                    self.exceptions.add((rel, at, f"{what} (in {inside})", mark[1]))
                continue
            answered = False
            if mark is None:
                self.problem((rel, at), f"{what} (in {inside}): replace through shell::Replacement, or mark the "
                             "exception with its reason")
        if answered:
            return
        # It lets go for its callers, marked so or found so; a lambda's are the function's around it.
        self.causes.setdefault(fr.function, (rel, line, what))
        j = i + 1
        while j < len(frames) and (self.rel(frames[j].file) is None or not frames[j].line):
            j += 1
        while j < len(frames) and self.rel(frames[j].file) is not None and frames[j].line and \
                self.same_source_function((rel, line), (self.rel(frames[j].file), frames[j].line)):
            self.visited.add((self.rel(frames[j].file), frames[j].line))
            j += 1
            while j < len(frames) and (self.rel(frames[j].file) is None or not frames[j].line):
                j += 1
        if j < len(frames):
            self.chain(ref, frames, j, "calls " + inside, self.destroyed(fr.function))
        else:
            self.wrap(ref.fn, "calls " + inside)

    def destroyed(self, function):
        """The class of a destructor's objects (their end is where it is called), or None."""
        name = self.shown(function) if function.startswith("_Z") else function
        parts = name.split("::")
        return parts[-1][1:] if parts[-1].startswith("~") else None

    def wrap(self, fn, what):
        if fn in self.wrappers:
            return
        self.wrappers[fn] = what
        self.queue.append(fn)

    def callers(self, fn):
        """Every reference to a function that lets go for its callers."""
        base = clone_base(fn.name)
        shown = self.shown(base)
        never = NEVER_REPLACING_ARGUMENT.get(shown)
        for ref in self.to_fn.get(fn, []):
            if ref.fn is fn:
                continue
            if ref.kind == "data":
                kept = ref.elf.object_at(ref.where)
                self.problem(None, f"the address of {shown}, which lets a file go for its callers, is kept in "
                             f"{self.shown(kept) if kept else 'the data'} (a table, a virtual's table, a start-up list): "
                             "its callers are hidden", fn)
                continue
            if ref.kind == "address":
                self.problem(self.place(ref), f"takes the address of {shown}, which lets a file go for its callers: "
                             "its callers are hidden (a pointer, a std::function, a virtual)", ref.fn)
                continue
            if never is not None:
                value = self.argument(ref, never[0])
                if value is not None and value.constant and never[1](value.bits):
                    continue
            frames = self.frames(ref)
            same = next((j for j, fr in enumerate(frames) if self.same_function(fr.function, base)), None)
            if same is None:
                # A lambda called in the function it is written in: that function's callers answer.
                first = next((j for j, fr in enumerate(frames) if self.rel(fr.file) is not None and fr.line), None)
                if first is not None and self.same_source_function(self.definition(fn), (self.rel(frames[first].file), frames[first].line)):
                    self.visited.add((self.rel(frames[first].file), frames[first].line))
                    same = first
            if same is not None:
                self.chain(ref, frames, same + 1, self.wrappers[fn]) if same + 1 < len(frames) else self.wrap(ref.fn, self.wrappers[fn])
            elif clone_base(ref.fn.name) == base:
                self.wrap(ref.fn, self.wrappers[fn])
            elif not self.unwinding_copy(ref, frames, self.to_fn.get(fn, [])):
                self.chain(ref, frames, 0, "calls " + shown, self.destroyed(fn.name))

    def same_function(self, frame_name, base):
        if frame_name == base:
            return True
        if frame_name.startswith("_Z") or not frame_name:
            return False
        short = self.shown(base).split("::")[-1]
        return short == frame_name


def unread_binaries(folder):
    """The machine code of the program folder that is not the program's binaries (a plugin the
    toolkit would load from there, a program beside it): its calls would not be read."""
    out = []
    for where, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(where, name)
            rel = os.path.relpath(path, folder)
            if rel in PROGRAM_FILES or os.path.islink(path) or not os.path.isfile(path):
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    out.append(rel)
    return sorted(out)


def judge_program(root, paths, seeds_required=True):
    """(problems, exceptions, lines): what the built binaries at `paths` call, judged against the
    marks of the sources under root, and the lines where it found a call."""
    p = BuiltProgram(root, paths, seeds_required).judge()
    for s in p.symbolizers.values():
        s.close()
    return sorted(p.problems), sorted(p.exceptions), p.visited


def top_level_arguments(text):
    """The arguments of a call's operand, split at the commas outside any bracket, each stripped."""
    args, depth, current = [], 0, ""
    for c in text:
        if c in "([{":
            depth += 1
        elif c in ")]}":
            depth -= 1
        if c == "," and depth == 0:
            args.append(current.strip())
            current = ""
        else:
            current += c
    args.append(current.strip())
    return args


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


def self_test():
    """The fixture's calls marked "finds" are found (unmarked as exceptions) and nothing else is."""
    root = os.path.abspath(FIXTURE)
    sources, problems, _, _ = judge(root, set())
    expected = set()
    for s in sources:
        for n, text in enumerate(s.lines, 1):
            if FINDS_MARK.search(text):
                expected.add((s.rel, n))
    got = {(rel, line) for rel, line, _ in problems}
    if got != expected:
        for rel, line in sorted(expected - got):
            print(f"self-test: {rel}:{line} is not found", file=sys.stderr)
        for rel, line in sorted(got - expected):
            why = [w for r, l, w in problems if (r, l) == (rel, line)]
            print(f"self-test: {rel}:{line} is found and should not be: {why}", file=sys.stderr)
        return False
    return bool(expected)


def expected_lines(root):
    out = set()
    for folder, _, names in os.walk(os.path.join(root, "src")):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, text in enumerate(f.read().split("\n"), 1):
                    if FINDS_MARK.search(text):
                        out.add((os.path.relpath(path, root), n))
    return out


def program_self_test(path):
    """The compiled fixture (tests/data/file_replacing/program, built as the program is): every line
    marked "finds" is found by the reading of its machine code, and nothing else."""
    root = os.path.abspath(PROGRAM_FIXTURE)
    problems, _, lines = judge_program(root, [path], seeds_required=False)
    problems += stale_marks([Source(rel, open(os.path.join(root, rel), encoding="utf-8").read())
                             for rel in sorted({r for r, _ in expected_lines(root)} | {p[0] for p in problems if p[1]})
                             if os.path.isfile(os.path.join(root, rel))], lines)
    expected = expected_lines(root)
    got = {(rel, line) for rel, line, _ in problems}
    # Machine code the program folder holds beside the two binaries is found.
    with tempfile.TemporaryDirectory() as folder:
        for name in PROGRAM_FILES + (os.path.join("imageformats", "libplugin.so"),):
            os.makedirs(os.path.dirname(os.path.join(folder, name)), exist_ok=True)
            shutil.copyfile(path, os.path.join(folder, name))
        if unread_binaries(folder) != [os.path.join("imageformats", "libplugin.so")]:
            print("self-test (program): a plugin in the program folder is not found", file=sys.stderr)
            return False
    for rel, line in sorted(expected - got):
        print(f"self-test (program): {rel}:{line} is not found", file=sys.stderr)
    for rel, line in sorted(got - expected):
        why = [w for r, l, w in problems if (r, l) == (rel, line)]
        print(f"self-test (program): {rel}:{line} is found and should not be: {why}", file=sys.stderr)
    return got == expected and bool(expected)


def main():
    if not self_test():
        print("the check's own fixture is not judged as it should be (tests/data/file_replacing)", file=sys.stderr)
        return 1
    program_problems, program_exceptions, program_lines = [], [], None
    if PROGRAM:
        if not FIXTURE_PROGRAM or not program_self_test(FIXTURE_PROGRAM):
            print("the check's compiled fixture is not judged as it should be (tests/data/file_replacing/program, "
                  "--fixture-program)", file=sys.stderr)
            return 1
        paths = [os.path.join(PROGRAM, f) for f in PROGRAM_FILES]
        missing = [p for p in paths if not os.path.isfile(p)]
        if missing:
            print("the built program is missing: " + ", ".join(missing), file=sys.stderr)
            return 1
        # Its lines are read against the sources: a program older than them would be misread.
        built = max(os.path.getmtime(p) for p in paths)
        newer = [os.path.relpath(os.path.join(folder, n), ROOT) for folder, _, names in os.walk(os.path.join(ROOT, "src"))
                 for n in names if n.endswith((".cpp", ".h")) and os.path.getmtime(os.path.join(folder, n)) > built + 1]
        if newer:
            print("the built program is older than its sources (" + ", ".join(sorted(newer)[:3]) +
                  (" …" if len(newer) > 3 else "") + "): build it first", file=sys.stderr)
            return 1
        program_problems, program_exceptions, program_lines = judge_program(ROOT, paths)
        program_problems += [(os.path.relpath(os.path.join(PROGRAM, rel), ROOT), 0,
                              "machine code in the program folder that this check does not read (a plugin the "
                              "toolkit loads from there, a program beside it): its calls are hidden")
                             for rel in unread_binaries(PROGRAM)]
    sources, problems, exceptions, findings = judge(ROOT, program_lines)
    if not sources:
        print("no sources found under " + os.path.join(ROOT, "src"), file=sys.stderr)
        return 1
    problems = sorted(set(problems) | set(program_problems), key=lambda p: (p[0], p[1], p[2]))
    if LIST:
        kept = {}
        for rel, line, what, why in list(exceptions) + list(program_exceptions):
            kept.setdefault((rel, line), (what, why))
        for (rel, line), (what, why) in sorted(kept.items()):
            print(f"{rel}:{line}: {what}\n    {why}")
        print(f"{len(kept)} exceptions")
        return 0
    for rel, line, why in problems:
        print(f"{rel}:{line}: {why}")
    count = len(problems)
    named, tests = readme_tools(ROOT)
    if named is None:
        print("tests/README.md has no list of the tools of the failure tests", file=sys.stderr)
        return 1
    for s in sources:
        if s.rel.endswith(".cpp") and s.rel not in ROUTINE and CALLS_ROUTINE.search(s.code) and s.rel not in named:
            print(f"{s.rel}: replaces files through the routine but is not in the tools of the failure tests (tests/README.md)")
            count += 1
    for t in tests:
        if not os.path.exists(os.path.join(ROOT, t)):
            print(f"tests/README.md names {t}, which does not exist")
            count += 1
    read = f", the built program's calls read ({len(program_exceptions)} exceptions at them)" if PROGRAM else \
        " (the built program not read: marks where nothing lets a file go are not judged)"
    print(f"{len(sources)} files checked{read}, {len(exceptions)} exceptions kept at their calls, "
          f"{count} lettings go outside the routine or tools missing from the list")
    return 1 if count else 0


if __name__ == "__main__":
    sys.exit(main())
