#!/usr/bin/env python3
"""Writes a PDF of two-column pages, each with running text and tables, as PDF syntax.

    make_table_pdf.py OUT.pdf [--pages N]

Each page: a running head, two columns of justified-looking text, a recommendation table in each
column (recommendation, class and level, the class set halfway down its row), a dose table across
both columns, and a page number.
"""
import argparse
import random
import os
import sys
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pdf_objects import pdf_file

WORDS = ("linee guida raccomandazione terapia paziente trattamento farmaco dose studio clinico "
         "evidenza grado livello efficacia sicurezza rischio beneficio follow-up popolazione "
         "diagnosi monitoraggio aggiornamento revisione sistematica meta-analisi").split()


def escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def text_at(left, top, text, size=9):
    return "BT /F1 %d Tf %.1f %.1f Td (%s) Tj ET" % (size, left, 842 - top - size, escape(text))


def line(rng, chars):
    """Words up to `chars` characters, the first one capitalised."""
    words = [rng.choice(WORDS)]
    while True:
        word = rng.choice(WORDS)
        if sum(len(w) + 1 for w in words) + len(word) > chars:
            return " ".join(words).capitalize()
        words.append(word)


def column(rng, left, top, count):
    return [text_at(left, top + 11 * i, line(rng, 46)) for i in range(count)]


def recommendations(rng, left, top):
    parts = [text_at(left, top, "Recommendations"), text_at(left + 165, top, "Class"), text_at(left + 205, top, "Level")]
    y = top + 18
    for row in range(4):
        lines = 2 + row % 2
        parts += [text_at(left, y + 11 * i, line(rng, 28)) for i in range(lines)]
        middle = y + 11 * (lines - 1) / 2
        parts += [text_at(left + 165, middle, rng.choice(["I", "IIa", "IIb", "III"])),
                  text_at(left + 205, middle, rng.choice(["A", "B", "C"]))]
        y += 11 * lines + 8
    return parts, y


def page(rng, number):
    parts = [text_at(50, 30, "Linee guida di esempio"), text_at(290, 810, str(number))]
    parts += column(rng, 50, 70, 16)
    table, bottom = recommendations(rng, 50, 70 + 11 * 16 + 10)
    parts += table
    parts += column(rng, 320, 70, 12)
    table, right_bottom = recommendations(rng, 320, 70 + 11 * 12 + 10)
    parts += table
    y = max(bottom, right_bottom) + 20
    parts.append(text_at(50, y, "Table %d Doses of the drugs" % number))
    for row, cells in enumerate([["Drug", "Dose", "Adjustment", "Notes"]] + [
            [rng.choice(WORDS).capitalize(), "%d mg" % rng.randint(5, 500), line(rng, 24), line(rng, 22)]
            for _ in range(6)]):
        for left, cell in zip((50, 180, 300, 440), cells):
            parts.append(text_at(left, y + 16 + 12 * row, cell))
    y += 16 + 12 * 7 + 20
    rows = int((800 - y) / 11)
    parts += column(rng, 50, y, rows) + column(rng, 320, y, rows)
    return "\n".join(parts).encode("latin-1")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("out")
    parser.add_argument("--pages", type=int, default=600)
    args = parser.parse_args()
    rng = random.Random(28)
    objects = [None, None, b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"]
    kids = []
    for number in range(1, args.pages + 1):
        stream = page(rng, number)
        objects.append(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> "
                       b"/Contents %d 0 R >>" % len(objects))
        kids.append(len(objects))
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    with open(args.out, "wb") as f:
        f.write(pdf_file(objects))


if __name__ == "__main__":
    main()
