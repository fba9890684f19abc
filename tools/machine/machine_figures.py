#!/usr/bin/env python3
"""Measures the machine at each fire level and writes the figures a player may read:
docs/machine-figures.md and resources/FairPlay/machine_report.json.

  tools/machine/machine_figures.py [-j 4] [--levels taps,1,3,5,7] [--seconds 1800]
                                   [--min-runs 4] [--max-runs 24] [--target 0.05]
                                   [--trials 200] [--sim PATH] [--keep DIR] [--from DIR]
  tools/machine/machine_figures.py --check        # fails unless the report is of this machine
  tools/machine/machine_figures.py --fingerprint  # prints this tree's fingerprint

A fire level is a player tapping 1 to 2 shots a second at random places ("taps") or an
automatic-fire level. Each run plays one seed of the bare machine for --seconds, from the
chance walls the run before it in its chain ended with (a player's walls are saved from
one game to the next; each chain's first, uncounted game starts with them open); runs of
a level go on, seed after seed, until the 95 % confidence intervals of its return to
player and of the field's share of that return are each no wider than ± --target, or
--max-runs is reached. Beside them, --trials balls of every debug source, one at a time,
give each chance wheel's holes. -j runs that many runners at once. --keep stores every
runner's report (and the tap files); --from summarises stored reports without running.

The report carries a fingerprint of what decides the figures: the machine (its scene and
the playfield code), the physics layer, and the rules that pay (constants and the rules
the harness and the game apply). --check compares it with this tree's.
"""
import argparse
import glob
import hashlib
import json
import math
import os
import random
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
REPORT = os.path.join(ROOT, "resources", "FairPlay", "machine_report.json")
DOC = os.path.join(ROOT, "docs", "machine-figures.md")
SOURCES = ["JPC", "SJPC", "SJPCStep2", "EXJPC"]
# What decides the figures, by part; globs relative to the source tree.
FINGERPRINT_INPUTS = {
    "machine": ["scenes/machine.json", "playfield/*.h", "playfield/*.cpp"],
    "physics": ["engine/physics/*.h", "engine/physics/*.cpp"],
    "rules": ["core/Constants.h", "core/BallEventRules.h", "core/BallEventRules.cpp", "app/harness/HarnessRules.h",
              "app/harness/HarnessRules.cpp"],
}
# Of these files only the part between the two marks decides a figure: the constants'
# values, not their file names, tags or sound names.
FINGERPRINT_SECTIONS = {"core/Constants.h": ("namespace Value {", "}  // namespace Value")}
# A player's taps: 1 to 2 shots a second, anywhere along the shooter's aim line.
TAP_INTERVAL = (0.5, 1.0)  # seconds between taps
TAP_X = (100, 620)         # screen pixels, from the left of 720
TAP_Y = 700                # screen pixels from the bottom: the aim line
LEVEL_WORDS = {"taps": "a player's taps, 1 to 2 shots a second"}
CHAINS = 3         # games played one after another per level, each from the last one's walls
WARM_SEED = 1000   # seeds of the uncounted first games of the chains
# Results in the order a player meets them, with the words of the figures page.
RESULTS = [
    ("JPC_Keep", "Keep (50, one chance wall closes)"), ("JPC_Win100", "100"), ("JPC_JP", "JP"),
    ("SJP_Win200", "SJPC 200"), ("SJP_Win300", "SJPC 300"), ("SJP_Win400", "SJPC 400"), ("SJP_Win500", "SJPC 500"),
    ("SJPC_SJP", "SJP"), ("EXJPC_Win1000", "EXJPC 1000"), ("EXJPC_Win2000", "EXJPC 2000"), ("EXJPC_EXJP", "EXJP"),
]
# Holes that carry the chance on to the next wheel.
ONWARD = [("JPC_SJPC", "on to the SJPC"), ("SJP_Step2", "on to SJPC step 2"), ("SJP_EXJPC", "on to the EXJPC")]
WHEELS = {"JPC": "JPC wheel", "SJPC": "SJPC step 1", "SJPCStep2": "SJPC step 2", "EXJPC": "EXJPC wheels"}


# ---- fingerprint ---------------------------------------------------------------------

