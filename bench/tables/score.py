#!/usr/bin/env python3
"""Scores page texts against bench/tables/labels.json.

A row is whole when all its cells stand, in order and each unbroken, on one line of the page's
text; a body sentence is whole when it stands unbroken in the page's text. Texts are compared on
their letters and digits only, case folded, so that blanks, line breaks, hyphens, dashes, quotes
and symbols do not count for or against any extractor.

    score.py LABELS WORDS_DIR LAYOUT_TOOL [--samples DIR] [--half tune|test|fresh|all] [--list]

LAYOUT_TOOL is lay_out_words; with --samples (the folder of the PDFs) pdftotext and
pdftotext -layout are run on the same pages in the same run.
"""
import argparse
import collections
import json
import os
import re
import subprocess
import sys


def normal(text):
    return "".join(c for c in text.casefold() if c.isalnum())


def row_whole(cells, lines):
    wanted = [normal(c) for c in cells if normal(c)]
    for line in lines:
        at = 0
        for cell in wanted:
            found = line.find(cell, at)
            if found < 0:
                break
            at = found + len(cell)
        else:
            return True
    return False


def our_texts(tool, words_dir, names):
    texts = {}
    for name in names:
        out = subprocess.run([tool, os.path.join(words_dir, name + ".json")], capture_output=True, text=True,
                             check=True).stdout
        for match in re.finditer(r"=== PAGE (\d+)\n(.*?)(?=\n=== PAGE |\Z)", out, re.S):
            texts[(name, int(match.group(1)))] = match.group(2)
    return texts


def pdftotext(path, page, layout):
    command = ["pdftotext", "-f", str(page), "-l", str(page)] + (["-layout"] if layout else []) + [path, "-"]
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("labels")
    parser.add_argument("words_dir")
    parser.add_argument("tool")
    parser.add_argument("--samples")
    parser.add_argument("--half", default="all")
    parser.add_argument("--list", action="store_true")
    args = parser.parse_args()

    pages = [p for p in json.load(open(args.labels, encoding="utf-8"))["pages"]
             if args.half == "all" or p["half"] == args.half]
    name_of = lambda page: os.path.splitext(os.path.basename(page["file"]))[0]
    names = sorted({name_of(p) for p in pages})
    ours = our_texts(args.tool, args.words_dir, names)
    flow = {}
    for name in names:
        for page in json.load(open(os.path.join(args.words_dir, name + ".json"), encoding="utf-8"))["pages"]:
            flow[(name, page["page"])] = page["flow_text"]

    extractors = {"today (library reading order)": lambda p: flow[(name_of(p), p["page"])],
                  "ours (page layout)": lambda p: ours[(name_of(p), p["page"])]}
    if args.samples:
        extractors["pdftotext"] = lambda p: pdftotext(os.path.join(args.samples, p["file"]), p["page"], False)
        extractors["pdftotext -layout"] = lambda p: pdftotext(os.path.join(args.samples, p["file"]), p["page"], True)

    rows = collections.Counter()
    sentences = collections.Counter()
    by_publisher = collections.defaultdict(collections.Counter)
    for page in pages:
        for label, extract in extractors.items():
            text = extract(page)
            lines = [normal(line) for line in text.split("\n")]
            whole_text = normal(text)
            for cells in page["rows"]:
                good = row_whole(cells, lines)
                rows[label, good] += 1
                by_publisher[page["publisher"]][label, good] += 1
                if args.list and not good and label.startswith("ours"):
                    print(f"  row not whole, {page['file']} p.{page['page']}: {' | '.join(cells)[:150]}")
            for sentence in page["sentences"]:
                good = normal(sentence) in whole_text
                sentences[label, good] += 1
                if args.list and not good and label.startswith("ours"):
                    print(f"  sentence cut, {page['file']} p.{page['page']}: {sentence[:150]}")

    share = lambda counter, label: (counter[label, True], counter[label, True] + counter[label, False])
    row_total = share(rows, next(iter(extractors)))[1]
    sentence_total = share(sentences, next(iter(extractors)))[1]
    print(f"pages: {len(pages)} ({args.half}); rows: {row_total}; body sentences: {sentence_total}")
    for label in extractors:
        r_good, r_all = share(rows, label)
        s_good, s_all = share(sentences, label)
        print(f"  {label:32s} rows whole {r_good:4d}/{r_all} = {100 * r_good / max(r_all, 1):5.1f}%   "
              f"sentences whole {s_good:3d}/{s_all} = {100 * s_good / max(s_all, 1):5.1f}%")
    print("rows whole by publisher:")
    for publisher, counter in sorted(by_publisher.items()):
        cells = []
        for label in extractors:
            good, total = share(counter, label)
            cells.append(f"{label.split(' (')[0]} {good}/{total}")
        print(f"  {publisher:28s} " + "; ".join(cells))


if __name__ == "__main__":
    sys.exit(main())
