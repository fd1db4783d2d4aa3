#!/usr/bin/env python3
"""Fails on the machine's temporary folder reached anywhere in src/ but through the shell layer
(src/platform/shell/: systemTemporaryFolder, privateTemporaryFolder).

Every user of the machine may make names in /tmp and hold its locks: a file put there straight (a
print's spool, a picture of a window, a replacement of a file there) can be read by the others under
the usual umask, be stopped by a lock any of them holds, or meet a link of theirs under its name. So
the program puts nothing there but folders of the user's own: what waits for a moment goes into
shell::privateTemporaryFolder(), and shell::systemTemporaryFolder() is taken only as the folder a
createTemporaryFolder (a 0700 folder of a unique name) is made in. What it catches, in the code
without comments:
  - std::filesystem::temp_directory_path, QDir::tempPath, QStandardPaths' TempLocation, tmpnam,
    tempnam, P_tmpdir;
  - the texts "TMPDIR", "/tmp" and any text beginning "/tmp/";
  - systemTemporaryFolder() anywhere but as the first argument of createTemporaryFolder.
src/tools/ (programs run at build time) is not the program and is not checked.
Run by the test suite (source_temporary_files) and alone:
  python3 scripts/check-temporary-files.py [root]
"""
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
SHARED = os.path.join("src", "platform", "shell") + os.sep
NOT_THE_PROGRAM = os.path.join("src", "tools") + os.sep

from source_scan import blank, check_sources

CALL = re.compile(r"\b(temp_directory_path|tempPath|TempLocation|tmpnam|tempnam|P_tmpdir)\b")
SYSTEM = re.compile(r"\bsystemTemporaryFolder\s*\(")
MAKER = re.compile(r"\bcreateTemporaryFolder\s*\(\s*(?:shell::)?$")
TEXT = re.compile(r'^"(?:TMPDIR|/tmp|/tmp/.*)"$')


def findings(path, code):
    del path
    plain = blank(code)
    out = []

    def line_of(at):
        return plain.count("\n", 0, at) + 1

    for m in CALL.finditer(plain):
        out.append((line_of(m.start()), m.group(1) + ": the machine's temporary folder, which every user may write"))
    for m in SYSTEM.finditer(plain):
        if not MAKER.search(plain[max(0, m.start() - 200):m.start()]):
            out.append((line_of(m.start()), "systemTemporaryFolder() outside createTemporaryFolder's first argument"))
    # The texts, where the blanked code keeps their quotes at the same places.
    for m in re.finditer(r'"[^"\n]*"', plain):
        original = code[m.start():m.end()]
        if TEXT.match(original):
            out.append((line_of(m.start()), original + ": the machine's temporary folder, which every user may write"))
    return sorted(out)


SELF_TEST = (
    'auto t = std::filesystem::temp_directory_path();\n'
    'const char* tmp = std::getenv("TMPDIR");\n'
    'std::string f = "/tmp/merovin-print-XXXXXX";\n'
    'std::string g = shell::systemTemporaryFolder() + "/x";\n'
    '// temp_directory_path in a comment, "/tmp" too\n'
    'std::string ok = shell::createTemporaryFolder(shell::systemTemporaryFolder(), "start");\n'
    'std::string fine = shell::privateTemporaryFolder() + "/tmpfile";\n'
)


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 4]:
        print("the check's own cases are not found as they should be", file=sys.stderr)
        return 1
    return check_sources(ROOT, findings, lambda rel: rel.startswith(SHARED) or rel.startswith(NOT_THE_PROGRAM),
                                  "uses of the machine's temporary folder outside the shell routines")


if __name__ == "__main__":
    sys.exit(main())
