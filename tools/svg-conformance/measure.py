#!/usr/bin/env python3
"""Measures how much real SVG art the engine loads and draws as rsvg-convert does.

    tools/svg-conformance/measure.py [--engine build/svg-compare] [--work DIR] [SET ...]
    tools/svg-conformance/measure.py --reference chromium cases/shapes cases/masking ...

SET is one of adwaita, openclipart, games (all by default): Debian's adwaita-icon-theme, every
20th file of openclipart-svg (--every 1: all), the SVG files of the game packages installed under /usr/share/games
and /usr/share/<game>; or cases/<category> (cases/filters, cases/text): the small cases of one feature
kept beside this script (cases/shapes, cases/paint-servers, cases/painting, cases/structure,
cases/masking too). Each file is drawn by rsvg-convert (the reference) and by build/svg-compare
(the engine's importer and cairo painter); a file passes when the mean difference is <= 1.0 per
channel and <= 0.5 % of pixels are off by more than 64. Prints per set the counts of passes,
differences, refusals (with the most frequent messages), crashes and hangs.

With --reference chromium the reference is the picture Chromium draws (headless, through the
browser tests' playwright-core: web/ needs its npm packages, which `./dev test` installs, or `cd web && npm ci`), and
both the engine and rsvg-convert are judged against it by the same rule: per set, a row of engine
passes / rsvg-convert passes / files, and with --list each file's two results.
"""
import argparse
import collections
import concurrent.futures
import glob
import hashlib
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TIMEOUT = 30
GAME_DIRS = ["/usr/share/games", "/usr/share/atomix", "/usr/share/gnome-chess", "/usr/share/five-or-more",
             "/usr/share/gnome-robots", "/usr/share/lightsoff", "/usr/share/swell-foop", "/usr/share/gnome-mines",
             "/usr/share/iagno", "/usr/share/tali", "/usr/share/gnome-nibbles", "/usr/share/quadrapassel",
             "/usr/share/gnome-klotski", "/usr/share/gnome-tetravex", "/usr/share/hitori"]


def files_of(name, every):
    if name == "adwaita":
        return sorted(glob.glob("/usr/share/icons/Adwaita/scalable/**/*.svg", recursive=True))
    if name == "openclipart":
        everything = sorted(glob.glob("/usr/share/openclipart/svg/**/*.svg", recursive=True))
        return everything[::every]
    if name == "games":
        found = []
        for d in GAME_DIRS:
            found += glob.glob(os.path.join(d, "**", "*.svg"), recursive=True)
        return sorted(set(found))
    if name.startswith("cases/"):
        return sorted(glob.glob(os.path.join(os.path.dirname(os.path.abspath(__file__)), name, "*.svg")))
    raise SystemExit(f"unknown set {name}")


