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
    QFile::remove, QDir::removeRecursively, rmdir and rmpath, a QFile's moveToTrash (the system
    calls qualified or not);
  - a rename that may take an existing name: std::filesystem::rename, rename, renameat,
    ShellRename, ShellMove, shell::fileRename and fileMove (shell::renameNoReplace never does);
  - a set copied over another file by file, or a folder over a folder: shell::copyFilesSafely
    (but with replace false), placeFilesSafely, fileCopy and ShellCopy;
  - a truncating open: O_TRUNC, truncate and ftruncate, resize_file, QIODevice::Truncate
    (std::ofstream, a writing fopen, QFile opened to write and copy_file are refused outside the
    shell layer by check-file-creation.py).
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
# The same calls unqualified (remove alone is too often a member's name to be told apart).
BARE_CALL = re.compile(r"(?<![\w.>:])(rename|unlink|unlinkat|rmdir|renameat|renameat2|truncate|ftruncate)\s*\(")
# A set of files copied over another file by file, or a folder over a folder: a failure half-way
# leaves part of each.
SET_COPY = re.compile(r"(?<![\w.>])(?:\w+::)*(copyFilesSafely|placeFilesSafely|fileCopy|ShellCopy)\s*\(")
SHELL_MOVE = re.compile(r"(?<![\w.>])(?:\w+::)*(ShellRename|ShellMove|fileRename|fileMove)\s*\(")
TRUNCATE = re.compile(r"\bO_TRUNC\b|\bQIODevice::Truncate\b|(?<![\w.>])(?:(?:std::)?(?:filesystem|fs)::)?resize_file\s*\(")
QT_REMOVE = re.compile(r"\bQFile::(remove|rename)\s*\(|(?:\.|->)\s*(?:removeRecursively|moveToTrash|rmdir|rmpath)\s*\(")
CALLS_ROUTINE = re.compile(r"\bshell::Replacement\b|\bFileWorkSet\b")

