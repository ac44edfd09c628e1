#!/usr/bin/env python3
"""Checks that every row of the tables of Word files reaches the extracted text, cells in order.

    bench/docx_rows/count_rows.py VELTARIS_CORPUS FILE.docx...

Reads each document's body a second way, with Python's own zip and XML modules: every w:tr
(tables inside cells and text boxes too; the fallback copy of alternate content and deleted
text left out), its cells' text (a cell's paragraphs trimmed and joined by a blank, the
continuation of a vertically merged cell empty). Then runs the corpus tool on the file and
compares the rows it printed, table by table and row by row.
"""
import re
import subprocess
import sys
import zipfile
import xml.etree.ElementTree as ET

W = ("{http://schemas.openxmlformats.org/wordprocessingml/2006/main}",
     "{http://purl.oclc.org/ooxml/wordprocessingml/main}")
MC_FALLBACK = "{http://schemas.openxmlformats.org/markup-compatibility/2006}Fallback"


def local(tag, name):
    return tag in (W[0] + name, W[1] + name)


def main_part(package):
    rels = ET.fromstring(package.read("_rels/.rels"))
    for rel in rels:
        if rel.get("Type", "").endswith("/officeDocument"):
            return rel.get("Target").lstrip("/")
    raise SystemExit("no main part")


def paragraph_text(p):
    out = []

    def walk(node):
        for child in node:
            if child.tag == MC_FALLBACK or local(child.tag, "del") or local(child.tag, "moveFrom") \
                    or local(child.tag, "txbxContent") or local(child.tag, "pPr") or local(child.tag, "rPr"):
                continue
            if local(child.tag, "t"):
                out.append(child.text or "")
            elif local(child.tag, "tab") or local(child.tag, "ptab"):
                out.append("\t")
            elif local(child.tag, "br") or local(child.tag, "cr"):
                out.append("\n")
            elif local(child.tag, "noBreakHyphen"):
                out.append("-")
            else:
                walk(child)
    walk(p)
    return "".join(out).replace("\n", " ").strip()


def cell_text(tc):
    texts = []

    def walk(node):
        for child in node:
            if local(child.tag, "p"):
                text = paragraph_text(child)
                if text:
                    texts.append(text)
            elif local(child.tag, "sdt") or local(child.tag, "sdtContent") or local(child.tag, "customXml"):
                walk(child)
    walk(tc)
    for prop in tc:
        if local(prop.tag, "tcPr"):
            for merge in prop:
                if local(merge.tag, "vMerge") and merge.get(W[0] + "val", merge.get(W[1] + "val", "continue")) != "restart":
                    return ""
    return " ".join(texts)


def expected_rows(root):
    """Every table in the order it starts, with its rows' cell texts."""
    tables = []

    def cells_of(tr):
        cells = []

        def walk(node):
            for child in node:
                if local(child.tag, "tc"):
                    cells.append(cell_text(child))
                elif local(child.tag, "sdt") or local(child.tag, "sdtContent") or local(child.tag, "customXml"):
                    walk(child)
        walk(tr)
        return cells

    def walk(node):
        for child in node:
            if child.tag == MC_FALLBACK or local(child.tag, "del") or local(child.tag, "moveFrom"):
                continue
            if local(child.tag, "tbl"):
                rows = []
                tables.append(rows)
                for_rows(child, rows)
            else:
                walk(child)

    def for_rows(tbl, rows):
        for child in tbl:
            if local(child.tag, "tr"):
                rows.append(cells_of(child))
                walk(child)  # tables inside its cells
            elif local(child.tag, "sdt") or local(child.tag, "sdtContent") or local(child.tag, "customXml"):
                for_rows(child, rows)

    body = next(child for child in root if local(child.tag, "body"))
    walk(body)
    return tables


def printed_rows(tool, path, filename):
    text = subprocess.run([tool, "--no-cache", "--no-ocr", path], check=True, capture_output=True, text=True).stdout
    pattern = re.compile(r"^\[" + re.escape(filename) + r" - Sezione: '.*', Tabella (\d+), Riga (\d+)\]: (.*)$")
    rows = {}
    for line in text.split("\n"):
        match = pattern.match(line)
        if match:
            rows[(int(match.group(1)), int(match.group(2)))] = match.group(3)
    return rows


def main():
    if len(sys.argv) < 3:
        raise SystemExit(__doc__)
    tool = sys.argv[1]
    totals = [0, 0, 0, 0, 0]
    print(f"{'document':60} {'tables':>6} {'w:tr':>6} {'empty':>6} {'printed':>7} {'exact':>6}")
    for path in sys.argv[2:]:
        try:
            with zipfile.ZipFile(path) as package:
                root = ET.fromstring(package.read(main_part(package)))
        except ET.ParseError as error:
            print(f"{path}: skipped, Python's XML parser refuses it ({error})")
            continue
        tables = expected_rows(root)
        printed = printed_rows(tool, path, path.rsplit("/", 1)[-1])
        all_rows = sum(len(rows) for rows in tables)
        empty = exact = 0
        for t, rows in enumerate(tables, 1):
            for r, cells in enumerate(rows, 1):
                if all(cell == "" for cell in cells):
                    empty += 1
                    if (t, r) in printed:
                        print(f"  printed an empty row: Tabella {t}, Riga {r}")
                elif printed.get((t, r)) == " | ".join(cells):
                    exact += 1
                else:
                    print(f"  Tabella {t}, Riga {r}: expected {' | '.join(cells)!r}, printed {printed.get((t, r))!r}")
        name = path.rsplit("/", 1)[-1]
        print(f"{name[:60]:60} {len(tables):6} {all_rows:6} {empty:6} {len(printed):7} {exact:6}")
        for i, value in enumerate((len(tables), all_rows, empty, len(printed), exact)):
            totals[i] += value
    print(f"{'total':60} {totals[0]:6} {totals[1]:6} {totals[2]:6} {totals[3]:7} {totals[4]:6}")
    print(f"rows with text: {totals[1] - totals[2]}; printed whole, cells in order: {totals[4]}")


if __name__ == "__main__":
    main()
