#!/usr/bin/env python3
"""Checks the user's manual: README.md and the pages of docs/.

1. Nothing said is lost. Every sentence of the manual as it stood before it was split into pages
   (tests/data/manual/readme-before-the-move.md) stands whole in README.md or a page of docs/, in
   text of its kind (prose, not code) at its list level, as often as it stood there; or
   tests/data/manual/reworded.txt names it with the whole sentence that says it now ("- old",
   "+ new"; "= sentence" for one meant to stand twice, which then stands twice). Headings, HTML comments and link
   definitions hold no sentence; a tag or a pair of single stars, which a viewer swallows, fails.
   A line broken between two Japanese characters fails too: a viewer shows a space there.
2. Every place where the program follows its own rule is in docs/differences.md: each sentence
   that tells what the older program did otherwise ("where the older program …", "(the older
   program …", the same of "the older screen", "used to"), and each sentence the list quoted when it
   was made (tests/data/manual/mends.txt), holds a fragment of at least 20 characters that a line of
   the list quotes in “…” and that stands in one sentence of the page the line links.
3. Every link of README.md and docs/ leads to a page and heading of the manual, and the README's
   "Where to read on" names each page by its title.

Run by the test suite (manual_keeps_every_sentence) and alone:
  python3 scripts/check-manual.py [root]
"""

import collections
import glob
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(HERE, ".."))
BEFORE = os.path.join(ROOT, "tests", "data", "manual", "readme-before-the-move.md")
REWORDED = os.path.join(ROOT, "tests", "data", "manual", "reworded.txt")
DIFFERENCES = os.path.join(ROOT, "docs", "differences.md")
MENDS = os.path.join(ROOT, "tests", "data", "manual", "mends.txt")
README = os.path.join(ROOT, "README.md")
    # any case, "programs" too, "versions"
MEND_WORDS = re.compile(r"(?:where |\()the older (?:programs?|screens?|versions?)\b(?!'s)|\bused to\b", re.I)
FRAGMENT = re.compile(r"“([^”]+)”")
    # a link may carry a title or angle brackets; reference definitions are links too
LINK = re.compile(r"\]\(\s*<?([^)\s>]+)>?(?:\s+\"[^\"]*\")?\s*\)")
REFDEF = re.compile(r"^ {0,3}\[[^\]]+\]:\s*<?(\S+?)>?(?:\s+\"[^\"]*\")?\s*$")


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def collapse(text):
    """Runs of ASCII blanks as one space; a full-width space is a character of the text."""
    return re.sub(r"[ \t\r\n]+", " ", text).strip(" ")


def join_lines(lines):
    """A line break between two Japanese characters is none; elsewhere it is a space."""
    out = ""
    for line in lines:
        if out and line and not (ord(out[-1]) > 0x2E7F and ord(line[0]) > 0x2E7F):
            out += " "
        out += line
    return out


def blocks(text, failures=None, name=""):
    """(kind, depth, text) of each paragraph and list item; kind "prose" or "code", depth the list
    level of its item. Headings, HTML comments, setext underlines and link definitions are no text."""
    out, cur = [], []
    state = {"kind": "prose", "depth": 0}
    offsets = []          # content offsets of the open list items
    fence = None
    prev_blank = True

    def end():
        if cur:
            out.append((state["kind"], state["depth"], collapse(join_lines(cur))))
            cur.clear()

    lines = text.split("\n")
    i = 0
    while i < len(lines):
        line = lines[i]
        s = line.strip(" \t\r")
        indent = len(line) - len(line.lstrip(" "))
        if fence:    # fenced code is code
            if s.startswith(fence):
                end(); fence = None; state["kind"] = "prose"
            else:
                cur.append(s)
            i += 1; continue
        if s.startswith("```") or s.startswith("~~~"):
            end(); fence = s[:3]; state["kind"] = "code"; i += 1; continue
        if s.startswith("<!--"):    # a comment hides what it holds
            end()
            while i < len(lines) and "-->" not in lines[i]:
                i += 1
            i += 1; prev_blank = True; continue
        if not s:
            end(); prev_blank = True; i += 1; continue
        while offsets and indent < offsets[-1] and prev_blank and not re.match(r"^\s*- ", line):
            offsets.pop()
        base = offsets[-1] if offsets else 0
        if prev_blank and indent >= base + 4 and not re.match(r"^\s*- ", line):    # indented code
            if state["kind"] != "code":
                end(); state["kind"] = "code"; state["depth"] = len(offsets)
            cur.append(s); i += 1; prev_blank = False; continue
        if state["kind"] == "code":
            end(); state["kind"] = "prose"
        if s.startswith("#"):
            end(); prev_blank = True; i += 1; continue
        if cur and re.match(r"^(=+|-+)$", s):    # a setext underline makes a heading
            cur.clear(); prev_blank = True; i += 1; continue
        if REFDEF.match(line):    # a link definition is not shown
            end(); i += 1; continue
        if failures is not None and re.match(r"^\s*<[A-Za-z/!]", line):    # raw HTML block
            failures.append(f"{name}: raw HTML, which hides or folds text: {s[:80]}")
        m = re.match(r"^(\s*)- ", line)
        if m:
            end()
            while offsets and len(m.group(1)) < offsets[-1]:
                offsets.pop()
            offsets.append(len(m.group(1)) + 2)
            state["depth"] = len(offsets) - 1    # a nested item stays nested
            s = s[2:]
        elif prev_blank and not offsets:
            state["depth"] = 0
        cur.append(s)
        prev_blank = False
        i += 1
    end()
    return out


