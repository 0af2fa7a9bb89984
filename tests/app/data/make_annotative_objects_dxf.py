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


def put(*groups):
    for code, value in groups:
        if isinstance(value, float):
            value = repr(value)
        print(f"{code:>3}\n{value}")


def point(code, x, y, z=0.0):
    return [(code, float(x)), (code + 10, float(y)), (code + 20, float(z))]


ANNOTATIVE = [(1001, "AcadAnnotative"), (1000, "AnnotativeData"), (1002, "{"), (1070, 1),
              (1070, 1), (1002, "}")]


def head(kind, handle=None, colour=0, xdict=None):
    groups = [(0, kind)]
    if handle:
        groups.append((5, handle))
    if xdict:
        groups += [(102, "{ACAD_XDICTIONARY"), (360, xdict), (102, "}")]
    return groups + [(100, "AcDbEntity"), (8, "0"), (62, colour)]


def line(x0, y0, x1, y1, colour=0):
    put(*head("LINE", colour=colour), (100, "AcDbLine"), *point(10, x0, y0), *point(11, x1, y1))


def solid(a, b, c):
    put(*head("SOLID"), (100, "AcDbTrace"), *point(10, *a), *point(11, *b), *point(12, *c),
        *point(13, *c))


def text(x, y, value, height):
    put(*head("TEXT"), (100, "AcDbText"), *point(10, x, y), (40, float(height)), (1, value),
        (100, "AcDbText"))


def dictionary(handle, owner, entries):
    put((0, "DICTIONARY"), (5, handle), (330, owner), (100, "AcDbDictionary"), (281, 1))
    for name, entry in entries:
        put((3, name), (350, entry))


def records_of(owner, base, kind, first, second):
    """The extension dictionary of `owner` (handles base+1 ... base+5) with its two records."""
    dictionary(f"{base}1", owner, [("AcDbContextDataManager", f"{base}2")])
    dictionary(f"{base}2", f"{base}1", [("ACDB_ANNOTATIONSCALES", f"{base}3")])
    dictionary(f"{base}3", f"{base}2", [("*A1", f"{base}4"), ("*A2", f"{base}5")])
    for handle, default, scale, groups in ((f"{base}4", 1, "41", first),
                                           (f"{base}5", 0, "42", second)):
        put((0, kind), (5, handle), (330, f"{base}3"), (100, "AcDbObjectContextData"), (70, 4),
            (290, default), (100, "AcDbAnnotScaleObjectContextData"), (340, scale), *groups)


def mtext_record(x, y, width):
    return [(70, 1), *point(10, 1, 0), *point(11, x, y), (40, float(width)), (41, 0.0),
            (42, 0.0), (43, 0.0), (71, 0)]


def blkref_record(x, y, scale):
    return [(50, 0.0), *point(10, x, y), (41, float(scale)), (42, float(scale)),
            (43, float(scale))]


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


put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1032"), (9, "$HANDSEED"),
    (5, "900"), (0, "ENDSEC"))
put((0, "SECTION"), (2, "CLASSES"))
for dxf, cpp in (("SCALE", "AcDbScale"), ("DICTIONARYVAR", "AcDbDictionaryVar"),
                 ("ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", "AcDbMTextObjectContextData"),
                 ("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData"),
                 ("ACDB_HATCHSCALECONTEXTDATA_CLASS", "AcDbHatchScaleContextData"),
                 ("ACDB_ALDIMOBJECTCONTEXTDATA_CLASS", "AcDbAlignedDimensionObjectContextData")):
    put((0, "CLASS"), (1, dxf), (2, cpp), (3, "ObjectDBX Classes"), (90, 1153), (91, 0),
        (280, 0), (281, 0))
put((0, "ENDSEC"))
put((0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "APPID"), (5, "9"), (330, "0"),
    (100, "AcDbSymbolTable"), (70, 2))
for handle, name in (("12", "ACAD"), ("13", "AcadAnnotative")):
    put((0, "APPID"), (5, handle), (330, "9"), (100, "AcDbSymbolTableRecord"),
        (100, "AcDbRegAppTableRecord"), (2, name), (70, 0))
put((0, "ENDTAB"))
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

put((0, "SECTION"), (2, "OBJECTS"))
dictionary("C", "0", [("ACAD_SCALELIST", "40"), ("AcDbVariableDictionary", "50")])
dictionary("40", "C", [("A0", "41"), ("A1", "42")])
for handle, name, paper, drawing, unit in (("41", "1:1", 1, 1, 1), ("42", "1:2", 1, 2, 0)):
    put((0, "SCALE"), (5, handle), (330, "40"), (100, "AcDbScale"), (70, 0), (300, name),
        (140, float(paper)), (141, float(drawing)), (290, unit))
dictionary("50", "C", [("CANNOSCALE", "51"), ("ANNOALLVISIBLE", "52")])
put((0, "DICTIONARYVAR"), (5, "51"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
    (1, "1:2"))
put((0, "DICTIONARYVAR"), (5, "52"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
    (1, "0"))
records_of("100", "10", "ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", mtext_record(0, 0, 0),
           mtext_record(0, 10, 0))
records_of("110", "11", "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", blkref_record(30, 0, 1),
           blkref_record(30, 10, 2))
records_of("120", "12", "ACDB_HATCHSCALECONTEXTDATA_CLASS", hatch_record(2), hatch_record(4))
records_of("130", "13", "ACDB_ALDIMOBJECTCONTEXTDATA_CLASS", dim_record("*D1", 40, -29),
           dim_record("*D2", 40, -29))
put((0, "ENDSEC"), (0, "EOF"))
