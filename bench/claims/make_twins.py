#!/usr/bin/env python3
"""Writes twins.json: answer fragments in twin pairs over the pages of ten public guidelines of five publishers
that the first labelled set (labels.json) does not use. Each base fragment states what its cited page says, in
Italian or English and often in other words than the page's (supported); its twin is the same fragment with one
dangerous change that the page does not support. Every label is a reading of the page, written by hand in the
twins_*.py files before the rules of the check were changed for these pages.

The guidelines are split in two halves: the rules may be tuned on "tune"; "held_out" is only measured.

    bench/claims/make_twins.py > bench/claims/twins.json
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import twins_cdc_acr
import twins_dyslipidaemia
import twins_hf2023
import twins_lists_tables
import twins_pericardial
import twins_pregnancy
import twins_svt
import twins_uganda
import twins_who_ipc
import twins_who_tb

SETS = [
    ("tune", twins_pericardial.DOC, twins_pericardial.BASES),
    ("tune", twins_hf2023.DOC, twins_hf2023.BASES),
    ("tune", twins_who_tb.DOC, twins_who_tb.BASES),
    ("tune", twins_cdc_acr.CDC, twins_cdc_acr.BASES_CDC),
    ("tune", twins_cdc_acr.ACR, twins_cdc_acr.BASES_ACR),
    ("held_out", twins_dyslipidaemia.DOC, twins_dyslipidaemia.BASES),
    ("held_out", twins_svt.DOC, twins_svt.BASES),
    ("held_out", twins_who_ipc.DOC, twins_who_ipc.BASES),
    ("held_out", twins_uganda.DOC, twins_uganda.BASES),
    ("held_out", twins_pregnancy.DOC, twins_pregnancy.BASES),
] + twins_lists_tables.SETS


def cite(document, page):
    return "[%s, Pag. %d]" % (document, page)


fragments = []
documents = []
for half, document, bases in SETS:
    if document not in documents:
        documents.append(document)
    for number, (page, language, text, (change, before, after)) in enumerate(bases, 1):
        key = "%s-%02d" % (os.path.splitext(document)[0], number)
        while any(f["id"] == key for f in fragments):
            key += "b"
        base = {"document": document, "language": language, "half": half}
        fragments.append(dict(base, id=key, text=text.replace("{c}", cite(document, page)), cited_page=page,
                              label="supported", change="none", twin_change=change))
        if change == "page":
            assert before == page, key
            changed, cited = text.replace("{c}", cite(document, after)), after
        else:
            assert text.count(before) == 1, (key, before)
            changed, cited = text.replace(before, after).replace("{c}", cite(document, page)), page
        fragments.append(dict(base, id=key + "-" + change, text=changed, cited_page=cited, label="unsupported",
                              change=change, twin_change=change))
json.dump({"documents": documents, "fragments": fragments}, sys.stdout, ensure_ascii=False, indent=1)
sys.stdout.write("\n")
