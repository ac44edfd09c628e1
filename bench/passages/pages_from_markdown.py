#!/usr/bin/env python3
"""Turns guidelines converted to Markdown, their pages marked by `<!-- PAGE N -->` lines, into the
delimited text the program makes of a PDF, one file per guideline, to pad the labelled questions'
corpus with other real guidelines. The padding stays on the machine that measures: it is not ours
to commit.

    bench/passages/pages_from_markdown.py OUT_DIR GUIDELINE.md...
"""
import os
import re
import sys

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
for path in sys.argv[2:]:
    name = os.path.splitext(os.path.basename(path))[0] + ".pdf"
    text = open(path, encoding="utf-8").read()
    pieces = re.split(r"^<!-- PAGE (\d+) -->\n", text, flags=re.M)
    with open(os.path.join(out, name + ".txt"), "w", encoding="utf-8") as delimited:
        for number, page in zip(pieces[1::2], pieces[2::2]):
            page = re.sub(r"^\s*### Page \d+\s*\n", "", page).strip("\n")
            delimited.write(f"\n--- INIZIO PAGINA {number} DI {name} ---\n{page}\n"
                            f"--- FINE PAGINA {number} DI {name} ---\n")
