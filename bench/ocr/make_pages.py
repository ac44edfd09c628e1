#!/usr/bin/env python3
"""Writes the pages of the OCR benchmark: a page of an Italian guideline set in two columns.

    make_pages.py DIR

Writes DIR/colonne.pdf (the page as text), DIR/verita.txt (its lines, the left column's then the
right column's) and, drawn at 200 dpi in grey as images only, DIR/dritta.pdf, DIR/ruotata-90.pdf,
DIR/capovolta.pdf (180 degrees) and DIR/inclinata-2.pdf (2 degrees).
"""
import os
import subprocess
import sys
import textwrap
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from pdf_objects import pdf_file

HERE = os.path.dirname(os.path.abspath(__file__))

TEXT = (
    "Raccomandazioni sulla prevenzione del tromboembolismo. Nei pazienti con fibrillazione atriale "
    "non valvolare il rischio di ictus va stimato all'inizio e rivalutato a ogni visita, tenendo conto "
    "dell'età, del sesso, dello scompenso cardiaco, dell'ipertensione, del diabete e di un precedente "
    "evento ischemico. La terapia anticoagulante orale è raccomandata quando il punteggio clinico è pari "
    "o superiore a due negli uomini e a tre nelle donne (classe I, livello A). Gli anticoagulanti orali "
    "diretti sono preferiti agli antagonisti della vitamina K, tranne che nei portatori di protesi "
    "valvolari meccaniche o di stenosi mitralica moderata o grave. La scelta del farmaco considera la "
    "funzione renale, il peso corporeo, le interazioni con altri medicinali e la preferenza del paziente "
    "informato. La funzione renale va controllata almeno una volta all'anno e più spesso nei pazienti "
    "anziani, fragili o con una clearance della creatinina inferiore a sessanta millilitri al minuto; la "
    "dose va adattata secondo la scheda tecnica. Il rischio emorragico non è un motivo per negare la "
    "terapia: i fattori modificabili, come l'ipertensione non controllata, l'uso di antinfiammatori e "
    "l'abuso di alcol, vanno corretti. Non è raccomandata l'aspirina da sola per la prevenzione "
    "dell'ictus (classe III, livello A). Dopo un evento emorragico maggiore la ripresa della terapia si "
    "decide con un gruppo multidisciplinare, valutando la sede del sanguinamento e la sua causa. Nei "
    "pazienti sottoposti a intervento percutaneo coronarico l'associazione con un antiaggregante va "
    "limitata al periodo più breve possibile, di norma sei mesi nella sindrome coronarica cronica e "
    "dodici mesi in quella acuta. L'aderenza alla terapia va verificata a ogni controllo; un programma "
    "educativo strutturato riduce le interruzioni e gli eventi. Nei pazienti con chiusura percutanea "
    "dell'auricola sinistra il trattamento dopo la procedura segue il protocollo del centro. Il "
    "monitoraggio dell'emoglobina e delle piastrine è utile nei primi mesi, in particolare negli anziani."
)
WIDTH = 44  # characters a line in a column 240 points wide at 10 points


def pdf_text(line):
    return line.encode("cp1252").replace(b"\\", b"\\\\").replace(b"(", b"\\(").replace(b")", b"\\)")


def write_text_pdf(path, left, right):
    content = b"BT /F1 10 Tf 13 TL 50 790 Td " + b" ".join(b"(%s) Tj T*" % pdf_text(l) for l in left) + b" ET "
    content += b"BT /F1 10 Tf 13 TL 310 790 Td " + b" ".join(b"(%s) Tj T*" % pdf_text(l) for l in right) + b" ET"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [5 0 R] /Count 1 >>",
        b"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 3 0 R >> >> /Contents 4 0 R >>",
    ]
    with open(path, "wb") as f:
        f.write(pdf_file(objects))


def main():
    directory = sys.argv[1]
    os.makedirs(directory, exist_ok=True)
    lines = textwrap.wrap(TEXT, WIDTH)
    half = (len(lines) + 1) // 2
    left, right = lines[:half], lines[half:]
    text_pdf = os.path.join(directory, "colonne.pdf")
    write_text_pdf(text_pdf, left, right)
    with open(os.path.join(directory, "verita.txt"), "w", encoding="utf-8") as f:
        f.write("\n".join(left + right) + "\n")
    for name, turn in (("dritta", 0), ("ruotata-90", 90), ("capovolta", 180), ("inclinata-2", 2)):
        subprocess.run([sys.executable, os.path.join(HERE, "..", "make_scanned.py"), text_pdf,
                        os.path.join(directory, name + ".pdf"), "--turn", str(turn)], check=True)


if __name__ == "__main__":
    main()
