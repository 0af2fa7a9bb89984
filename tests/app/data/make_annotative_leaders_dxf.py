#!/usr/bin/env python3
"""Writes tests/app/data/annotative_leaders.dxf: an annotative multileader, tolerance frame and
leader drawn at the current annotation scale 1:2, each with a record for 1:1 (its own values,
the default) and one for 1:2. Grey lines mark where each stands at 1:1, and the top of the
picture.

- green: a multileader from (0, 0) to framed text "ML"; at 1:1 its leader ends at (10, 5) with
  text 2.5 high, its 1:2 record ends it at (10, 15) with text 5 high and arrowhead 5; a break
  record cuts a gap out of its leader line;
- blue: a tolerance frame "flatness 0.1" (text 2.5 by its DIMTXT override) at (30, 0); its
  1:2 record puts it at (30, 15), where it shows twice as large;
- red: a leader of arrowhead 2.5 (its DIMASZ override) from (75, 0) over (80, 5) to (85, 5);
  its 1:2 record runs from (75, 10) over (80, 20) to (90, 20), its arrowhead twice as large.

The golden picture test converts it; the DXF reader's fuzzer takes it as a seed.

    python3 tests/app/data/make_annotative_leaders_dxf.py > tests/app/data/annotative_leaders.dxf
"""
from dxf_groups import (ANNOTATIVE, annotative_preamble, head, line, point, put, records_of,
                        scales_at_one_to_two)


def dstyle(code, value):
    return [(1001, "ACAD"), (1000, "DSTYLE"), (1002, "{"), (1070, code), (1040, float(value)),
            (1002, "}")]


def mleader_context(scale, end_y):
    """The multileader's context at `scale`: sizes times the scale, the leader from (0, 0) to
    (10, end_y), a dog-leg to the right and the text beyond it."""
    size = 2.5 * scale
    return [
        (40, float(scale)), *point(10, 10 + size, end_y), (41, size), (140, size),
        (145, size / 2), (174, 1), (175, 1), (176, 0), (177, 0), (290, 1),
        (304, "ML"), *point(11, 0, 0, 1), *point(12, 10 + 1.5 * size, end_y + size / 2),
        *point(13, 1, 0), (42, 0.0), (43, 0.0), (44, 0.0), (45, 1.0), (170, 1),
        (90, -1056964608), (171, 1), (172, 5), (91, -939524096), (141, 1.5), (92, 0),
        (291, 0), (292, 0), (173, 0), (293, 0), (142, 0.0), (143, 0.0), (294, 0), (295, 0),
        (296, 0), *point(110, 0, 0), *point(111, 1, 0), *point(112, 0, 1), (297, 0),
        (302, "LEADER{"), (290, 1), (291, 1), *point(10, 10, end_y), *point(11, 1, 0),
        (90, 0), (40, size),
        (304, "LEADER_LINE{"), *point(10, 0, 0), (90, 0), *point(11, 3, 1.5 * end_y / 5), *point(12, 5, 2.5 * end_y / 5), (91, 0), (305, "}"),
        (271, 0), (303, "}"), (272, 9), (273, 9)]


def mleader():
    context = [(300, "CONTEXT_DATA{"), *mleader_context(1, 5), (301, "}")]
    # Overrides: line colour (by block), text colour (by block); no style: the entity's values.
    put(*head("MULTILEADER", "100", 3, "101"), (100, "AcDbMLeader"), (270, 2), *context,
        (90, 0x2 | 0x8000), (170, 1), (91, -1056964608), (171, -2), (290, 1), (291, 1),
        (41, 2.5), (42, 2.5), (172, 2), (173, 1), (95, 1), (174, 1), (175, 0),
        (92, -1056964608), (292, 1), (93, -1056964608), *point(10, 1, 1, 1), (43, 0.0),
        (176, 0), (293, 1), (294, 0), (178, 0), (179, 1), (45, 1.0), (271, 0), (272, 9),
        (273, 9), *ANNOTATIVE)


def fcf_record(x, y):
    return [*point(10, x, y), *point(11, 1, 0)]


def leader_record(vertices):
    groups = [(70, len(vertices))]
    for x, y in vertices:
        groups += point(10, x, y)
    return groups + [*point(11, 1, 0), (290, 1), *point(12, 0, 0), *point(13, 0, 0)]


annotative_preamble("900", (
    ("MULTILEADER", "AcDbMLeader"),
    ("ACDB_MLEADEROBJECTCONTEXTDATA_CLASS", "AcDbMLeaderObjectContextData"),
    ("ACDB_FCFOBJECTCONTEXTDATA_CLASS", "AcDbFcfObjectContextData"),
    ("ACDB_LEADEROBJECTCONTEXTDATA_CLASS", "AcDbLeaderObjectContextData"),
))
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "ENTITIES"))
# Where each stands at 1:1, in grey.
line(-2, -1, 25, -1, 8)
line(28, -1, 45, -1, 8)
line(73, -1, 95, -1, 8)
# The frame's top: the picture is zoomed to the extents of the objects' own places.
line(-2, 30, 95, 30, 8)
mleader()
put(*head("TOLERANCE", "110", 5, "111"), (100, "AcDbFcf"), *point(10, 30, 0),
    (1, "{\\Fgdt;c}%%v0.1"), *point(11, 1, 0), *dstyle(140, 2.5), *ANNOTATIVE)
put(*head("LEADER", "120", 1, "121"), (100, "AcDbLeader"), (71, 1), (72, 0), (73, 3),
    (76, 3), *point(10, 75, 0), *point(10, 80, 5), *point(10, 85, 5), *dstyle(41, 2.5),
    *ANNOTATIVE)
put((0, "ENDSEC"))

scales_at_one_to_two()
records_of("100", "10", "ACDB_MLEADEROBJECTCONTEXTDATA_CLASS", mleader_context(1, 5),
           mleader_context(2, 15))
records_of("110", "11", "ACDB_FCFOBJECTCONTEXTDATA_CLASS", fcf_record(30, 0),
           fcf_record(30, 15))
records_of("120", "12", "ACDB_LEADEROBJECTCONTEXTDATA_CLASS",
           leader_record([(75, 0), (80, 5), (85, 5)]),
           leader_record([(75, 10), (80, 20), (90, 20)]))
put((0, "ENDSEC"), (0, "EOF"))
