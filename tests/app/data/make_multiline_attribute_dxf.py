#!/usr/bin/env python3
"""Writes tests/app/data/multiline_attribute.dxf: a title box block inserted once, carrying one
multi-line attribute of three lines (the second underlined in part, the last one red) and one
single-line attribute beside it. The golden picture test converts it.

    python3 tests/app/data/make_multiline_attribute_dxf.py > tests/app/data/multiline_attribute.dxf
"""
from dxf_groups import point, put


def line(x0, y0, x1, y1):
    put((0, "LINE"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbLine"), *point(10, x0, y0),
        *point(11, x1, y1))


put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1032"), (9, "$ATTMODE"), (70, 1),
    (0, "ENDSEC"))
put((0, "SECTION"), (2, "BLOCKS"), (0, "BLOCK"), (100, "AcDbEntity"), (8, "0"),
    (100, "AcDbBlockBegin"), (2, "TITLE"), (70, 2), *point(10, 0, 0), (3, "TITLE"))
for x0, y0, x1, y1 in ((0, 0, 60, 0), (60, 0, 60, 30), (60, 30, 0, 30), (0, 30, 0, 0),
                       (40, 0, 40, 30)):
    line(x0, y0, x1, y1)
put((0, "ENDBLK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"), (0, "ENDSEC"))

put((0, "SECTION"), (2, "ENTITIES"))
put((0, "INSERT"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockReference"), (66, 1),
    (2, "TITLE"), *point(10, 10, 10))
# The multi-line attribute: its single-line fields hold the first line, the embedded object the
# whole text, its top left corner 4 units below the top of the box.
put((0, "ATTRIB"), (100, "AcDbEntity"), (8, "0"), (62, 3), (100, "AcDbText"),
    *point(10, 13, 33), (40, 3.0), (1, "PROJECT"), (100, "AcDbAttribute"), (2, "NOTE"),
    (70, 0), (280, 0), (71, 2), (72, 0), *point(11, 13, 33), (101, "Embedded Object"),
    *point(10, 13, 36), (40, 3.0), (41, 0.0), (46, 0.0), (71, 1), (72, 5),
    (1, "PROJECT\\PSheet {\\Lone} of two\\P{\\C1;Drawn here}"), (73, 1), (44, 1.0))
put((0, "ATTRIB"), (100, "AcDbEntity"), (8, "0"), (62, 5), (100, "AcDbText"),
    *point(10, 53, 22), (40, 4.0), (1, "A1"), (100, "AcDbAttribute"), (2, "NO"), (70, 0),
    (71, 1), (72, 0))
put((0, "SEQEND"), (100, "AcDbEntity"), (8, "0"))
put((0, "ENDSEC"), (0, "EOF"))
