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
from dxf_groups import (ANNOTATIVE, annotative_preamble, attribute_record, blkref_record, head,
                        line, point, put, records_of, scales_at_one_to_two, tagged_block)


def mtext_record(x, y):
    return [(70, 7), *point(10, 1, 0), *point(11, x, y), (40, 0.0), (41, 0.0), (42, 0.0),
            (43, 0.0), (71, 0)]


annotative_preamble("900", (
    ("ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", "AcDbMTextObjectContextData"),
    ("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData"),
    ("ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", "AcDbMTextAttributeObjectContextData"),
))
tagged_block()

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

scales_at_one_to_two(("1:4", 1, 4))
records_of("100", "10", "ACDB_MTEXTOBJECTCONTEXTDATA_CLASS", mtext_record(0, 0),
           mtext_record(0, 10), mtext_record(0, 30))
records_of("110", "11", "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", blkref_record(30, 0, 1),
           blkref_record(30, 10, 2), blkref_record(30, 30, 4))
records_of("120", "12", "ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", attribute_record(30, 7),
           attribute_record(30, 24), attribute_record(30, 58))
put((0, "ENDSEC"), (0, "EOF"))
