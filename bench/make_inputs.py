#!/usr/bin/env python3
"""Writes the large inputs of the benchmark: a PDF, a DOCX and a workbook.

    make_inputs.py DIR [--pages N] [--paragraphs N] [--rows N] [--columns N] [--blank-page N]

--blank-page N leaves page N of the PDF (from 1) without any content.

The files are written directly as PDF syntax and as zip packages of XML, so that no
reader under test is also the writer.
"""
import argparse
import os
import random
import zipfile
from pdf_objects import pdf_file

WORDS = ("linee guida raccomandazione terapia paziente trattamento farmaco dose studio clinico "
         "evidenza grado livello efficacia sicurezza rischio beneficio follow-up popolazione "
         "diagnosi monitoraggio aggiornamento revisione sistematica meta-analisi").split()


def sentence(rng, words):
    return " ".join(rng.choice(WORDS) for _ in range(words))


def pdf_escape(text):
    return text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)")


def write_pdf(path, pages, rng, blank_page=0):
    objects = []  # bodies of objects 1..n

    def add(body):
        objects.append(body)
        return len(objects)

    catalog = add(None)
    tree = add(None)
    font = add(b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>")
    page_ids = []
    for number in range(pages):
        lines = [b"BT /F1 10 Tf 12 TL 50 790 Td"]
        lines.append(("(Pagina %d) Tj T*" % (number + 1)).encode())
        for _ in range(60):
            lines.append(("(%s) Tj T*" % pdf_escape(sentence(rng, 14))).encode("latin-1"))
        lines.append(b"ET")
        stream = b"" if number + 1 == blank_page else b"\n".join(lines)
        content = add(b"<< /Length %d >>\nstream\n" % len(stream) + stream + b"\nendstream")
        page_ids.append(add(("<< /Type /Page /Parent %d 0 R /MediaBox [0 0 595 842] "
                             "/Resources << /Font << /F1 %d 0 R >> >> /Contents %d 0 R >>"
                             % (tree, font, content)).encode()))
    objects[catalog - 1] = ("<< /Type /Catalog /Pages %d 0 R >>" % tree).encode()
    kids = " ".join("%d 0 R" % i for i in page_ids)
    objects[tree - 1] = ("<< /Type /Pages /Kids [%s] /Count %d >>" % (kids, len(page_ids))).encode()
    info = add(b"<< /Producer (bench) /ModDate (D:20220815143000+02'00') >>")

    with open(path, "wb") as f:
        f.write(pdf_file(objects, root=catalog, info=info))


CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/{main}" ContentType="{main_type}"/>
{overrides}
</Types>"""

PACKAGE_RELS = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="{main}"/>
</Relationships>"""

W = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"


def xml_escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def write_docx(path, paragraphs, rng):
    styles = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<w:styles xmlns:w="%s">
<w:style w:type="paragraph" w:default="1" w:styleId="Normal"><w:name w:val="Normal"/></w:style>
<w:style w:type="paragraph" w:styleId="Heading1"><w:name w:val="heading 1"/></w:style>
</w:styles>""" % W
    body = []
    for number in range(paragraphs):
        if number % 50 == 0:
            body.append('<w:p><w:pPr><w:pStyle w:val="Heading1"/></w:pPr><w:r><w:t>Sezione %d</w:t></w:r></w:p>'
                        % (number // 50 + 1))
        else:
            body.append('<w:p><w:r><w:t xml:space="preserve">%s</w:t></w:r><w:r><w:rPr><w:b/></w:rPr>'
                        '<w:t xml:space="preserve"> %s.</w:t></w:r></w:p>'
                        % (xml_escape(sentence(rng, 20)), xml_escape(sentence(rng, 10))))
    document = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<w:document xmlns:w="%s"><w:body>%s'
                '<w:sectPr/></w:body></w:document>' % (W, "".join(body)))
    rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
</Relationships>"""
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES.format(
            main="word/document.xml",
            main_type="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml",
            overrides='<Override PartName="/word/styles.xml" ContentType="application/'
                      'vnd.openxmlformats-officedocument.wordprocessingml.styles+xml"/>'))
        z.writestr("_rels/.rels", PACKAGE_RELS.format(main="word/document.xml"))
        z.writestr("word/_rels/document.xml.rels", rels)
        z.writestr("word/document.xml", document)
        z.writestr("word/styles.xml", styles)


