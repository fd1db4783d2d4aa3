#!/usr/bin/env python3
"""Runs the gesture fuzz (tests/entry_walk_qt/gesture_fuzz_test.cpp): a seeded run of a hand's
gestures over every form of the program, from a build's test program.

  python3 scripts/fuzz-gestures.py --ci
      What CI runs: the shards with the fixed seed and a few gestures a form, for every hand (every
      gesture; the clicks-only hand, whose runs must store nothing and leave every form on the
      record it is bound to after each message box), the single cases and every kept sequence,
      from build-clang/ (built under the sanitizers by scripts/build-clang.sh), each shard a
      process of its own, two side by side. A crash, a hang, a sanitizer's report or a finding of
      the clicks-only hand fails the run, as does a run longer than --ci-seconds (900); the journal
      of the shard that failed is printed with the way to play it again.

  python3 scripts/fuzz-gestures.py [--build build-clang] [--minutes 60] [--gestures 40] [--jobs 2]
                                   [--only SO_03,SO_02] [--plain] [--seed N] [--hand clicks]
      By hand: fresh seeds one after the other for as long as given. Each failing sequence is
      played again alone, shortened while it still fails the same way, and kept as
      tests/entry_walk_qt/gestures/<form>_seed<N>.txt, which KeptGestures.<that name> plays in
      every test run from then on. A sequence that does not fail again alone is kept whole in
      <build>/gesture-fuzz/unrepeated/ and named at the end.
"""
import argparse
import math
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
KEPT = os.path.join(ROOT, "tests", "entry_walk_qt", "gestures")
SHARDS = 4
# The hands a shard plays: every gesture, and clicks that type and paste nothing and press no
# command that writes (gestures.h, clicks_hand.h).
HANDS = ["any", "clicks"]


def environment(build, extra):
    env = dict(os.environ)
    env["QT_QPA_PLATFORM"] = "offscreen:configfile=" + os.path.join(build, "tests", "screen-1366x768.json")
    env["MEROVIN_GESTURE_FUZZ"] = "1"
    # Qt keeps its own memory until the process ends; the web engine's code mismatches new and delete.
    env["ASAN_OPTIONS"] = "detect_leaks=0:new_delete_type_mismatch=0"
    env["UBSAN_OPTIONS"] = "halt_on_error=1:print_stacktrace=1"
    # The file is copied before every form: a tmpfs spares the disk.
    if os.path.isdir("/dev/shm") and os.access("/dev/shm", os.W_OK):
        env["TMPDIR"] = "/dev/shm"
    env.update(extra)
    return env


def start(build, test_filter, extra, log):
    program = os.path.join(build, "tests", "test_entry_walk")
    return subprocess.Popen([program, "--gtest_filter=" + test_filter], env=environment(build, extra),
                            cwd=os.path.join(build, "tests"), stdout=log, stderr=subprocess.STDOUT)


def signature(code, output):
    """What a failure is, so that a shorter sequence is known to fail the same way (the addresses
    of a run left out)."""
    return re.sub(r"0x[0-9a-f]+", "0x…", raw_signature(code, output))


def raw_signature(code, output):
    kind = None
    m = re.search(r"ERROR: AddressSanitizer: ([\w-]+)", output)
    if m:
        kind = "AddressSanitizer " + m.group(1)
    m2 = re.search(r"(\S+:\d+:\d+): runtime error: (.*)", output)
    if not kind and m2:
        return "UndefinedBehaviorSanitizer at " + re.sub(r".*/(src|tests)/", r"\1/", m2.group(1)) + ": " + m2.group(2)
    if not kind and "GESTURE FUZZ HANG" in output:
        kind = "hang"
    if not kind and (code < 0 or code >= 128):
        kind = "signal %d" % (-code if code < 0 else code - 128)
    # What the clicks-only hand finds: a database written, a form off its record after a message.
    stored = re.search(r"stored without a key typed: ([^:\s]+)", output)
    if not kind and stored:
        return "stored into " + stored.group(1)
    record = re.search(r"(\S+) is bound to", output)
    if not kind and record:
        return "a message left " + record.group(1) + " off its record"
    if not kind and "[  FAILED  ]" in output:
        failure = re.search(r"Failure\n(.*)", output)
        kind = "failure" + (": " + failure.group(1) if failure else "")
    if not kind:
        kind = "exit %d" % code
    for frame in re.finditer(r"#\d+ 0x[0-9a-f]+ in (.+?) (/\S+)", output):
        if "/src/" in frame.group(2) or "/tests/" in frame.group(2):
            return kind + " in " + frame.group(1)
    return kind