def split(b):
    return [s for s in re.split(r"(?<=\.)\s+", b) if s]


def sentences(blks):
    for kind, depth, b in blks:
        for s in split(b):
            yield (kind, depth, s)


def inline_html(text):
    """A <word …> outside a code span is a tag the viewer swallows; a pair of single stars shows its
    text slanted and drops the stars."""
    t = re.sub(r"`[^`]*`", "", text)
    # so is a pair of single stars, which shows its text slanted and drops the stars
    return re.findall(r"<[A-Za-z][^<>]*>", t) + re.findall(r"(?<![*\w])\*(?![\s*])[^*\n]+?(?<![\s*])\*(?![*\w])", t)


def anchors(text):
    out = set()
    for kind, line in heading_lines(text):
        out.add(re.sub(r"[^\w\- ]", "", line.strip().lower()).replace(" ", "-"))
    return out


def heading_lines(text):
    """(level, text) of the headings outside code blocks."""
    fence = False
    for line in text.split("\n"):
        if line.strip().startswith("```"):
            fence = not fence
            continue
        m = re.match(r"^(#+)\s+(.*)$", line)
        if m and not fence:
            yield len(m.group(1)), m.group(2)


def title(text):
    for level, line in heading_lines(text):
        if level == 1:
            return line.strip()
    return ""