def _code_text(text):
    """C++ without comments and runs of white space: edits to comments or layout change
    no figure, so they change no fingerprint."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        elif text.startswith("//", i):
            i = text.find("\n", i)
            i = n if i < 0 else i
        elif text.startswith("/*", i):
            i = text.find("*/", i + 2)
            i = n if i < 0 else i + 2
            out.append(" ")
        else:
            out.append(c)
            i += 1
    return re.sub(r"\s+", " ", "".join(out)).strip()


def fingerprint(root=ROOT):
    parts = {}
    for part, patterns in FINGERPRINT_INPUTS.items():
        h = hashlib.sha256()
        for pattern in patterns:
            for path in sorted(glob.glob(os.path.join(root, pattern))):
                with open(path, encoding="utf-8") as f:
                    text = f.read()
                name = os.path.relpath(path, root).replace(os.sep, "/")
                if name in FINGERPRINT_SECTIONS:
                    begin, end = FINGERPRINT_SECTIONS[name]
                    if begin not in text or end not in text:
                        sys.exit("fingerprint: %s no longer holds %r ... %r" % (name, begin, end))
                    text = text[text.index(begin):text.index(end, text.index(begin))]
                if not path.endswith(".json"):
                    text = _code_text(text)
                h.update(name.encode() + b"\0")
                h.update(text.encode() + b"\0")
        parts[part] = h.hexdigest()[:16]
    return parts


def check(report_path=REPORT):
    with open(report_path, encoding="utf-8") as f:
        shipped = json.load(f).get("fingerprint", {})
    ours = fingerprint()
    stale = [part for part in ours if shipped.get(part) != ours[part]]
    if stale:
        print("the shipped figures are not of this tree's machine: its %s changed since (%s); measure them "
              "again: tools/machine/machine_figures.py -j 4" % (" and ".join(stale), ", ".join(
                  "%s %s, report %s" % (p, ours[p], shipped.get(p, "none")) for p in stale)))
        return 1
    print("the figures are of this machine: %s" % json.dumps(ours))
    return 0


# ---- statistics ----------------------------------------------------------------------

def t_quantile(p, df):
    """Student's t quantile by the Cornish–Fisher series about the normal one; within
    0.5 % of the exact value from 3 degrees of freedom on."""
    z = statistics.NormalDist().inv_cdf(p)
    v = float(df)
    return (z + (z ** 3 + z) / (4 * v) + (5 * z ** 5 + 16 * z ** 3 + 3 * z) / (96 * v ** 2) +
            (3 * z ** 7 + 19 * z ** 5 + 17 * z ** 3 - 15 * z) / (384 * v ** 3) +
            (79 * z ** 9 + 776 * z ** 7 + 1482 * z ** 5 - 1920 * z ** 3 - 945 * z) / (92160 * v ** 4))


def ratio_interval(pairs):
    """Sum of y over sum of x across runs, with its 95 % interval (delta method over runs).
    pairs: [(y, x)]. Returns (value, low, high); no interval below two runs."""
    sx = sum(x for _, x in pairs)
    if sx <= 0:
        return 0.0, 0.0, 0.0
    r = sum(y for y, _ in pairs) / sx
    n = len(pairs)
    if n < 2:
        return r, float("-inf"), float("inf")
    mean_x = sx / n
    residual = sum((y - r * x) ** 2 for y, x in pairs) / (n - 1)
    half = t_quantile(0.975, n - 1) * math.sqrt(residual / n) / mean_x
    return r, r - half, r + half


def level_figures(runs):
    """runs: the runner reports of one fire level."""
    ret = ratio_interval([(r["paid"] + r["chance_win_value"], r["shots"]) for r in runs])
    share = ratio_interval([(r["paid"], r["paid"] + r["chance_win_value"]) for r in runs])
    shots = sum(r["shots"] for r in runs)
    chances = sum(r["chances"] for r in runs)
    seconds = sum(r["simulated_seconds"] for r in runs)
    return {
        "runs": len(runs),
        "simulated_minutes": round(seconds / 60.0, 1),
        "shots_per_second": round(shots / seconds, 3) if seconds else 0.0,
        "balls_shot": shots,
        "balls_paid_field": sum(r["paid"] for r in runs),
        "balls_paid_chance_wins": sum(r["chance_win_value"] for r in runs),
        "chances": chances,
        "shots_per_chance": round(shots / chances, 1) if chances else 0.0,
        "return_to_player": estimate(*ret),
        "field_share": estimate(*share, top=1.0),
    }


def estimate(value, low, high, top=float("inf")):
    """The interval cut to what the figure can be: no return below nothing, no share above all."""
    return {"value": round(value, 4), "low": round(max(low, 0.0), 4), "high": round(min(high, top), 4)}


def tight(runs, target, min_runs):
    if len(runs) < max(min_runs, 2):
        return False
    f = level_figures(runs)
    return all((f[k]["high"] - f[k]["low"]) / 2 <= target for k in ("return_to_player", "field_share"))


# ---- running -------------------------------------------------------------------------

def tap_file(directory, seed, seconds):
    rng = random.Random(seed)
    path = os.path.join(directory, "taps_%03d.txt" % seed)
    with open(path, "w") as f:
        f.write("# a player's taps: %g to %g s apart, anywhere along the aim line\n" % TAP_INTERVAL)
        t = 1.0
        while t < seconds:
            f.write("%.3f %d %d\n" % (t, rng.randint(*TAP_X), TAP_Y))
            t += rng.uniform(*TAP_INTERVAL)
    return path


class Runner:
    """At most `jobs` runners at once; each job's report goes to its callback."""

    def __init__(self, jobs, keep):
        self.jobs, self.keep, self.running = jobs, keep, []

    def free(self):
        return self.jobs - len(self.running)

    def start(self, name, argv, done):
        proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        self.running.append((name, proc, done))

    def wait(self):
        """Blocks until at least one job ends; hands its report on."""
        while True:
            for item in list(self.running):
                name, proc, done = item
                if proc.poll() is None:
                    continue
                self.running.remove(item)
                text = proc.stdout.read()
                if proc.returncode != 0:
                    sys.exit("%s failed (exit %d)" % (name, proc.returncode))
                if self.keep:
                    with open(os.path.join(self.keep, name + ".json"), "w") as f:
                        f.write(text)
                done(json.loads(text))
                return
            time.sleep(0.5)


