#!/usr/bin/python3
"""Peer of the benchmark: the DOCX delimited text through python-docx (paragraphs and style names)."""
import os
import sys

import docx


def main(path):
    name = os.path.basename(path)
    heading = "Introduzione/Inizio Documento"
    pieces = []
    number = 0
    for paragraph in docx.Document(path).paragraphs:
        text = paragraph.text.strip()
        if not text:
            continue
        number += 1
        style = paragraph.style.name if paragraph.style is not None else ""
        if style.startswith("Heading") or style == "Title":
            heading = text
            pieces.append("\n--- SEZIONE: '%s' IN %s ---\n" % (heading, name))
        else:
            pieces.append("[%s - Sezione: '%s', Paragrafo %d]: %s\n" % (name, heading, number, text))
    sys.stdout.write("".join(pieces))


if __name__ == "__main__":
    main(sys.argv[1])