def sections(journal):
    """The runs of a journal, each its header line and its gestures, in order."""
    out = []
    for line in open(journal, encoding="utf-8", errors="replace").read().splitlines():
        if line.startswith("# form "):
            out.append([line, []])
        elif out and line and not line.startswith("#"):
            out[-1][1].append(line)
    return [(h, g) for h, g in out]


def header_of(head, plain, clicks=False):
    return "# form " + head.split()[2] + (" plain" if plain else "") + (" clicks" if clicks else "")


def text_of(runs):
    return "".join(h + "\n" + "".join(g + "\n" for g in gs) for h, gs in runs)


class Replayer:
    def __init__(self, build, scratch, timeout):
        self.build, self.scratch, self.timeout = build, scratch, timeout
        self.runs = 0

    def play(self, runs):
        """The failure's signature when the runs, played alone, fail; else None."""
        self.runs += 1
        path = os.path.join(self.scratch, "replay.txt")
        with open(path, "w", encoding="utf-8") as f:
            f.write(text_of(runs))
        log_path = os.path.join(self.scratch, "replay.log")
        with open(log_path, "w") as log:
            p = start(self.build, "GestureReplay.*", {"MEROVIN_FUZZ_REPLAY": path,
                                                       "MEROVIN_FUZZ_JOURNAL": os.path.join(self.scratch, "replay-journal.txt"),
                                                       "MEROVIN_FUZZ_HANG": "60"}, log)
            try:
                code = p.wait(timeout=self.timeout)
            except subprocess.TimeoutExpired:
                p.kill()
                p.wait()
                return "hang"
        output = open(log_path, encoding="utf-8", errors="replace").read()
        if code == 0 and "[  PASSED  ]" in output:
            return None
        return signature(code, output)


def ddmin(items, fails):
    """A shorter list that still `fails` (delta debugging)."""
    n = 2
    while len(items) >= 2:
        chunk = math.ceil(len(items) / n)
        parts = [items[i:i + chunk] for i in range(0, len(items), chunk)]
        reduced = False
        for i in range(len(parts)):
            rest = [x for j, part in enumerate(parts) if j != i for x in part]
            if rest and fails(rest):
                items, n, reduced = rest, max(n - 1, 2), True
                break
        if not reduced:
            if n >= len(items):
                break
            n = min(2 * n, len(items))
    return items


def shorten(replayer, runs, wanted, budget):
    """The runs shortened (within `budget` plays) while they still fail as `wanted`: the earlier
    forms' runs left out where the last one fails without them, then its gestures."""
    last = replayer.runs + budget

    def fails(candidate):
        return replayer.runs < last and replayer.play(candidate) == wanted

    earlier, (head, gestures) = runs[:-1], runs[-1]
    if earlier:
        earlier = [] if fails([runs[-1]]) else ddmin(earlier, lambda e: fails(e + [runs[-1]]))
    # What led up to it is mostly the last few gestures.
    for k in (1, 2, 4, 8, 16, 32, 64):
        if k >= len(gestures):
            break
        if fails(earlier + [(head, gestures[-k:])]):
            gestures = gestures[-k:]
            break
    gestures = ddmin(gestures, lambda g: fails(earlier + [(head, g)]))
    # Then the gestures of each earlier form's run (none at all where opening and leaving it is enough).
    for i, (h, g) in enumerate(earlier):
        def with_run(candidate, i=i, h=h):
            return earlier[:i] + [(h, candidate)] + earlier[i + 1:] + [(head, gestures)]
        if g and fails(with_run([])):
            g = []
        elif g:
            g = ddmin(g, lambda c: fails(with_run(c)))
        earlier = earlier[:i] + [(h, g)] + earlier[i + 1:]
    return earlier + [(head, gestures)]


def keep(runs, seed, what, folder=KEPT):
    form = runs[-1][0].split()[2]
    name = "%s_seed%d" % (re.sub(r"[^A-Za-z0-9_]", "_", form), seed)
    os.makedirs(folder, exist_ok=True)
    path = os.path.join(folder, name + ".txt")
    n = 2
    while os.path.exists(path):
        path = os.path.join(folder, "%s_%d.txt" % (name, n))
        n += 1
    (head, gestures), earlier = runs[-1], runs[:-1]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text_of(earlier) + head + "\n# found by the gesture fuzz with seed %d: %s\n" % (seed, what))
        f.write("".join(g + "\n" for g in gestures))
    return path