def measure(args, work):
    base = [args.sim, "--scene", os.path.join(ROOT, "scenes", "machine.json"), "--json"]
    levels = args.levels.split(",")
    runs = {level: [] for level in levels}
    started = {level: 0 for level in levels}
    trials = {}
    runner = Runner(args.jobs, args.keep)
    # The wheels' trials go first (each is one long job), then every chain's uncounted game.
    first_jobs = [("debug_" + source, base + ["--debug-source", source, "--trials", str(args.trials)],
                   lambda report, s=source: trials.__setitem__(s, report)) for source in SOURCES]
    # A player's chance walls stay closed from one game to the next, and how many stand
    # closed decides what a chance pays: a level's runs are games played one after
    # another in CHAINS chains, each run starting from the walls the one before ended
    # with. Every chain begins with a game that is not counted, from a new machine's open
    # walls: counted from open walls, a level with few chances in a run was measured
    # short of its Win100s (a chance paid 113 at level 1, 216 at level 7).
    walls = {(level, c): None for level in levels for c in range(CHAINS)}  # None: a game of the chain is out

    def wanted(level):
        if started[level] >= args.max_runs:
            return False
        if started[level] < args.min_runs:
            return True
        # While runs are out, judge by those back; start no more than one ahead of them.
        return not tight(runs[level], args.target, args.min_runs) and started[level] - len(runs[level]) < 1

    def play(level, seed, closed):
        # The field starts with the carpet a new game lays on it (150 balls), so that a
        # run's return is not that of an empty field filling up.
        argv = base + ["--seconds", str(args.seconds), "--seed", str(seed), "--prefill", "150"]
        if closed:
            argv.append("--walls=" + ",".join(str(i) for i in closed))
        return argv + (["--taps", tap_file(work, seed, args.seconds)] if level == "taps" else ["--auto", level])

    def ended(chain, counted, report):
        walls[chain] = report.get("walls_closed", [])
        if counted:
            runs[chain[0]].append(report)

    for level in levels:
        for c in range(CHAINS):
            first_jobs.append(("warm_%s_%d" % (level, c), play(level, WARM_SEED + c, []),
                               lambda report, ch=(level, c): ended(ch, False, report)))
    began = time.time()
    while True:
        while runner.free() > 0 and first_jobs:
            runner.start(*first_jobs.pop(0))
        while runner.free() > 0:
            ready = [ch for ch in walls if walls[ch] is not None and wanted(ch[0])]
            if not ready:
                break
            chain = min(ready, key=lambda ch: started[ch[0]])
            started[chain[0]] += 1
            argv = play(chain[0], started[chain[0]], walls[chain])
            walls[chain] = None
            runner.start("run_%s_%03d" % (chain[0], started[chain[0]]), argv, lambda report, ch=chain: ended(ch, True, report))
        if not runner.running:
            break
        runner.wait()
        print("%5.0f s  wheels: %d  %s" % (time.time() - began, len(trials), "  ".join(
            "%s: %d%s" % (lv, len(runs[lv]), " done" if not wanted(lv) and started[lv] == len(runs[lv]) else "")
            for lv in levels)), file=sys.stderr)
    return runs, trials


