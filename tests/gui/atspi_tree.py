#!/usr/bin/env python3
"""Prints, as JSON, what a screen reader finds through AT-SPI in the application of a process:
one record per accessible object, with its role, name, description, the names of the objects
that label it, its text where it offers a text interface, and whether it is showing.

    atspi_tree.py PID
"""
import json
import sys
import time

import pyatspi

# Registering with the accessibility bus takes a moment after the window appears.
REGISTRATION_ATTEMPTS = 200
MOST_OBJECTS = 20000


def application_of(pid):
    for _ in range(REGISTRATION_ATTEMPTS):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            application = desktop.getChildAtIndex(index)
            if application is not None and application.get_process_id() == pid and application.childCount > 0:
                return application
        time.sleep(0.1)
    return None


def labels_of(accessible):
    names = []
    for relation in accessible.getRelationSet():
        if relation.getRelationType() == pyatspi.RELATION_LABELLED_BY:
            names += [relation.getTarget(i).name for i in range(relation.getNTargets())]
    return names


def text_of(accessible):
    try:
        text = accessible.queryText()
    except NotImplementedError:
        return None
    return text.getText(0, -1)


def record_of(accessible):
    return {
        "role": accessible.getRoleName(),
        "name": accessible.name,
        "description": accessible.description,
        "labelled_by": labels_of(accessible),
        "text": text_of(accessible),
        "showing": accessible.getState().contains(pyatspi.STATE_SHOWING),
    }


def main():
    application = application_of(int(sys.argv[1]))
    if application is None:
        print("atspi_tree: the process never appeared on the accessibility bus", file=sys.stderr)
        return 1
    records = []
    waiting = [application]
    while waiting and len(records) < MOST_OBJECTS:
        accessible = waiting.pop()
        if accessible is None:
            continue
        records.append(record_of(accessible))
        waiting += [accessible.getChildAtIndex(i) for i in reversed(range(accessible.childCount))]
    json.dump(records, sys.stdout, ensure_ascii=False)
    return 0


if __name__ == "__main__":
    sys.exit(main())