def run_ci(args):
    build = os.path.join(ROOT, args.build or "build-clang")
    program = os.path.join(build, "tests", "test_entry_walk")
    if not os.path.exists(program):
        sys.exit("no %s (scripts/build-clang.sh builds it)" % program)
    scratch = tempfile.mkdtemp(prefix="gesture-fuzz-")
    began = time.time()
    # The filled file first, by a process of its own, for all that follow.
    with open(os.path.join(scratch, "make.log"), "w") as log:
        if start(build, "GestureFiles.MakeFilled", {"MEROVIN_FUZZ_MAKE_FILLED": "1"}, log).wait() != 0:
            sys.stdout.write(open(os.path.join(scratch, "make.log"), errors="replace").read()[-6000:])
            sys.exit("the filled valuation file was not made")
    # Each shard in a process of its own, so that its journal plays again as it ran, for each hand;
    # the single cases and the kept sequences in one more.
    work = [("GestureFuzz.Shard%d" % s, hand) for hand in HANDS for s in range(SHARDS)] + [("GestureCases.*:KeptGestures.*", "any")]
    jobs = max(1, min(args.jobs, len(work)))
    running, failed = [], False

    def finish(name, p, log, log_path, journal):
        nonlocal failed
        # Each process within a bound of its own, whatever its watchdog saw: CI's time is bounded.
        try:
            code = p.wait(timeout=max(60, began + args.ci_seconds - time.time()))
        except subprocess.TimeoutExpired:
            p.kill()
            code = p.wait()
            log.write("\nGESTURE FUZZ HANG: %s still running when the run's %d s were up\n" % (name, args.ci_seconds))
        log.close()
        output = open(log_path, encoding="utf-8", errors="replace").read()
        for line in output.splitlines():
            if line.startswith("gesture fuzz shard"):
                print(line, flush=True)
        if code == 0:
            return
        failed = True
        sys.stdout.write(output[-6000:])
        runs = sections(journal) if os.path.exists(journal) else []
        if runs:
            print("\n%s: %s" % (name, signature(code, output)))
            print("its journal (every form of the shard; the last is the one that failed), to play again as "
                  "MEROVIN_FUZZ_REPLAY=<a file of these lines> %s --gtest_filter=GestureReplay.*:" % program)
            print(text_of(runs), end="")

    for i, (name, hand) in enumerate(work):
        journal = os.path.join(scratch, "journal-%d.txt" % i)
        log_path = os.path.join(scratch, "log-%d.txt" % i)
        log = open(log_path, "w")
        extra = {"MEROVIN_FUZZ_SEED": str(args.seed or 1), "MEROVIN_FUZZ_GESTURES": str(args.gestures or 8),
                 "MEROVIN_FUZZ_JOURNAL": journal, "MEROVIN_FUZZ_HAND": hand}
        label = name + ("" if hand == "any" else " (%s)" % hand)
        running.append((label, start(build, name, extra, log), log, log_path, journal))
        while len(running) >= jobs:
            finish(*running.pop(0))
    while running:
        finish(*running.pop(0))
    print("gesture fuzz took %d s" % (time.time() - began))
    shutil.rmtree(scratch, ignore_errors=True)
    sys.exit(1 if failed else 0)


