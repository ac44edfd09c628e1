#!/usr/bin/python3
"""Peer of the benchmark: the workbook's delimited text through openpyxl in read-only mode (cached values)."""
import datetime
import os
import sys

import openpyxl


def is_set(value):
    if value is None or value == "" or value is False:
        return False
    if isinstance(value, datetime.timedelta):
        return value != datetime.timedelta(0)
    if isinstance(value, (int, float)) and not isinstance(value, bool):
        return value != 0
    return True


def main(path):
    name = os.path.basename(path)
    workbook = openpyxl.load_workbook(path, read_only=True, data_only=True)
    out = []
    for sheet in workbook.worksheets:
        out.append("\n--- INIZIO FOGLIO EXCEL: '%s' IN %s ---\n" % (sheet.title, name))
        for number, row in enumerate(sheet.iter_rows(values_only=True), start=1):
            if any(is_set(value) for value in row):
                out.append("[Riga %d]: %s\n" % (number, " | ".join("" if v is None else str(v) for v in row)))
        out.append("--- FINE FOGLIO EXCEL: '%s' IN %s ---\n" % (sheet.title, name))
    sys.stdout.write("".join(out))


if __name__ == "__main__":
    main(sys.argv[1])
