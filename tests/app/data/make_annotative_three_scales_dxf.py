#!/usr/bin/env python3
"""Writes tests/app/data/annotative_three_scales.dxf: an annotative multiline text and a
reference of the annotative block "TAGGED" with an attribute, each with records for the scales
1:1 (their own values, the default), 1:2 and 1:4, the current annotation scale 1:2 and the
objects of other scales not shown (ANNOALLVISIBLE 0).

- the text "NOTE", 2.5 high at (0, 0); its records put it at (0, 0), (0, 10) and (0, 30);
- the reference at (30, 0) of a post 6 high, scale 1; its records put it at (30, 0) scale 1,
  (30, 10) scale 2 and (30, 30) scale 4; its attribute "VAL", 2.5 high at (30, 7), at (30, 7),
  (30, 24) and (30, 58), just above the post's top at each scale.

Saved for a version without annotation scaling each becomes a block of three copies; read back
it is one object again, shown once. annotative_three_scales_r2007.dxf is the drawing so saved:

    python3 tests/app/data/make_annotative_three_scales_dxf.py > tests/app/data/annotative_three_scales.dxf
    build/tests/dump/kxdump --dxf --version AC1021 tests/app/data/annotative_three_scales.dxf \
        > tests/app/data/annotative_three_scales_r2007.dxf
"""
from dxf_groups import ANNOTATIVE, annotative_preamble, dictionary, head, line, point, put

SCALES = (("41", "1:1", 1, 1, 1), ("42", "1:2", 1, 2, 0), ("43", "1:4", 1, 4, 0))


def mtext_record(x, y):
    return [(70, 7), *point(10, 1, 0), *point(11, x, y), (40, 0.0), (41, 0.0), (42, 0.0),
            (43, 0.0), (71, 0)]


def blkref_record(x, y, scale):
    return [(50, 0.0), *point(10, x, y), (41, float(scale)), (42, float(scale)),
            (43, float(scale))]


def attribute_record(x, y):
    return [(70, 0), (50, 0.0), (10, float(x)), (20, float(y)), (11, 0.0), (21, 0.0), (290, 0)]


def records(owner, base, kind, per_scale):
    """The extension dictionary of `owner` (handles base+1 ...) with one record a scale."""
    dictionary(f"{base}1", owner, [("AcDbContextDataManager", f"{base}2")])
    dictionary(f"{base}2", f"{base}1", [("ACDB_ANNOTATIONSCALES", f"{base}3")])
    handles = [f"{base}{4 + i}" for i in range(len(per_scale))]
    dictionary(f"{base}3", f"{base}2", [(f"*A{i + 1}", h) for i, h in enumerate(handles)])
    for i, (handle, groups) in enumerate(zip(handles, per_scale)):
        put((0, kind), (5, handle), (330, f"{base}3"), (100, "AcDbObjectContextData"), (70, 4),
            (290, 1 if i == 0 else 0), (100, "AcDbAnnotScaleObjectContextData"),
            (340, SCALES[i][0]), *groups)


annotative_preamble("900", (
    ("ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", "AcDbMTextObjectContextData"),
    ("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData"),
    ("ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", "AcDbMTextAttributeObjectContextData"),
))
put((0, "TABLE"), (2, "BLOCK_RECORD"), (5, "1"), (330, "0"), (100, "AcDbSymbolTable"), (70, 1))
put((0, "BLOCK_RECORD"), (5, "20"), (330, "1"), (100, "AcDbSymbolTableRecord"),
    (100, "AcDbBlockTableRecord"), (2, "TAGGED"), *ANNOTATIVE)
put((0, "ENDTAB"), (0, "ENDSEC"))

put((0, "SECTION"), (2, "BLOCKS"))
put((0, "BLOCK"), (5, "21"), (330, "20"), (100, "AcDbEntity"), (8, "0"),
    (100, "AcDbBlockBegin"), (2, "TAGGED"), (70, 2), *point(10, 0, 0), (3, "TAGGED"))
line(0, 0, 0, 6)
put(*head("ATTDEF", "23"), (100, "AcDbText"), *point(10, 0, 7), (40, 2.5), (1, ""),
    (100, "AcDbAttributeDefinition"), (3, "TAG"), (2, "TAG"), (70, 0))
put((0, "ENDBLK"), (5, "22"), (330, "20"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"))
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "ENTITIES"))
# The frame: the picture is zoomed to the extents of what it shows.
line(-5, -5, 60, -5, 8)
line(-5, 70, 60, 70, 8)
put(*head("MTEXT", "100", 3, "101"), (100, "AcDbMText"), *point(10, 0, 0), (40, 2.5),
    (41, 0.0), (71, 7), (1, "NOTE"), *ANNOTATIVE)
put(*head("INSERT", "110", 1, "111"), (100, "AcDbBlockReference"), (66, 1), (2, "TAGGED"),
    *point(10, 30, 0))
put(*head("ATTRIB", "120", 1, "121"), (100, "AcDbText"), *point(10, 30, 7), (40, 2.5),
    (1, "VAL"), (100, "AcDbAttribute"), (2, "TAG"), (70, 0), *ANNOTATIVE)
put((0, "SEQEND"), (5, "130"), (100, "AcDbEntity"), (8, "0"))
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "OBJECTS"))
dictionary("C", "0", [("ACAD_SCALELIST", "40"), ("AcDbVariableDictionary", "50")])
dictionary("40", "C", [(f"A{i}", s[0]) for i, s in enumerate(SCALES)])
for handle, name, paper, drawing, unit in SCALES:
    put((0, "SCALE"), (5, handle), (330, "40"), (100, "AcDbScale"), (70, 0), (300, name),
        (140, float(paper)), (141, float(drawing)), (290, unit))
dictionary("50", "C", [("CANNOSCALE", "51"), ("ANNOALLVISIBLE", "52")])
put((0, "DICTIONARYVAR"), (5, "51"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
    (1, "1:2"))
put((0, "DICTIONARYVAR"), (5, "52"), (330, "50"), (100, "DictionaryVariables"), (280, 0),
    (1, "0"))
records("100", "10", "ACDB_MTEXTOBJECTCONTEXTDATA_CLASS",
        [mtext_record(0, 0), mtext_record(0, 10), mtext_record(0, 30)])
records("110", "11", "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS",
        [blkref_record(30, 0, 1), blkref_record(30, 10, 2), blkref_record(30, 30, 4)])
records("120", "12", "ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS",
        [attribute_record(30, 7), attribute_record(30, 24), attribute_record(30, 58)])
put((0, "ENDSEC"), (0, "EOF"))