def load_dir(path):
    runs, trials = {}, {}
    for fn in sorted(os.listdir(path)):
        if not fn.endswith(".json"):
            continue
        with open(os.path.join(path, fn)) as f:
            report = json.load(f)
        name = fn[:-5]
        if name.startswith("debug_"):
            trials[name[len("debug_"):]] = report
        elif name.startswith("run_"):
            runs.setdefault(name.split("_")[1], []).append(report)
    return runs, trials


# ---- the report ----------------------------------------------------------------------

def summarise(runs, trials, args):
    levels = []
    results = {}
    faults = {"escaped": 0, "stuck": 0, "passed": 0}
    order = args.levels.split(",")
    for level in sorted(runs, key=lambda lv: order.index(lv) if lv in order else len(order)):
        reports = runs[level]
        if len(reports) < 2:
            sys.exit("level %s has %d run(s); an interval takes at least two" % (level, len(reports)))
        levels.append(dict(level=level, **level_figures(reports)))
        for r in reports:
            for tag, n in r["chance_results"].items():
                results[tag] = results.get(tag, 0) + n
            for k in faults:
                faults[k] += r[k]
    wheels = {}
    for source in SOURCES:
        r = trials.get(source)
        if not r:
            continue
        wheels[source] = {"trials": r["trials"], "reached": r["reached"], "holes": dict(sorted(r["holes"].items())),
                          "seconds_to_result_mean": round(r["seconds_to_result_mean"], 2),
                          "seconds_to_result_max": round(r["seconds_to_result_max"], 2)}
        for k in faults:
            faults[k] += r[k]
    return {
        "fingerprint": fingerprint(),
        "confidence": 0.95,
        "target_half_width": args.target,
        "max_runs": args.max_runs,
        "seconds_per_run": round(min(r["simulated_seconds"] for rs in runs.values() for r in rs)),
        "levels": levels,
        "chance_results": dict(sorted(results.items())),
        "wheels": wheels,
        "faults": faults,
    }


def percent(x):
    return "%.1f %%" % (100.0 * x)


def interval(f):
    return "%s (%s to %s)" % (percent(f["value"]), percent(f["low"]), percent(f["high"]))