def measure(engine, work, path):
    key = hashlib.sha1(path.encode()).hexdigest()[:16]
    ref = os.path.join(work, key + ".png")
    try:
        if not os.path.exists(ref):
            subprocess.run(["rsvg-convert", "-o", ref, path], check=True, timeout=TIMEOUT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
        return path, "no-reference", ""
    outcome, line = judged(engine, [path, ref])
    return path, outcome, line


def content_key(path, kind):
    with open(path, "rb") as f:
        return kind + "-" + hashlib.sha1(f.read()).hexdigest()[:16]


def chromium_references(work, files):
    """Each file's picture as Chromium draws it, drawn once per content in one browser."""
    refs = {p: os.path.join(work, content_key(p, "chromium") + ".png") for p in files}
    missing = [f"{refs[p]}={p}" for p in files if not os.path.exists(refs[p])]
    if missing:
        subprocess.run(["node", os.path.join(os.path.dirname(os.path.abspath(__file__)), "chromium-reference.mjs"),
                        *missing], check=False, timeout=TIMEOUT * (1 + len(missing)))
    return refs


def judged(engine, args, timeout=TIMEOUT):
    """Runs svg-compare and names its outcome by its exit status."""
    try:
        r = subprocess.run([engine, *args], timeout=timeout, capture_output=True, text=True)
    except subprocess.TimeoutExpired:
        return "hang", ""
    outcome = {0: "pass", 1: "differs", 2: "refused", 3: "no-reference"}.get(r.returncode)
    if outcome is None:
        return "crash", f"exit {r.returncode} {r.stderr.strip()[-200:]}"
    return outcome, r.stdout.strip()


def measure_against_chromium(engine, work, path, ref):
    """The engine's and rsvg-convert's outcomes against Chromium's picture of one file."""
    if not os.path.exists(ref):
        return path, ("no-reference", ""), ("no-reference", "")
    ours = judged(engine, [path, ref])
    drawn = os.path.join(work, content_key(path, "rsvg") + ".png")
    try:
        if not os.path.exists(drawn):
            subprocess.run(["rsvg-convert", "-o", drawn, path], check=True, timeout=TIMEOUT,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        theirs = judged(engine, ["--pictures", drawn, ref])
    except (subprocess.CalledProcessError, subprocess.TimeoutExpired):
        theirs = ("refused", "rsvg-convert failed")
    return path, ours, theirs


def run_against_chromium(args, name, files, listing):
    refs = chromium_references(args.work, files)
    engine_results, rsvg_results = collections.Counter(), collections.Counter()
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for path, ours, theirs in pool.map(lambda p: measure_against_chromium(args.engine, args.work, p, refs[p]),
                                           files):
            engine_results[ours[0]] += 1
            rsvg_results[theirs[0]] += 1
            if ours[0] in ("crash", "hang"):
                print(f"  {ours[0]}: {path} {ours[1]}", file=sys.stderr)
            if listing:
                listing.write(f"{name}\t{os.path.basename(path)}\tengine {ours[1] or ours[0]}\t"
                              f"rsvg-convert {theirs[1] or theirs[0]}\n")
    measured = len(files) - engine_results["no-reference"]
    print(f"| {name} | {engine_results['pass']} | {rsvg_results['pass']} | {measured} |"
          f" engine: differs {engine_results['differs']}, refused {engine_results['refused']},"
          f" crash {engine_results['crash']}, hang {engine_results['hang']};"
          f" no reference {engine_results['no-reference']}")


def reason(line):
    """The refusal without its file and position, values shortened, for counting alike faults."""
    m = re.match(r"refused [^:]*(?::\d+)*: (.*)", line)
    text = m.group(1) if m else line
    text = re.sub(r' id="[^"]*"', "", text)
    return re.sub(r"found '[^']*'", "found '...'", text)[:120]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--engine", default=os.path.join(ROOT, "build", "svg-compare"))
    ap.add_argument("--work", default="/tmp/svg-conformance")
    ap.add_argument("--list", help="write every file's result to this file")
    ap.add_argument("--every", type=int, default=20, help="take every Nth openclipart file (1: all of them)")
    ap.add_argument("--reference", choices=["rsvg-convert", "chromium"], default="rsvg-convert",
                    help="what the engine is judged against (chromium: the engine and rsvg-convert both)")
    ap.add_argument("sets", nargs="*", default=["adwaita", "openclipart", "games"])
    args = ap.parse_args()
    os.makedirs(args.work, exist_ok=True)
    listing = open(args.list, "w") if args.list else None
    if args.reference == "chromium":
        print("| set | engine passes | rsvg-convert passes | files |\n|---|---|---|---|")
    for name in args.sets:
        files = files_of(name, args.every)
        if args.reference == "chromium":
            run_against_chromium(args, name, files, listing)
            continue
        results = collections.Counter()
        reasons = collections.Counter()
        with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
            for path, outcome, line in pool.map(lambda p: measure(args.engine, args.work, p), files):
                results[outcome] += 1
                if outcome == "refused":
                    reasons[reason(line)] += 1
                if outcome in ("crash", "hang"):
                    print(f"  {outcome}: {path} {line}", file=sys.stderr)
                if listing:
                    listing.write(f"{name}\t{outcome}\t{path}\t{line}\n")
        measured = sum(results.values()) - results["no-reference"]
        share = 100.0 * results["pass"] / measured if measured else 0
        print(f"{name}: {results['pass']} of {measured} pass ({share:.1f} %); "
              f"differs {results['differs']}, refused {results['refused']}, crash {results['crash']}, "
              f"hang {results['hang']}; no reference {results['no-reference']}")
        for text, count in reasons.most_common(12):
            print(f"    {count:4d}  {text}")


if __name__ == "__main__":
    main()
