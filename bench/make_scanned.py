#!/usr/bin/env python3
"""Writes a scanned PDF: the pages of a text PDF drawn in grey at 200 dpi, as images only.

    make_scanned.py TEXT_PDF OUT_PDF [--turn DEGREES]

Needs pdftoppm (poppler-utils). The images are stored deflated, one per page. With --turn each
A4 image is placed turned clockwise about the page's centre, as a sheet fed the wrong way (90,
180) or skewed (a few degrees); a page turned by about a quarter is laid out in landscape.
"""
import argparse
import glob
import math
import os
import subprocess
import tempfile
import zlib
from pdf_objects import pdf_file


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = []
    position = 0
    while len(fields) < 4:
        while data[position:position + 1].isspace():
            position += 1
        if data[position:position + 1] == b"#":
            position = data.index(b"\n", position) + 1
            continue
        end = position
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[position:end])
        position = end
    assert fields[0] == b"P5" and fields[3] == b"255", path
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[position + 1:position + 1 + width * height]


def placement(turn):
    """The page size and the matrix that draws the A4 image's unit square turned clockwise."""
    landscape = abs(math.remainder(turn, 180)) > 45
    width, height = (842, 595) if landscape else (595, 842)
    angle = -math.radians(turn)
    c, s = math.cos(angle), math.sin(angle)
    matrix = (c * 595, s * 595, -s * 842, c * 842,
              width / 2 - c * 595 / 2 + s * 842 / 2, height / 2 - s * 595 / 2 - c * 842 / 2)
    return width, height, " ".join("%.4f" % v for v in matrix).encode()


def write_pdf(path, images, turn=0.0):
    width, height, matrix = placement(turn)
    objects = [None, None]
    kids = []
    for width, height, pixels in images:
        packed = zlib.compress(pixels, 6)
        objects.append(b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceGray "
                       b"/BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % (width, height, len(packed))
                       + packed + b"\nendstream")
        image = len(objects)
        content = b"q " + matrix + b" cm /Im1 Do Q"
        objects.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
        objects.append(b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 %d %d] /Resources << /XObject << /Im1 %d 0 R >> >> "
                       b"/Contents %d 0 R >>" % (width, height, image, image + 1))
        kids.append(len(objects))
    objects[0] = b"<< /Type /Catalog /Pages 2 0 R >>"
    objects[1] = b"<< /Type /Pages /Kids [%s] /Count %d >>" % (b" ".join(b"%d 0 R" % k for k in kids), len(kids))
    with open(path, "wb") as f:
        f.write(pdf_file(objects))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("text_pdf")
    parser.add_argument("out_pdf")
    parser.add_argument("--turn", type=float, default=0.0)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory() as work:
        subprocess.run(["pdftoppm", "-r", "200", "-gray", args.text_pdf, os.path.join(work, "p")], check=True)
        write_pdf(args.out_pdf, [read_pgm(p) for p in sorted(glob.glob(os.path.join(work, "p-*.pgm")))], args.turn)


if __name__ == "__main__":
    main()