def markdown(s, command):
    lines = ["# Machine figures", "",
             "Every result of this machine comes from the physics of the balls alone: which hole a ball drops "
             "through decides it. These figures were measured by letting the bare machine play itself, one "
             "fire level at a time, each run a different seed of %g simulated minutes. A level's runs were games "
             "played one after another, each from the chance walls the game before it left closed, as a "
             "player's walls stay closed from one game to the next. Runs went on until the "
             "95 %% confidence interval of the return and of the field's share was within ± %s, or %d runs."
             % (s["seconds_per_run"] / 60.0, percent(s["target_half_width"]), s["max_runs"]), "",
             "The return is every ball paid back (over the front into the get areas, and chance wins at their "
             "value) over the balls shot; the field's share is the part of it paid over the front.", "",
             "| Fire level | Shots a second | Runs | Return to player (95 % interval) | Field's share (95 % interval) "
             "| One chance every |", "|---|---|---|---|---|---|"]
    for lv in s["levels"]:
        words = LEVEL_WORDS.get(lv["level"], "automatic fire, level %s" % lv["level"])
        lines.append("| %s | %.2f | %d | %s | %s | %s |" % (
            words, lv["shots_per_second"], lv["runs"], interval(lv["return_to_player"]), interval(lv["field_share"]),
            "%.0f shots" % lv["shots_per_chance"] if lv["chances"] else "no chance"))
    lines += ["", "## Jackpot chance results", "",
              "How the chances of all these runs ended. A chance that goes on to the SJPC or the EXJPC is counted "
              "once, at its final result.", "", "| Result | Times | Share |", "|---|---|---|"]
    total = sum(s["chance_results"].values())
    for tag, words in RESULTS:
        n = s["chance_results"].get(tag, 0)
        lines.append("| %s | %d | %s |" % (words, n, percent(n / total) if total else "-"))
    lines += ["", "## Each chance wheel on its own", "",
              "One ball at a time into an otherwise quiet machine, each followed until it dropped into a hole of "
              "that wheel.", "", "| Wheel | Reached a hole | Mean time to a result | Holes |", "|---|---|---|---|"]
    words = dict(RESULTS + ONWARD)
    for source, w in s["wheels"].items():
        order = [tag for tag, _ in RESULTS + ONWARD if tag in w["holes"]]
        lines.append("| %s | %d of %d | %.1f s | %s |" % (
            WHEELS.get(source, source), w["reached"], w["trials"], w["seconds_to_result_mean"],
            ", ".join("%s: %d" % (words[h], w["holes"][h]) for h in order)))
    f = s["faults"]
    lines += ["", "Balls that left the machine: %d. Balls stuck for more than a minute: %d. Balls that went through "
              "a solid part: %d." % (f["escaped"], f["stuck"], f["passed"]), "",
              "Measured on the machine with fingerprint `%s`, with: `%s`" % (
                  " ".join("%s %s" % kv for kv in s["fingerprint"].items()), command), ""]
    return "\n".join(lines)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("-j", "--jobs", type=int, default=4)
    ap.add_argument("--levels", default="taps,1,3,5,7")
    ap.add_argument("--seconds", type=int, default=1800)
    ap.add_argument("--min-runs", type=int, default=4)
    ap.add_argument("--max-runs", type=int, default=24)
    ap.add_argument("--target", type=float, default=0.05, help="half width of both intervals, as a fraction")
    ap.add_argument("--trials", type=int, default=200)
    ap.add_argument("--sim", default=os.path.join(ROOT, "build", "ballpusher-sim"))
    ap.add_argument("--keep", default="")
    ap.add_argument("--from", dest="source", default="")
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--fingerprint", action="store_true")
    args = ap.parse_args()
    if args.min_runs < 2 or args.max_runs < args.min_runs:
        ap.error("an interval takes at least two runs: --min-runs 2 or more, --max-runs no fewer")
    if args.check:
        return check()
    if args.fingerprint:
        print(json.dumps(fingerprint()))
        return 0
    command = "tools/machine/machine_figures.py --levels %s --seconds %d --min-runs %d --max-runs %d " \
              "--target %g --trials %d" % (args.levels, args.seconds, args.min_runs, args.max_runs, args.target,
                                           args.trials)
    began = time.time()
    if args.source:
        runs, trials = load_dir(args.source)
        # The stored runs were measured by their own command, whatever this one's arguments say.
        stored = os.path.join(args.source, "command.txt")
        if os.path.exists(stored):
            with open(stored, encoding="utf-8") as f:
                command = f.read().strip()
            measured = ap.parse_args(command.split()[1:])
            for name in ("levels", "seconds", "min_runs", "max_runs", "target", "trials"):
                setattr(args, name, getattr(measured, name))
    else:
        if args.keep:
            os.makedirs(args.keep, exist_ok=True)
            with open(os.path.join(args.keep, "command.txt"), "w", encoding="utf-8") as f:
                f.write(command + "\n")
        with tempfile.TemporaryDirectory() as work:
            runs, trials = measure(args, args.keep or work)
    s = summarise(runs, trials, args)
    with open(REPORT, "w", encoding="utf-8") as f:
        json.dump(s, f, indent=1, ensure_ascii=False)
        f.write("\n")
    with open(DOC, "w", encoding="utf-8") as f:
        f.write(markdown(s, command))
    for lv in s["levels"]:
        print("%-5s runs %2d  return %s  field %s" % (lv["level"], lv["runs"], interval(lv["return_to_player"]),
                                                      interval(lv["field_share"])))
    print("%.0f s wall" % (time.time() - began))
    return 0


if __name__ == "__main__":
    sys.exit(main())
