#!/usr/bin/env python3
"""Writes tests/app/data/annotative_attribute.dxf: a reference of the annotative block "TAGGED"
(a post 6 high) at (0, 0) with an attribute "VAL" 2.5 high at (0, 7), the current annotation
scale 1:2. Reference and attribute each carry a record for 1:1 (their own values, the default)
and one for 1:2: the reference's puts it at (0, 10) with scale 2, the attribute's at (0, 24), so
that at 1:2 the attribute stands 5 high above the post's top at 22.

    python3 tests/app/data/make_annotative_attribute_dxf.py > tests/app/data/annotative_attribute.dxf
"""
from dxf_groups import (ANNOTATIVE, annotative_preamble, attribute_record, blkref_record, head,
                        point, put, records_of, scales_at_one_to_two, tagged_block)


annotative_preamble("900", (
    ("ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", "AcDbBlkRefObjectContextData"),
    ("ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", "AcDbMTextAttributeObjectContextData"),
))
tagged_block()

put((0, "SECTION"), (2, "ENTITIES"))
put(*head("INSERT", "100", 1, "111"), (100, "AcDbBlockReference"), (66, 1), (2, "TAGGED"),
    *point(10, 0, 0))
put(*head("ATTRIB", "101", 1, "121"), (100, "AcDbText"), *point(10, 0, 7), (40, 2.5),
    (1, "VAL"), (100, "AcDbAttribute"), (2, "TAG"), (70, 0), *ANNOTATIVE)
put((0, "SEQEND"), (5, "102"), (100, "AcDbEntity"), (8, "0"))
put((0, "ENDSEC"))

scales_at_one_to_two()
records_of("100", "11", "ACDB_BLKREFOBJECTCONTEXTDATA_CLASS", blkref_record(0, 0, 1),
           blkref_record(0, 10, 2))
records_of("101", "12", "ACDB_MTEXTATTRIBUTEOBJECTCONTEXTDATA_CLASS", attribute_record(0, 7),
           attribute_record(0, 24))
put((0, "ENDSEC"), (0, "EOF"))
