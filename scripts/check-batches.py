#!/usr/bin/env python3
"""Finds what makes the unity batches fragile, without building anything.

A batch compiles several sources as one, so two faults stay hidden until another source shifts the
batches: two files of a library with the same file-scope name (anonymous namespaces merge), and a
file or header that only compiles because something earlier in its batch included what it needs.

  whole    every library and test program as one batch: any two of its sources clash here
  alone    every source on its own
  headers  every header under src/ and tests/ on its own

Each check only parses (-fsyntax-only), with the flags and precompiled header of the target the
file belongs to, read from a configured build folder's compile_commands.json (build it first: the
precompiled headers must exist). The precompiled headers hold only the standard library and Qt, so
what is checked is that our own files include our own headers.

Usage: python3 scripts/check-batches.py [--build build] [-j 4] [whole|alone|headers ...]
"""
import argparse
import concurrent.futures
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'^#include "(.+)"$', re.M)


def targets(build):
    """target folder -> (argument list without -o/-c, sources of the target)."""
    with open(os.path.join(build, "compile_commands.json")) as f:
        entries = json.load(f)
    found = {}
    for e in entries:
        path = e["file"]
        if "cmake_pch" in path or "/pch/" in path or "mocs_compilation" in path:
            continue
        args = shlex.split(e["command"])
        keep, skip = [], False
        for a in args:
            if skip:
                skip = False
                continue
            if a in ("-o", "-c"):
                skip = True
                continue
            keep.append(a)
        out = args[args.index("-o") + 1]
        tdir = out.split(".dir/")[0] + ".dir" if ".dir/" in out else out
        if "/Unity/unity_" in path:
            with open(path) as f:
                srcs = INCLUDE.findall(f.read())
        else:
            srcs = [path]
        t = found.setdefault(tdir, (keep, []))
        t[1].extend(s for s in srcs if s.endswith(".cpp"))
    return found


def run(args, text, label, cwd, errors):
    with tempfile.NamedTemporaryFile("w", suffix=".cpp", delete=False) as f:
        f.write(text)
    try:
        p = subprocess.run(args + ["-fsyntax-only", f.name], cwd=cwd, capture_output=True, text=True)
    finally:
        os.unlink(f.name)
    lines = [l for l in p.stderr.splitlines() if "error" in l or "previous" in l or "candidate:" in l]
    return label, p.returncode == 0, "\n".join(lines[:errors])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--build", default=os.path.join(ROOT, "build"))
    ap.add_argument("-j", type=int, default=4)
    ap.add_argument("--only", help="targets or files whose label matches this expression")
    ap.add_argument("--errors", type=int, default=6, help="error lines shown per failure")
    ap.add_argument("checks", nargs="*", default=["whole", "alone", "headers"])
    opt = ap.parse_args()
    build = os.path.abspath(opt.build)
    tg = targets(build)

    jobs = []
    if "whole" in opt.checks:
        for tdir, (args, srcs) in tg.items():
            if len(srcs) > 1:
                text = "".join(f'#include "{s}"\n' for s in srcs)
                jobs.append((args, text, "whole " + os.path.basename(tdir)[:-4]))
    if "alone" in opt.checks:
        for tdir, (args, srcs) in tg.items():
            for s in srcs:
                jobs.append((args, f'#include "{s}"\n', "alone " + os.path.relpath(s, ROOT)))
    if "headers" in opt.checks:
        # A header is checked with the flags of a target that includes it (a test helper may need
        # libraries its folder's own target does not link), else of a target built from its folder,
        # else of the nearest folder above that has one.
        by_dir, by_includer = {}, {}
        for tdir, (args, srcs) in tg.items():
            for s in srcs:
                by_dir.setdefault(os.path.dirname(s), args)
                try:
                    with open(s) as f:
                        included = INCLUDE.findall(f.read())
                except OSError:
                    continue
                for inc in included:
                    for base in (os.path.dirname(s), os.path.join(ROOT, "src"), os.path.join(ROOT, "tests")):
                        cand = os.path.normpath(os.path.join(base, inc))
                        if os.path.isfile(cand):
                            by_includer.setdefault(cand, args)
                            break
        for top in ("src", "tests"):
            for d, _, files in os.walk(os.path.join(ROOT, top)):
                for h in sorted(files):
                    if not h.endswith(".h"):
                        continue
                    up = d
                    while up not in by_dir and up.startswith(ROOT + "/"):
                        up = os.path.dirname(up)
                    if up not in by_dir:
                        continue
                    path = os.path.join(d, h)
                    jobs.append((by_includer.get(path, by_dir[up]), f'#include "{path}"\n', "header " + os.path.relpath(path, ROOT)))

    if opt.only:
        jobs = [j for j in jobs if re.search(opt.only, j[2])]
    failed = 0
    with concurrent.futures.ThreadPoolExecutor(opt.j) as pool:
        for label, ok, err in pool.map(lambda j: run(*j, cwd=build, errors=opt.errors), jobs):
            if not ok:
                failed += 1
                print(f"FAIL {label}\n{err}\n", flush=True)
    print(f"{len(jobs)} checked, {failed} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
