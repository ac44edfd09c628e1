#!/usr/bin/env python3
"""Scores the recommendations veltaris-corpus lists against labels.json.

    score.py VELTARIS_CORPUS SAMPLES_DIR [--list]

For each labelled page: a labelled recommendation is right when a listed one of its file starts with its
first words and has its page, class and level; a listed recommendation on a labelled page is wrong when it
matches no label (not a recommendation) or carries another class or level than its label (another row's).
Figures per publisher and half (tune: the pages the rules were tuned on; test: held out). --list prints
the misses and wrong rows of the tune half only: the held-out pages' ones are not to be looked at."""
import json
import re
import subprocess
import sys
from collections import defaultdict
from pathlib import Path


def norm(text):
    return re.sub(r"\s+", " ", text.replace("\u00ad", "")).strip().lower()


def main():
    tool, samples = sys.argv[1], Path(sys.argv[2])
    listing = "--list" in sys.argv
    labels = json.load(open(Path(__file__).with_name("labels.json")))
    files = sorted({p["file"] for p in labels["pages"]})
    listed = {}
    for f in files:
        out = subprocess.run([tool, "--recommendations", "--no-ocr", "--no-cache", str(samples / f)],
                             capture_output=True, text=True)
        if out.returncode != 0:
            sys.exit(f"{f}: {out.stderr}")
        listed[f] = json.loads(out.stdout)["recommendations"]
    half_of = {(p["file"], p["page"]): (p["publisher"], p["half"]) for p in labels["pages"]}
    tally = defaultdict(lambda: defaultdict(int))
    used = set()
    for label in labels["recommendations"]:
        key = (label["publisher"], label["half"])
        tally[key]["labelled"] += 1
        start = norm(label["text_start"])[:40]
        candidates = [(i, r) for i, r in enumerate(listed[label["file"]])
                      if norm(r["text"]).startswith(start) and r["place"] == f"Pag. {label['page']}"
                      and (label["file"], i) not in used]
        right = [(i, r) for i, r in candidates
                 if norm(r["class"]) == norm(label["class"]) and norm(r["level"]) == norm(label["level"])]
        if right:
            tally[key]["right"] += 1
            used.add((label["file"], right[0][0]))
        else:
            if candidates:
                used.add((label["file"], candidates[0][0]))
                tally[key]["other_grade"] += 1
            if listing and label["half"] == "tune":
                got = [(r["place"], r["class"], r["level"]) for _, r in candidates]
                print(f"MISSED {label['file']} p{label['page']} {label['text_start'][:50]!r} "
                      f"{label['class']}/{label['level']} listed as {got}")
    for f in files:
        for i, r in enumerate(listed[f]):
            page = int(r["place"][5:]) if r["place"].startswith("Pag. ") else 0
            if (f, page) not in half_of:
                continue
            key = half_of[(f, page)]
            tally[key]["listed"] += 1
            if (f, i) not in used:
                tally[key]["not_a_label"] += 1
                if listing and key[1] == "tune":
                    print(f"EXTRA  {f} p{page} {r['text'][:60]!r} {r['class']}/{r['level']}")
    print(f"{'publisher':10} {'half':5} {'labelled':>8} {'right':>6} {'share':>7} {'listed':>7} {'wrong':>6} {'share':>7}")
    for (publisher, half), t in sorted(tally.items()):
        wrong = t["not_a_label"] + t["other_grade"]
        print(f"{publisher:10} {half:5} {t['labelled']:8} {t['right']:6} {100 * t['right'] / max(t['labelled'], 1):6.1f}% "
              f"{t['listed']:7} {wrong:6} {100 * wrong / max(t['listed'], 1):6.1f}%")


main()
