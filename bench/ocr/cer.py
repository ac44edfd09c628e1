#!/usr/bin/env python3
"""Character error rate of a corpus page against the truth, and whether the columns are in order.

    cer.py TRUTH_TXT CORPUS_TXT

Prints "CER ORDER": the edits that turn the page's text into the truth per character of the
truth, blanks and line breaks taken as one space; ORDER is "sinistra-prima" when the first words
of the right column come after the last words of the left one, "mescolato" otherwise.
"""
import re
import sys


def squeeze(text):
    return re.sub(r"\s+", " ", text).strip()


def distance(a, b):
    row = list(range(len(b) + 1))
    for i, ca in enumerate(a, start=1):
        diagonal, row[0] = row[0], i
        for j, cb in enumerate(b, start=1):
            above = row[j]
            row[j] = min(above + 1, row[j - 1] + 1, diagonal + (ca != cb))
            diagonal = above
    return row[-1]


def main():
    truth_lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
    corpus = open(sys.argv[2], encoding="utf-8").read()
    page = re.sub(r"\n--- (INIZIO|FINE) PAGINA [^\n]* ---\n", "\n", corpus)
    truth, read = squeeze("\n".join(truth_lines)), squeeze(page)
    half = (len(truth_lines) + 1) // 2
    left_end = squeeze(truth_lines[half - 1])
    right_start = squeeze(truth_lines[half])
    a, b = read.find(left_end), read.find(right_start)
    order = "sinistra-prima" if a >= 0 and b >= 0 and a < b else "mescolato"
    print("%.4f %s" % (distance(truth, read) / len(truth), order))


if __name__ == "__main__":
    main()