# (file, function or "*", findings, why). Each is a thing of the program's own, or what the user asked.
EXCEPTIONS = [
    ('src/app/SO_DEL.cpp', 'SO_DEL', 1, '一括削除: the files the user ticked to delete go to the trash, as asked'),
    ('src/app/SO_FILE.cpp', 'DeleteFile', 1, 'ﾃﾞｰﾀ削除: the valuation file the user confirmed twice to delete goes to the trash'),
    ('src/app/SO_FILE.cpp', 'ResetWindowPositions', 1, "the window positions the user asked to reset (the program's own settings file)"),
    ('src/calc/KAN_HENDO.cpp', 'deleteRegions', 1, 'the rate files of the regions the user ticked and confirmed to delete'),
    ('src/core/db/archive_password.cpp', 'SetArchivePassword', 1, 'the archive password the user cleared: its settings file goes, as asked'),
    ('src/exchange/opinion/SO_OPT_11_CsvImp.cpp', 'SaveOrDeleteTemplate', 1, 'the template the user asked to delete, into the trash'),
    ('src/maps/ui/KAN_MAP_tools.cpp', 'Map_Del_Select', 1, 'the drawings the user ticked and confirmed to delete, into the trash'),
    ('src/maps/ui/KAN_MAP_tools.cpp', 'convertFormat', 1, 'the image the user converted goes to the trash once the converted one stands and is named'),
    ('src/maps/ui/drawing_files.cpp', 'TrashDrawingFile', 1, "the drawings' one way to the trash, called for drawings the user removed or replaced, after the new one stands"),
    ('src/maps/ui/KAN_MAP_copy.cpp', 'clearDestination', 1, 'ﾌｧｲﾙ複写: the destination the user answered はい twice to erase before the backup'),
    ('src/opinion/SO_OPT_11_commands.cpp', 'OldDataConvert', 1, '旧データ取込: the worksheet the user agreed to discard, kept in the trash and put back when the conversion makes none'),
    ('src/app/backup/KAN_BAKREST.cpp', 'IKOU_START', 1, "移行: the migrated file's settings, which the migration starts afresh"),
    ('src/app/SO_FILE.cpp', 'ConvertMasters', 2, "the masters' version stamps, written again by the conversion the user started"),
    ('src/core/db/tool_lock.cpp', '*', 4, "the tool locks and open records of the program's own"),
    ('src/platform/dao/file_identity.cpp', 'copyAsOwnFile', 2, "the copy's own temporary and its journal, made by it, when it cannot take its name"),
    ('src/platform/dao/commit_record.cpp', '*', 19, "the records of a commit of several databases, the database layer's own housekeeping, and a batch's journal taken from beside a file it was not written for"),
    ('src/core/db/work_files.cpp', '*', 10, 'the work files the program records and cleans (its work folders, the list of its work files, the pieces it cuts)'),
    ('src/masters/codes/code_databases.cpp', 'writeBaseCodeDatabases', 4, "run only by the build's make_base_codes, into the program folder it builds"),
    ('src/platform/dao/jet_convert.cpp', '*', 4, 'the database under construction, removed when it fails (it takes its place through shell::putInPlace)'),
    ('src/platform/dao/security.cpp', '*', 2, 'the re-keyed copy under construction, removed when it fails (it takes its place through shell::putInPlace)'),
    ('src/store/creator.cpp', '*', 4, 'the database under construction, removed when it fails (it takes its place through shell::putInPlace)'),
    ('src/platform/dao/connection.cpp', '*', 2, 'a database file the failed opening itself had just made'),
    ('src/platform/dao/journal_guard.cpp', 'emptiedInPlace', 1, "the engine's own rollback journal, whose commit or rollback ended, made empty where its folder lets nothing go"),
    ('src/core/db/database_password.cpp', '*', 13, 'the change of the database password: every database of the installation re-keyed under its own journal across the data folders, finished or undone at the next start before any database opens (RecoverDatabasePasswordChange)'),
    ('src/app/main.cpp', 'done', 1, 'the private runtime folder the start made for the toolkit'),
    ('src/app/backup/KAN_BAKREST.cpp', 'COPY_START', 1, 'the set files an older run left in the data folder (the backup now packs in a folder of its own)'),
    ('src/app/backup/KAN_BAKREST.cpp', 'COPY_START_SINGLE', 1, 'the set files an older run left in the data folder (the backup now packs in a folder of its own)'),
    ('src/app/backup/KAN_BAKREST.cpp', 'bak_beginJournal', 3, "the restore's staging folder: an earlier one cleared, the new one given its name with its journal in it, or cleared when it cannot be"),
    ('src/app/backup/KAN_BAKREST.cpp', 'stageSet', 2, 'the pieces joined in the staging folder, and the lock file a set carried into the work folder'),
    ('src/app/backup/KAN_BAKREST.cpp', 'replaceFolderContent', 2, 'the safety folder of the old files (restbak), emptied at each restore, and its empty form'),
    ('src/app/backup/KAN_BAKREST.cpp', 'RESTOR_START', 3, 'the staging folder, and the empty folder the restore made for its row'),
    ('src/app/backup/KAN_BAKREST.cpp', 'RESTOR_START_SINGLE', 2, 'the staging folder, and the empty folder the restore made for its set'),
    ('src/app/backup/KAN_BAKREST.cpp', 'KAN_BAKREST_RecoverInterruptedRestore', 4, "the staging folder of a restore a dead program left, and an older program's restore finished as it began"),
    ('src/app/backup/KAN_BAKREST.cpp', 'bak_moveStagedIn', 2, "an older program's interrupted restore, finished as it began"),
    ('src/core/db/backup_sets.cpp', 'PackLzhBackup', 1, 'the archive and pieces an earlier run left in the work folder'),
    ('src/core/db/backup_sets.cpp', 'ExtractLzhBackup', 4, "the program's work folder (TMP) the restore unpacks into, and its safety folder restbak"),
    ('src/core/db/backup_sets.cpp', 'copyBackupPiece', 1, "a piece copied into the restore's own folder, where it is joined"),
    ('src/exchange/backup/backup_dialogs.cpp', '*', 5, "the archive and allocation sheet of the run in its work folder, and a case restore's note of its own in the program folder, gone once the restore ends or the next start has told of it"),
    ('src/exchange/backup/drawing_backup.cpp', 'WriteDrawingBackup', 1, "a drawing's copy in the run's work folder"),
    ('src/exchange/cards/KAN_WizCRD.cpp', 'CopySiblingFolderToWork', 2, "work files of the program's own"),
    ('src/exchange/comparison_tables/KAN_HI_TXT_REST.cpp', 'Restor_Folder', 3, 'the work folder the sibling backup is unpacked in, and its safety folder'),
    ('src/exchange/comparison_tables/SO_WizHijunFDAll.cpp', 'PackAndCopyArchive', 1, 'the archive of an earlier run in the work folder'),
    ('src/exchange/comparison_tables/hijun_exchange.cpp', 'PrepareWorkCopy', 1, "the program's work folder (TMP)"),
    ('src/exchange/pubformat/clsPubFmt2025.cpp', 'FileWriteOpenText', 1, "opens the record sets' text, which every caller makes under a temporary's name first"),
    ('src/exchange/pubformat/ui/KAN_WizPub2025.cpp', 'unloadWizard', 1, "the wizard's work folder"),
    ('src/exchange/pubformat/ui/history_records.cpp', '*', 4, "the run's file under a temporary's name in the valuation folder, recorded as a work file and delivered by copy"),
    ('src/exchange/pubformat/ui/rental_writer.cpp', '*', 3, "the run's file under a temporary's name in the valuation folder, recorded as a work file and delivered by copy"),
    ('src/exchange/pubformat/ui/transaction_writer.cpp', '*', 9, "the run's text and archive under temporary names in the valuation folder, recorded as work files and delivered by copy"),
    ('src/exchange/pubformat/ui/rental_reader.cpp', 'ListRentalText', 2, "the import's work folder"),
    ('src/exchange/pubformat/ui/transaction_reader.cpp', 'PTF_UNZIP', 2, "the import's work folder"),
    ('src/exchange/pubformat/ui/transaction_reader.cpp', 'ReadTransactionCases', 1, "mended elsewhere: the .ptf import's source once every ticked case is stored"),
    ('src/exchange/ui/KAN_WizMST1.cpp', 'unpack', 1, "the import's work folder"),
    ('src/exchange/xls_import/import_engine.cpp', '~WorkbookCache', 1, "the import's work folder"),
    ('src/exchange/xls_import/xls_import.cpp', 'WorkbookFailed', 1, 'a database the failed workbook itself created, holding nothing'),
    ('src/maps/ui/FrmMapCapture.cpp', 'fCapture', 1, "the capture's hand-over file of an earlier capture"),
    ('src/maps/ui/KAN_MAP_acquire.cpp', 'dropHandOverFile', 1, "the capture's hand-over file, once its drawing stands"),
    ('src/maps/ui/KAN_JAREA_IMP.cpp', 'ExtractJareaZip', 2, "the program's work folder (TMP) the packages are unpacked in"),
    ('src/maps/ui/KAN_JAREA_IMP.cpp', 'ImportJarea', 1, "a file standing where the program's work folder (TMP) goes"),
    ('src/maps/ui/KAN_MAP_copy.cpp', 'KAN_MAP_txt', 1, "the program's work folder (TMP) the backup is made in"),
    ('src/maps/ui/KAN_MAP_files.cpp', 'DrawScaledPicture', 1, "the window's own preview pictures"),
    ('src/maps/ui/KAN_MAP_files.cpp', 'SetPicFile', 1, "the copy it has just made for an assignment given up when the old drawing would not go to the trash"),
    ('src/store/drawing_restore.cpp', 'PlaceRestoredDrawings', 2, "the unpacked copies in the program's work folder once placed, and the temporaries of a set given up"),
    ('src/output/window_picture_print.cpp', '~TemporaryPicture', 1, "the printed window's temporary picture"),
    ('src/platform/archive/archive.cpp', '*', 8, "the extraction's own staging folder, whose members take their names with a rollback, in the work folders its callers give"),
    ('src/platform/archive/lha_command.cpp', '*', 4, "the archiver's own work folders"),
    ('src/platform/browser/web_view.cpp', 'printPage', 1, "the printed page's temporary document"),
    ('src/platform/report/devices.cpp', '~PrinterDevice', 1, "the printer job's spool file"),
    ('src/platform/report/print_queue.cpp', '~PpdFile', 1, 'the printer description the queue lent'),
    ('src/platform/xlsx/office.cpp', '*', 4, "the spreadsheet helper's work folder, its log and its passwords' file"),
    ('src/upgrade/data_folder.cpp', 'caseStoreTables', 1, "the upgrade's scratch database"),
    ('src/upgrade/master_upgrades.cpp', 'rebuildMaster', 1, "the upgrade's scratch database"),
    ('src/core/base/file_ops.cpp', 'ShellDelete', 1, "the program's file service: each caller is checked by its name"),
    ('src/core/base/file_ops.cpp', 'ShellRename', 1, "the program's file service: each caller is checked by its name"),
    ('src/core/base/file_ops.cpp', 'ShellMove', 1, "the program's file service: each caller is checked by its name"),
    ('src/core/base/file_ops.cpp', 'DeleteFileIfExists', 1, "the program's file service: each caller is checked by its name"),
    ('src/core/base/file_ops.cpp', 'DeleteFiles', 1, "the program's file service: each caller is checked by its name"),
    ('src/core/base/file_ops.cpp', 'DeleteFilesQuietly', 1, "the program's file service: each caller is checked by its name"),
    ('src/core/base/file_ops.cpp', 'ShellCopy', 1, "the program's file service: each caller is checked by its name"),
    ('src/core/base/file_ops.cpp', 'CopyWithShell', 1, "the program's file service for one file, which takes its name whole or not at all"),
    ('src/exchange/backup/sibling_restore.cpp', 'REST_START', 1, 'the PDF prints of the restored cases beside the archive, each a file of its own that takes its name whole; none is removed'),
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


# A declaration or a definition of one of the file services (a return type before the name at the
# start of the line): its callers are what is checked.
DECLARATION = re.compile(r"^\s*(?:inline\s+|static\s+)?(?:bool|int|void|std::string)\s+$")


def findings(path, code):
    code = blank(code)
    found = []
    line_of = lambda at: code.count("\n", 0, at) + 1
    for m in TRASH.finditer(code):
        if DECLARATION.match(code[code.rfind("\n", 0, m.start()) + 1 : m.start()]):
            continue
        found.append((line_of(m.start()), m.group(1) + " lets a file go: replace through shell::Replacement"))
    for m in FS_REMOVE.finditer(code):
        found.append((line_of(m.start()), "std::filesystem::" + m.group(1) + ": replace through shell::Replacement"))
    for m in SYS_CALL.finditer(code):
        # std::remove(first, last, value) is the algorithm, not the file's removal.
        if m.group(1) == "remove" and "," in operand(code, m.end()):
            continue
        found.append((line_of(m.start()), m.group(1) + " lets a file go: replace through shell::Replacement"))
    for m in BARE_CALL.finditer(code):
        if DECLARATION.match(code[code.rfind("\n", 0, m.start()) + 1 : m.start()]):
            continue
        found.append((line_of(m.start()), m.group(1) + " lets a file go: replace through shell::Replacement"))
    for m in SET_COPY.finditer(code):
        if DECLARATION.match(code[code.rfind("\n", 0, m.start()) + 1 : m.start()]):
            continue
        # Without `replace` (its second argument) nothing there is ever replaced.
        if m.group(1) == "copyFilesSafely" and top_level_arguments(operand(code, m.end()))[1:2] == ["false"]:
            continue
        found.append((line_of(m.start()), m.group(1) + " copies a set over another file by file: replace through shell::Replacement"))
    for m in SHELL_MOVE.finditer(code):
        if DECLARATION.match(code[code.rfind("\n", 0, m.start()) + 1 : m.start()]):
            continue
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
    'if (unlink(p.c_str()) != 0) return;\n'
    'shell::copyFilesSafely(copies);\n'
    'shell::copyFilesSafely(copies, false);\n'
    'shell::copyFilesSafely(copies, false, [](const std::string& a, const std::string& b) { return f(a, b, true); });\n'
    'shell::copyFilesSafely(copies, true, [](const std::string& a, const std::string& b) { return f(a, false); });\n'
    'mdlFileOperaiotn::ShellCopy(a + "*.*", b, 16);\n'
    'fs::resize_file(p, 0);\n'
    'file.moveToTrash();\n'
    'bool rename(const std::string& to);\n'
)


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


def main():
    if [line for line, _ in findings("self-test", SELF_TEST)] != [1, 2, 3, 4, 5, 6, 7, 8, 14, 15, 18, 19, 20, 21]:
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
    print(f"{checked} files checked, {problems} lettings go outside the routine or tools missing from the list")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
