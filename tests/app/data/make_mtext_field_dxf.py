#!/usr/bin/env python3
"""Writes tests/app/data/mtext_field.dxf: a single-line text (above) and a multiline text (below)
whose "TEXT" fields show the sheet number "A-101", while the contents both were saved with still
read "Sheet (old number)". Each shows "Sheet A-101", the value on its grey field box. The golden
picture test converts it.

    python3 tests/app/data/make_mtext_field_dxf.py > tests/app/data/mtext_field.dxf
"""
from dxf_groups import head, point, put


def value(text):
    """A field's value: a text, without a format of its own."""
    return [(93, 0), (90, 4), (1, text), (94, 0), (300, ""), (302, ""), (304, "ACVALUE_END")]


def text_field(handle, owner, child):
    """The "TEXT" field of an object: its text with the child's place marked."""
    put((0, "FIELD"), (5, handle), (330, owner), (100, "AcDbField"), (1, "_text"),
        (2, "Sheet %<\\_FldIdx 0>%"), (90, 1), (360, child), (97, 0), (91, 63), (92, 0),
        (94, 2), (95, 2), (96, 0), (300, ""), (93, 0), (7, "ACFD_FIELD_VALUE"),
        *value("Sheet A-101"), (301, "Sheet A-101"), (98, 11))


def child_field(handle, owner):
    """A sheet number evaluated to "A-101"."""
    put((0, "FIELD"), (5, handle), (330, owner), (100, "AcDbField"), (1, "AcVar"),
        (2, "\\AcVar SheetNumber"), (90, 0), (97, 0), (91, 63), (92, 0), (94, 2), (95, 2),
        (96, 0), (300, ""), (93, 0), (7, "ACFD_FIELD_VALUE"), *value("A-101"), (301, "A-101"),
        (98, 5))


def fields_of(owner, base):
    """The extension dictionary of `owner` (handles base+1 ... base+4) with its fields."""
    put((0, "DICTIONARY"), (5, f"{base}1"), (330, owner), (100, "AcDbDictionary"), (280, 1),
        (281, 1), (3, "ACAD_FIELD"), (360, f"{base}2"))
    put((0, "DICTIONARY"), (5, f"{base}2"), (330, f"{base}1"), (100, "AcDbDictionary"),
        (280, 1), (281, 1), (3, "TEXT"), (360, f"{base}3"))
    text_field(f"{base}3", f"{base}2", f"{base}4")
    child_field(f"{base}4", f"{base}3")


put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1032"), (9, "$HANDSEED"),
    (5, "FFFF"), (0, "ENDSEC"))
put((0, "SECTION"), (2, "ENTITIES"))
put(*head("TEXT", "A0", colour=3, xdict="A1"), (100, "AcDbText"), *point(10, 0, 10), (40, 2.0),
    (1, "Sheet (old number)"), (100, "AcDbText"))
put(*head("MTEXT", "B0", colour=5, xdict="B1"), (100, "AcDbMText"), *point(10, 0, 6),
    (40, 2.0), (41, 0.0), (71, 1), (72, 5), (1, "Sheet (old number)"), (73, 1), (44, 1.0))
put((0, "ENDSEC"))
put((0, "SECTION"), (2, "OBJECTS"), (0, "DICTIONARY"), (5, "C"), (330, "0"),
    (100, "AcDbDictionary"), (281, 1))
fields_of("A0", "A")
fields_of("B0", "B")
put((0, "ENDSEC"), (0, "EOF"))
