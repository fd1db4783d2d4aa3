#!/usr/bin/env python3
"""Checks the user's manual: README.md and the pages of docs/.

1. Nothing said is lost. Every sentence of the manual as it stood before it was split into pages
   (tests/data/manual/readme-before-the-move.md) stands in README.md or a page of docs/, word for
   word (line breaks and list marks aside), or is named in tests/data/manual/reworded.txt with the
   words that say it now, which must stand there. Headings are not sentences.
2. Every place where the program follows its own rule is in docs/differences.md: each sentence of
   the manual that tells what the older program did otherwise ("where the older program …", "(the
   older program …", the same of "the older screen", "used to") holds a fragment that a line of docs/differences.md quotes in “…”, and
   each line's fragments stand in the page the line links to.
3. Every relative link of README.md and docs/ leads to a file of the manual.

Run by the test suite (manual_keeps_every_sentence) and alone:
  python3 scripts/check-manual.py [root]
"""
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
BEFORE = os.path.join(ROOT, "tests", "data", "manual", "readme-before-the-move.md")
REWORDED = os.path.join(ROOT, "tests", "data", "manual", "reworded.txt")
DIFFERENCES = os.path.join(ROOT, "docs", "differences.md")
MEND_WORDS = re.compile(r"(?:where |\()the older (?:program|screen)\b(?!'s)|\bused to\b")
FRAGMENT = re.compile(r"“([^”]+)”")
LINK = re.compile(r"\]\(([^)\s]+)\)")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def collapse(text):
    """Runs of ASCII blanks as one space; a full-width space is a character of the text."""
    return re.sub(r"[ \t\r\n]+", " ", text).strip(" ")


def join_lines(lines):
    """A line break between two Japanese characters is none (a viewer shows a space there, so the
    pages break no such line); elsewhere it is a space."""
    out = ""
    for line in lines:
        if out and not (ord(out[-1]) > 0x2E7F and ord(line[0]) > 0x2E7F):
            out += " "
        out += line
    return out


def blocks(text):
    """The text's paragraphs and list items, each as one line with its whitespace collapsed;
    headings left out."""
    out, cur = [], []

    def end():
        if cur:
            out.append(collapse(join_lines(cur)))
            cur.clear()

    for line in text.split("\n"):
        s = line.strip(" \t\r")
        if not s or s.startswith("#"):
            end()
            continue
        if re.match(r"^\s*- ", line):
            end()
            s = s[2:]
        cur.append(s)
    end()
    return out


def sentences(text):
    for b in blocks(text):
        for s in re.split(r"(?<=\.)\s+", b):
            if s:
                yield s


def anchors(text):
    """The anchors a markdown viewer gives the page's headings."""
    out = set()
    for line in text.split("\n"):
        m = re.match(r"^#+\s+(.*)$", line)
        if m:
            out.add(re.sub(r"[^\w\- ]", "", m.group(1).strip().lower()).replace(" ", "-"))
    return out


def manual_pages():
    pages = [os.path.join(ROOT, "README.md")] + sorted(glob.glob(os.path.join(ROOT, "docs", "*.md")))
    return {p: read(p) for p in pages}


def reworded():
    """old sentence -> the words that say it now, from lines "- old" and "+ new" in pairs."""
    pairs, old = {}, None
    for n, line in enumerate(read(REWORDED).split("\n"), 1):
        if line.startswith("- "):
            old = collapse(line[2:])
        elif line.startswith("+ ") and old is not None:
            pairs[old] = collapse(line[2:])
            old = None
        elif line.strip() and not line.startswith("#"):
            raise SystemExit(f"{REWORDED}:{n}: neither '- old', '+ new' nor a comment")
    return pairs


def main():
    failures = []
    pages = manual_pages()
    corpus = " ".join(b for text in pages.values() for b in blocks(text))
    words_now = reworded()

    # 1. every sentence kept
    for s in sentences(read(BEFORE)):
        if s in corpus:
            continue
        if s in words_now:
            if words_now[s] not in corpus:
                failures.append(f"reworded.txt: the new words of a sentence are in no page: {words_now[s][:120]}")
            continue
        failures.append(f"a sentence of the manual is in no page (or reworded.txt): {s[:160]}")
    for old, new in words_now.items():
        if old in corpus:
            failures.append(f"reworded.txt: the old words still stand (take the line out): {old[:120]}")

    # 2. every difference listed
    if not os.path.exists(DIFFERENCES):
        failures.append("docs/differences.md is missing")
        fragments = []
    else:
        fragments = []
        for item in blocks(read(DIFFERENCES)):
            found = FRAGMENT.findall(item)
            links = [l for l in LINK.findall(item) if not re.match(r"^[a-z]+:", l)]
            if not found:
                continue
            if not links:
                failures.append(f"docs/differences.md: a line links to no page: {item[:120]}")
                continue
            target = os.path.normpath(os.path.join(ROOT, "docs", links[-1].split("#")[0]))
            page = " ".join(blocks(read(target))) if os.path.exists(target) else ""
            for f in found:
                f = collapse(f)
                fragments.append(f)
                if f not in page:
                    failures.append(f"docs/differences.md: “{f}” is not in {os.path.relpath(target, ROOT)}")
    for path, text in pages.items():
        if path == DIFFERENCES:
            continue
        for s in sentences(text):
            if MEND_WORDS.search(s) and not any(f in s for f in fragments):
                failures.append(f"{os.path.relpath(path, ROOT)}: says what the older program did, "
                                f"but docs/differences.md quotes none of it: {s[:160]}")

    # a line broken between two Japanese characters shows a space there that the text does not have
    for path, text in pages.items():
        lines = text.split("\n")
        for n, (a, b) in enumerate(zip(lines, lines[1:]), 1):
            a, b = a.rstrip(" \t"), b.lstrip(" \t")
            if a and b and ord(a[-1]) > 0x2E7F and ord(b[0]) > 0x2E7F and not a.lstrip().startswith("    "):
                failures.append(f"{os.path.relpath(path, ROOT)}:{n}: the line breaks between two Japanese "
                                f"characters, where a viewer shows a space: {a[-12:]}⏎{b[:12]}")

    # 3. links lead somewhere
    for path, text in pages.items():
        for link in LINK.findall(text):
            if re.match(r"^[a-z]+:", link):
                continue
            name, _, anchor = link.partition("#")
            target = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
            if target not in pages:
                failures.append(f"{os.path.relpath(path, ROOT)}: the link {link} leads to no page of the manual")
            elif anchor and anchor not in anchors(pages[target]):
                failures.append(f"{os.path.relpath(path, ROOT)}: the link {link} leads to no heading of its page")

    for f in failures:
        print(f)
    if failures:
        print(f"{len(failures)} finding(s)", file=sys.stderr)
        return 1
    print("the manual keeps every sentence, lists every difference and its links lead to its pages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