def run_long(args):
    build = os.path.join(ROOT, args.build or "build-clang")
    if not os.path.exists(os.path.join(build, "tests", "test_entry_walk")):
        sys.exit("no test_entry_walk in %s/tests" % build)
    scratch = tempfile.mkdtemp(prefix="gesture-fuzz-")
    unrepeated = os.path.join(build, "gesture-fuzz", "unrepeated")
    deadline = time.time() + args.minutes * 60
    replayer = Replayer(build, scratch, timeout=1800)
    found, seeds = [], []
    jobs = max(1, args.jobs)

    def work():
        """(seed, shard) pairs, a fresh seed once its shards are dealt."""
        while True:
            seed = (seeds[-1] + 1 if seeds else args.seed) if args.seed else random.randrange(2, 2 ** 31)
            seeds.append(seed)
            for s in ([0] if args.only else range(SHARDS)):
                yield seed, s

    def launch(seed, s):
        journal = os.path.join(scratch, "journal-%d-%d.txt" % (seed, s))
        log_path = os.path.join(scratch, "log-%d-%d.txt" % (seed, s))
        log = open(log_path, "w")
        extra = {"MEROVIN_FUZZ_SEED": str(seed), "MEROVIN_FUZZ_GESTURES": str(args.gestures or 40),
                 "MEROVIN_FUZZ_JOURNAL": journal, "MEROVIN_FUZZ_HAND": args.hand}
        if args.only:
            extra["MEROVIN_FUZZ_ONLY"] = args.only
        if args.plain:
            extra["MEROVIN_FUZZ_FILE"] = "plain"
        return (seed, s, start(build, "GestureFuzz.Shard%d" % s, extra, log), log, log_path, journal)

    def finished(seed, s, code, log_path, journal):
        output = open(log_path, encoding="utf-8", errors="replace").read()
        done = re.search(r"gesture fuzz shard \d+[^:]*: .*", output)
        print("seed %d shard %d: %s" % (seed, s, done.group(0) if done else "FAILED"), flush=True)
        if code == 0:
            os.remove(log_path)
            os.remove(journal)
            return
        what = signature(code, output)
        shutil.copy(log_path, os.path.join(build, "gesture-fuzz", "failed-%d-%d.log" % (seed, s)))
        journal_runs = sections(journal)
        if not journal_runs:
            print("  no journal of the failing form: " + what, flush=True)
            return
        # A finding the shard names after its forms ran is that form's, not the last one's.
        named = re.search(r"^(\S+) \(seed \d+\): ", output, re.M)
        if named:
            at = [i for i, (h, _) in enumerate(journal_runs) if h.split()[2] == named.group(1)]
            if at:
                journal_runs = journal_runs[:at[0] + 1]
        plain = " plain" in journal_runs[-1][0]
        clicks = " clicks" in journal_runs[-1][0]
        runs = [(header_of(h, plain, clicks), g) for h, g in journal_runs]
        print("  %s: %s after %d gestures" % (runs[-1][0][2:], what, len(runs[-1][1])), flush=True)
        alone = replayer.play(runs[-1:])
        if alone != what:
            # What the forms before it in the process left may be part of it.
            together = replayer.play(runs)
            if together != what:
                path = keep(runs, seed, what + " (played again: %s alone, %s after the forms before it)" % (alone, together),
                            unrepeated)
                print("  not the same played again (%s, %s); kept whole in %s" % (alone, together, path), flush=True)
                found.append((seed, runs[-1][0], what, path, False))
                return
        else:
            runs = runs[-1:]
        # The every-form file where the failure needs no more (quicker to play in every run).
        if not plain:
            bare = [(header_of(h, True, clicks), g) for h, g in runs]
            if replayer.play(bare) == what:
                runs = bare
        short = shorten(replayer, runs, what, budget=args.budget)
        path = keep(short, seed, what)
        print("  kept %d of %d gestures (%d forms) in %s" % (len(short[-1][1]), len(runs[-1][1]), len(short), path), flush=True)
        found.append((seed, runs[-1][0], what, path, True))

    os.makedirs(os.path.join(build, "gesture-fuzz"), exist_ok=True)
    pending = work()
    running = []
    try:
        while running or time.time() < deadline:
            while len(running) < jobs and time.time() < deadline:
                running.append(launch(*next(pending)))
            time.sleep(1)
            for r in list(running):
                seed, s, p, log, log_path, journal = r
                code = p.poll()
                if code is None:
                    continue
                running.remove(r)
                log.close()
                finished(seed, s, code, log_path, journal)
    finally:
        shutil.rmtree(scratch, ignore_errors=True)
    print("seeds: " + ", ".join(str(s) for s in seeds))
    for seed, header, what, path, repeated in found:
        print("seed %d, %s: %s -> %s%s" % (seed, header[2:], what, os.path.relpath(path, ROOT),
                                           "" if repeated else " (did not fail again alone)"))
    sys.exit(1 if found else 0)


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--ci", action="store_true", help="the fixed seed and the kept sequences, as CI runs them")
    p.add_argument("--build", help="the build folder (default build-clang)")
    p.add_argument("--minutes", type=float, default=60, help="how long to fuzz (default 60)")
    p.add_argument("--gestures", type=int, help="gestures a form (CI 8, else 40)")
    p.add_argument("--jobs", type=int, default=2, help="processes side by side (default 2)")
    p.add_argument("--only", help="these forms only (SO_03,SO_02)")
    p.add_argument("--plain", action="store_true", help="the every-form file rather than the filled one")
    p.add_argument("--hand", choices=HANDS, default="any",
                   help="every gesture (any), or clicks that must store nothing (clicks); default any")
    p.add_argument("--seed", type=int, help="the first seed (then the next ones); default fresh ones")
    p.add_argument("--budget", type=int, default=80, help="plays to shorten a sequence with (default 80)")
    p.add_argument("--ci-seconds", type=int, default=900,
                   help="with --ci, the seconds the whole run may take before what still runs fails (default 900)")
    args = p.parse_args()
    if args.ci:
        run_ci(args)
    else:
        run_long(args)


if __name__ == "__main__":
    main()