S = "http://schemas.openxmlformats.org/spreadsheetml/2006/main"


def column_name(index):
    name = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        name = chr(65 + rest) + name
    return name


def write_xlsx(path, rows, columns, rng):
    shared = [sentence(rng, 3) for _ in range(1000)]
    letters = [column_name(c) for c in range(columns)]

    def sheet_rows():
        yield ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<worksheet xmlns="%s">'
               '<dimension ref="A1:%s%d"/><sheetData>' % (S, letters[-1], rows))
        for r in range(1, rows + 1):
            cells = []
            for c, letter in enumerate(letters):
                ref = "%s%d" % (letter, r)
                kind = c % 5
                if kind == 0:
                    cells.append('<c r="%s"><v>%d</v></c>' % (ref, rng.randrange(1, 100000)))
                elif kind == 1:
                    cells.append('<c r="%s"><v>%r</v></c>' % (ref, rng.random() * 1000))
                elif kind == 2:
                    cells.append('<c r="%s" t="s"><v>%d</v></c>' % (ref, rng.randrange(len(shared))))
                elif kind == 3:
                    cells.append('<c r="%s" s="1"><v>%d</v></c>' % (ref, rng.randrange(30000, 50000)))
                else:
                    cells.append('<c r="%s" t="b"><v>%d</v></c>' % (ref, rng.randrange(2)))
            yield '<row r="%d">%s</row>' % (r, "".join(cells))
        yield "</sheetData></worksheet>"

    workbook = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<workbook xmlns="%s" '
                'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                '<sheets><sheet name="Dati" sheetId="1" r:id="rId1"/></sheets></workbook>' % S)
    rels = """<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
</Relationships>"""
    styles = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<styleSheet xmlns="%s">'
              '<cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14" applyNumberFormat="1"/></cellXfs>'
              '</styleSheet>' % S)
    strings = ('<?xml version="1.0" encoding="UTF-8" standalone="yes"?>\n<sst xmlns="%s" count="%d" uniqueCount="%d">%s</sst>'
               % (S, len(shared), len(shared), "".join("<si><t>%s</t></si>" % xml_escape(s) for s in shared)))
    sheet_type = "application/vnd.openxmlformats-officedocument.spreadsheetml"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES.format(
            main="xl/workbook.xml", main_type=sheet_type + ".sheet.main+xml",
            overrides=('<Override PartName="/xl/worksheets/sheet1.xml" ContentType="%s.worksheet+xml"/>'
                       '<Override PartName="/xl/styles.xml" ContentType="%s.styles+xml"/>'
                       '<Override PartName="/xl/sharedStrings.xml" ContentType="%s.sharedStrings+xml"/>'
                       % (sheet_type, sheet_type, sheet_type))))
        z.writestr("_rels/.rels", PACKAGE_RELS.format(main="xl/workbook.xml"))
        z.writestr("xl/workbook.xml", workbook)
        z.writestr("xl/_rels/workbook.xml.rels", rels)
        z.writestr("xl/styles.xml", styles)
        z.writestr("xl/sharedStrings.xml", strings)
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            for piece in sheet_rows():
                sheet.write(piece.encode())


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("directory")
    parser.add_argument("--pages", type=int, default=1000)
    parser.add_argument("--paragraphs", type=int, default=20000)
    parser.add_argument("--rows", type=int, default=200000)
    parser.add_argument("--columns", type=int, default=10)
    parser.add_argument("--blank-page", type=int, default=0)
    args = parser.parse_args()
    os.makedirs(args.directory, exist_ok=True)
    rng = random.Random(2024)
    write_pdf(os.path.join(args.directory, "linee_guida.pdf"), args.pages, rng, args.blank_page)
    write_docx(os.path.join(args.directory, "linee_guida.docx"), args.paragraphs, rng)
    write_xlsx(os.path.join(args.directory, "dati.xlsx"), args.rows, args.columns, rng)


if __name__ == "__main__":
    main()