def main():
    failures = []
    pages = {p: read(p) for p in [README] + sorted(glob.glob(os.path.join(ROOT, "docs", "*.md")))}
    pblocks = {p: blocks(t, failures, os.path.relpath(p, ROOT)) for p, t in pages.items()}
    for p, t in pages.items():
        for tag in inline_html(t):
            failures.append(f"{os.path.relpath(p, ROOT)}: {tag} is not shown as written (a tag, or a slant that drops its stars): write it as code")

    # reworded.txt: "- old" / "+ new" pairs; "= sentence" names a sentence meant to stand twice
    words, twice, old = {}, set(), None
    for n, line in enumerate(read(REWORDED).split("\n"), 1):
        if line.startswith("- "):
            old = collapse(line[2:])
        elif line.startswith("+ ") and old is not None:
            words[old] = collapse(line[2:]); old = None
        elif line.startswith("= "):
            twice.add(collapse(line[2:]))
        elif line.strip() and not line.startswith("#"):
            raise SystemExit(f"{REWORDED}:{n}: neither '- old', '+ new', '= twice' nor a comment")

    # 1. whole sentences, each in a paragraph of its own kind and depth, README and the
    # subject pages only (differences.md quotes, it does not keep), as often as before
    old_s = list(sentences(blocks(read(BEFORE))))
    new_s = [x for p, b in pblocks.items() if p != DIFFERENCES for x in sentences(b)]
    have = collections.Counter(new_s)
    need = collections.Counter((k, d, words.get(s, s)) for k, d, s in old_s)
    for key in need:
        if key[2] in twice:    # meant to stand twice: both copies are kept
            need[key] *= 2
    olds = {s for _, _, s in old_s}
    for (k, d, s), n in need.items():
        if have[(k, d, s)] < n:
            other = [x for x in have if x[2] == s]
            how = f" (it stands as {other[0][0]} at list level {other[0][1]})" if other else ""
            failures.append(f"a sentence of the manual is in no page (or reworded.txt){how}: {s[:140]}")
        elif have[(k, d, s)] > n:
            failures.append(f"a sentence of the manual stands more often than before (a copy hides a loss; "
                            f"name it '= …' in reworded.txt if meant): {s[:120]}")
    for o, nw in words.items():    # new words are a whole new sentence
        if o in {s for _, _, s in new_s}:
            failures.append(f"reworded.txt: the old words still stand (take the line out): {o[:120]}")
        if nw in olds:
            failures.append(f"reworded.txt: the new words are another sentence of the manual: {nw[:120]}")
    # 2. every difference listed: a fragment is at least 20 characters and stands in one
    # sentence of its page; a sentence is covered only by a line that links its own page
    covers = collections.defaultdict(list)
    if not os.path.exists(DIFFERENCES):
        failures.append("docs/differences.md is missing")
    else:
        for _, _, item in blocks(read(DIFFERENCES)):
            found = FRAGMENT.findall(item)
            links = [l for l in LINK.findall(item) if not re.match(r"^[a-z]+:", l)]
            if not found:
                continue
            if not links:
                failures.append(f"docs/differences.md: a line links to no page: {item[:120]}"); continue
            target = os.path.normpath(os.path.join(ROOT, "docs", links[-1].split("#")[0]))
            sents = [s for _, _, s in sentences(pblocks.get(target, []))]
            for f in found:
                f = collapse(f)
                if len(f) < 20:
                    failures.append(f"docs/differences.md: “{f}” is too short to tell its sentence"); continue
                hits = [s for s in sents if f in s]
                if len(hits) != 1:
                    failures.append(f"docs/differences.md: “{f}” stands in {len(hits)} sentences of "
                                    f"{os.path.relpath(target, ROOT)}, not in one")
                covers[target] += [f]
    # the sentences differences.md covered when it was made stay covered, so that a line
    # taken out (most mends are told in other words than the older program's) is seen
    listed = {collapse(l) for l in read(MENDS).split("\n") if l.strip() and not l.startswith("#")}
    for p, b in pblocks.items():
        if p == DIFFERENCES:
            continue
        for _, _, s in sentences(b):
            if (MEND_WORDS.search(s) or words.get(s, s) in listed or s in listed) and not any(f in s for f in covers[p]):
                failures.append(f"{os.path.relpath(p, ROOT)}: says what the older program did, "
                                f"but docs/differences.md quotes none of it: {s[:140]}")

    # a line broken between two Japanese characters shows a space there that the text does not have
    for path, text in pages.items():
        lines = text.split("\n")
        for n, (a, b) in enumerate(zip(lines, lines[1:]), 1):
            a, b = a.rstrip(" \t"), b.lstrip(" \t")
            if a and b and ord(a[-1]) > 0x2E7F and ord(b[0]) > 0x2E7F:
                failures.append(f"{os.path.relpath(path, ROOT)}:{n}: the line breaks between two Japanese "
                                f"characters, where a viewer shows a space: {a[-12:]}⏎{b[:12]}")

    # 3. links lead somewhere; the README's index names each page by its title
    for path, text in pages.items():
        targets = LINK.findall(text) + [m.group(1) for l in text.split("\n") for m in [REFDEF.match(l)] if m]
        for link in targets:
            if re.match(r"^[a-z]+:", link):
                continue
            name, _, anchor = link.partition("#")
            target = os.path.normpath(os.path.join(os.path.dirname(path), name)) if name else path
            if target not in pages:
                failures.append(f"{os.path.relpath(path, ROOT)}: the link {link} leads to no page of the manual")
            elif anchor and anchor not in anchors(pages[target]):
                failures.append(f"{os.path.relpath(path, ROOT)}: the link {link} leads to no heading of its page")
    index = read(README).split("## Where to read on", 1)[-1].split("\n## ", 1)[0]
    for text, link in re.findall(r"^- \[([^\]]+)\]\(([^)\s]+)\)", index, re.M):
        target = os.path.normpath(os.path.join(ROOT, link))
        if target in pages and collapse(text) != collapse(title(pages[target])):
            failures.append(f"README.md: the index names “{text}” but leads to “{title(pages[target])}”")

    for f in failures:
        print(f)
    if failures:
        print(f"{len(failures)} finding(s)", file=sys.stderr)
        return 1
    print("the manual keeps every sentence, lists every difference and its links lead to its pages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
