#!/usr/bin/env python3
"""Checks that every link between the pages of a manual leads to a file of the manual.

  python3 scripts/check-manual-links.py <folder>

Reads every .md file below <folder> (the installed /usr/share/doc/merovin of the package, where
README.md and docs/ lie as in the sources) and follows each link that names no scheme: inline
([text](page.md), [text](page.md#anchor), ![picture](file)), reference ([name]: page.md) and HTML
(href="...", src="..."). Code spans and fenced code are not links. A link that leads outside the
folder (../, an absolute path, a symbolic link out of it) or to no file fails; a link to an anchor
of the same page (#...) and a web address are not followed.
Prints each failing link with its page and ends with 1; else prints how many links it followed.
"""
import os
import re
import sys
from urllib.parse import unquote

FENCE = re.compile(r"^ {0,3}(`{3,}|~{3,})")
CODE_SPAN = re.compile(r"(`+)(?!`).*?(?<!`)\1(?!`)", re.S)
INLINE = re.compile(r"\]\(\s*(<[^>\n]*>|[^)\s]+)")
REFERENCE = re.compile(r"^ {0,3}\[[^\]\n]+\]:\s*(<[^>\n]*>|\S+)", re.M)
HTML = re.compile(r"\b(?:href|src)\s*=\s*[\"']([^\"']*)[\"']", re.I)
SCHEME = re.compile(r"^[A-Za-z][A-Za-z0-9+.-]*:")


def prose(text):
    """The page without its fenced code and code spans."""
    kept, fence = [], None
    for line in text.splitlines():
        m = FENCE.match(line)
        if fence:
            # Closed by a run of the same mark, at least as long, and nothing after it.
            if m and m.group(1)[0] == fence[0] and len(m.group(1)) >= len(fence) and not line[m.end():].strip():
                fence = None
        elif m:
            fence = m.group(1)
        else:
            kept.append(line)
    return CODE_SPAN.sub("", "\n".join(kept))


def targets(text):
    body = prose(text)
    for pattern in (INLINE, REFERENCE, HTML):
        for m in pattern.finditer(body):
            yield m.group(1).strip("<>").strip()


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    root = os.path.realpath(sys.argv[1])
    failures, followed, pages = [], 0, 0
    for folder, subfolders, files in os.walk(root):
        subfolders.sort()
        for name in sorted(files):
            if not name.endswith(".md"):
                continue
            page = os.path.join(folder, name)
            shown = os.path.relpath(page, root)
            pages += 1
            with open(page, encoding="utf-8") as f:
                text = f.read()
            for target in targets(text):
                if not target or target.startswith("#") or SCHEME.match(target):
                    continue
                followed += 1
                path = unquote(re.split(r"[#?]", target, maxsplit=1)[0])
                if path.startswith("/"):
                    failures.append(f"{shown}: {target} (an absolute path, outside the manual)")
                    continue
                real = os.path.realpath(os.path.join(folder, path))
                if os.path.commonpath([root, real]) != root:
                    failures.append(f"{shown}: {target} (leads outside the manual's folder)")
                elif not os.path.isfile(real):
                    failures.append(f"{shown}: {target} (no such file)")
    for failure in failures:
        print(failure)
    if failures:
        return 1
    print(f"{followed} links in {pages} pages")
    return 0


if __name__ == "__main__":
    sys.exit(main())
