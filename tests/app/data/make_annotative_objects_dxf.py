#!/usr/bin/env python3
"""Writes tests/app/data/annotative_objects.dxf: annotative objects drawn at the current
annotation scale 1:2, each with a record for 1:1 (its own values, the default) and one for 1:2.
Grey lines mark where each stands at 1:1, and the top of the picture.

- green: multiline text "MTEXT 1:2", 2.5 high at (0, 0); its 1:2 record puts it at (0, 10), so
  it shows 5 high there;
- red: a reference of the annotative block "FLAG" (a flag 10 wide) at (30, 0), scale 1; its 1:2
  record puts it at (30, 10) with scale 2;
- blue: a hatch of lines 45 degrees apart 2 units in the square (0, -40)-(20, -20); its 1:2
  record holds lines 4 apart;
- yellow: a rotated dimension of (30, -40)-(50, -40) whose own block "*D1" reads "1:1" and whose
  1:2 record names the block "*D2", which reads "1:2" with larger arrows.

The golden picture test converts it.

    python3 tests/app/data/make_annotative_objects_dxf.py > tests/app/data/annotative_objects.dxf
"""
import math

from dxf_groups import (ANNOTATIVE, annotative_preamble, blkref_record, head, line, point, put,
                        records_of, scales_at_one_to_two)


def solid(a, b, c):
    put(*head("SOLID"), (100, "AcDbTrace"), *point(10, *a), *point(11, *b), *point(12, *c),
        *point(13, *c))


def text(x, y, value, height):
    put(*head("TEXT"), (100, "AcDbText"), *point(10, x, y), (40, float(height)), (1, value),
        (100, "AcDbText"))


def mtext_record(x, y, width):
    return [(70, 1), *point(10, 1, 0), *point(11, x, y), (40, float(width)), (41, 0.0),
            (42, 0.0), (43, 0.0), (71, 0)]


def hatch_record(spacing):
    s = spacing / math.sqrt(2)
    return [(100, "AcDbHatchObjectContextData"), (78, 1), (53, 45.0), (43, 0.0), (44, 0.0),
            (45, -s), (46, s), (79, 0), (40, 1.0), *point(10, 1, 0), (90, 0)]


def dim_record(block, text_x, text_y):
    return [(100, "AcDbDimensionObjectContextData"), (2, block), (293, 0),
            (10, float(text_x)), (20, float(text_y)), (294, 1), (140, 0.0), (298, 0), (291, 0),
            (70, 0), (292, 0), (71, 0), (280, 0), (295, 0), (296, 0), (297, 0),
            (100, "AcDbAlignedDimensionObjectContextData"), *point(11, 50, -30)]


def dim_block(name, label, arrow):
    put((0, "BLOCK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockBegin"), (2, name),
        (70, 1), *point(10, 0, 0), (3, name))
    line(30, -40, 30, -28)
    line(50, -40, 50, -28)
    line(30, -30, 50, -30)
    solid((30, -30), (30 + arrow, -30 + arrow / 3), (30 + arrow, -30 - arrow / 3))
    solid((50, -30), (50 - arrow, -30 + arrow / 3), (50 - arrow, -30 - arrow / 3))
    text(36, -29, label, arrow)
    put((0, "ENDBLK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"))


annotative_preamble("900", (
    ("ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", "AcDbMTextObjectContextData"),
    ("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData"),
    ("ACDB_HATCHSCALECONTEXTDATA_CLASS", "AcDbHatchScaleContextData"),
    ("ACDB_ALDIMOBJECTCONTEXTDATA_CLASS", "AcDbAlignedDimensionObjectContextData"),
))
put((0, "TABLE"), (2, "BLOCK_RECORD"), (5, "1"), (330, "0"), (100, "AcDbSymbolTable"), (70, 1))
put((0, "BLOCK_RECORD"), (5, "20"), (330, "1"), (100, "AcDbSymbolTableRecord"),
    (100, "AcDbBlockTableRecord"), (2, "FLAG"), *ANNOTATIVE)
put((0, "ENDTAB"), (0, "ENDSEC"))

put((0, "SECTION"), (2, "BLOCKS"))
put((0, "BLOCK"), (5, "21"), (330, "20"), (100, "AcDbEntity"), (8, "0"),
    (100, "AcDbBlockBegin"), (2, "FLAG"), (70, 0), *point(10, 0, 0), (3, "FLAG"))
line(0, 0, 0, 6)
line(0, 6, 10, 4)
line(10, 4, 0, 2)
put((0, "ENDBLK"), (5, "22"), (330, "20"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"))
dim_block("*D1", "1:1", 2.5)
dim_block("*D2", "1:2", 5.0)
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "ENTITIES"))
# Where each stands at 1:1, in grey.
line(-2, -1, 25, -1, 8)
line(28, -1, 45, -1, 8)
line(-2, -42, 55, -42, 8)
# The frame's top: the picture is zoomed to the extents of the objects' own places.
line(-2, 26, 55, 26, 8)
put(*head("MTEXT", "100", 3, "101"), (100, "AcDbMText"), *point(10, 0, 0), (40, 2.5),
    (41, 0.0), (71, 7), (1, "MTEXT 1:2"), *ANNOTATIVE)
put(*head("INSERT", "110", 1, "111"), (100, "AcDbBlockReference"), (2, "FLAG"),
    *point(10, 30, 0))
put(*head("HATCH", "120", 5, "121"), (100, "AcDbHatch"), *point(10, 0, 0), *point(210, 0, 0, 1),
    (2, "_USER"), (70, 0), (71, 0), (91, 1), (92, 3), (72, 0), (73, 1), (93, 4),
    (10, 0.0), (20, -40.0), (10, 20.0), (20, -40.0), (10, 20.0), (20, -20.0), (10, 0.0),
    (20, -20.0), (97, 0), (75, 0), (76, 0), (52, 45.0), (41, 2.0), (77, 0), (78, 1),
    (53, 45.0), (43, 0.0), (44, 0.0), (45, -math.sqrt(2)), (46, math.sqrt(2)), (79, 0),
    (98, 0), *ANNOTATIVE)
put(*head("DIMENSION", "130", 2, "131"), (100, "AcDbDimension"), (2, "*D1"),
    *point(10, 50, -30), *point(11, 40, -29), (70, 160), (100, "AcDbAlignedDimension"),
    *point(13, 30, -40), *point(14, 50, -40), (50, 0.0), (100, "AcDbRotatedDimension"),
    *ANNOTATIVE)
put((0, "ENDSEC"))

scales_at_one_to_two()
records_of("100", "10", "ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", mtext_record(0, 0, 0),
           mtext_record(0, 10, 0))
records_of("110", "11", "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", blkref_record(30, 0, 1),
           blkref_record(30, 10, 2))
records_of("120", "12", "ACDB_HATCHSCALECONTEXTDATA_CLASS", hatch_record(2), hatch_record(4))
records_of("130", "13", "ACDB_ALDIMOBJECTCONTEXTDATA_CLASS", dim_record("*D1", 40, -29),
           dim_record("*D2", 40, -29))
put((0, "ENDSEC"), (0, "EOF"))
