#!/usr/bin/env python3
"""Keeps, of a document's delimited text as veltaris-corpus prints it, the pages the labels cite and
the pages beside them, so that the benchmark runs on the text the program extracted without the
whole document being committed.

    veltaris-corpus --no-ocr --no-cache "ESC PE 2019.pdf" \
        | bench/claims/extract_pages.py bench/claims/labels.json "ESC PE 2019.pdf" \
        > "bench/claims/pages/ESC PE 2019.pdf.txt"
"""
import json
import re
import sys

labels = json.load(open(sys.argv[1]))
document = sys.argv[2]
needed = set()
for fragment in labels["fragments"]:
    if fragment["document"] == document:
        page = fragment["cited_page"]
        needed.update({page - 1, page, page + 1})
text = sys.stdin.read()
name = re.escape(document)
for match in re.finditer(r"\n--- INIZIO PAGINA (\d+) DI " + name + r" ---\n.*?\n--- FINE PAGINA \1 DI " + name
                         + r" ---\n", text, re.S):
    if int(match.group(1)) in needed:
        sys.stdout.write(match.group(0))
