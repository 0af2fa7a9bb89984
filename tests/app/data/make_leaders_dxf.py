#!/usr/bin/env python3
"""Writes the leader fixtures of tests/app/data, each a drawing of the default dimension style
(arrowheads 0.18, text 0.18 high):

- leader_spline.dxf: a red spline leader through four points with the standard filled
  arrowhead at its lower left start, and a white straight leader of three points beside it
  whose arrowhead is the "_Dot" block (the line shortened by the arrow size, as for every
  arrowhead but the tick-like ones);
- mleader_block.dxf: a green multileader pointing from the lower left at block content, the
  block "MARK" (a circle of radius 0.5 with a cross, by block: green too), with a dog-leg of
  0.5 before it, and a second leader line of the same root from the lower right;
- tolerance_frame.dxf: a blue tolerance frame of two rows, the first "position, diameter 0.5
  at maximum material condition, datum A", the second "flatness 0.1", its symbols in the
  symbol font (drawn as strokes where that font is missing).

The golden picture test converts them; the DXF readers' fuzzers take them as seeds.

    python3 tests/app/data/make_leaders_dxf.py tests/app/data
"""
import os
import sys

from dxf_groups import groups_text, point


def head(kind, handle, colour=256):
    return [(0, kind), (5, handle), (100, "AcDbEntity"), (8, "0"), (62, colour)]


def drawing(blocks, entities, records=()):
    """`records`: (name, handle) of the block records that other records name by handle."""
    groups = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1024"), (0, "ENDSEC")]
    if records:
        groups += [(0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "APPID"), (70, 1),
                   (0, "APPID"), (2, "ACAD"), (70, 0), (0, "ENDTAB"),
                   (0, "TABLE"), (2, "BLOCK_RECORD"), (70, len(records))]
        for name, handle in records:
            groups += [(0, "BLOCK_RECORD"), (5, handle), (100, "AcDbSymbolTableRecord"),
                       (100, "AcDbBlockTableRecord"), (2, name)]
        groups += [(0, "ENDTAB"), (0, "ENDSEC")]
    groups += [(0, "SECTION"), (2, "BLOCKS")]
    groups += blocks
    groups += [(0, "ENDSEC"), (0, "SECTION"), (2, "ENTITIES")]
    groups += entities
    groups += [(0, "ENDSEC"), (0, "EOF")]
    return groups_text(groups)


def leader_spline():
    spline = head("LEADER", "40", 1) + [
        (100, "AcDbLeader"), (3, "Standard"), (71, 1), (72, 1), (73, 3), (76, 4),
        *point(10, 0, 0), *point(10, 1, 1.5), *point(10, 2.5, 1.2), *point(10, 4, 2.5)]
    straight = head("LEADER", "41") + [
        (100, "AcDbLeader"), (3, "Standard"), (71, 1), (72, 0), (73, 3), (76, 3),
        *point(10, 5, 0), *point(10, 6, 2), *point(10, 7.5, 2),
        (1001, "ACAD"), (1000, "DSTYLE"), (1002, "{"), (1070, 341), (1005, "50"), (1002, "}")]
    dot = [(0, "BLOCK"), (5, "51"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockBegin"),
           (2, "_Dot"), (70, 0), *point(10, 0, 0), (3, "_Dot"),
           (0, "CIRCLE"), (5, "52"), (100, "AcDbEntity"), (8, "0"), (62, 0),
           (100, "AcDbCircle"), *point(10, 0, 0), (40, 0.25),
           (0, "ENDBLK"), (5, "53"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd")]
    # The DSTYLE override names the arrowhead block by the handle of its record.
    return drawing(dot, spline + straight, [("_Dot", "50")])


def mleader_block():
    mark = [(0, "BLOCK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockBegin"), (2, "MARK"),
            (70, 0), *point(10, 0, 0), (3, "MARK"),
            (0, "CIRCLE"), (100, "AcDbEntity"), (8, "0"), (62, 0), (100, "AcDbCircle"),
            *point(10, 0, 0), (40, 0.5),
            (0, "LINE"), (100, "AcDbEntity"), (8, "0"), (62, 0), (100, "AcDbLine"),
            *point(10, -0.5, 0), *point(11, 0.5, 0),
            (0, "LINE"), (100, "AcDbEntity"), (8, "0"), (62, 0), (100, "AcDbLine"),
            *point(10, 0, -0.5), *point(11, 0, 0.5),
            (0, "ENDBLK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd")]
    # Block content placed with its centre at (4.5, 3): the dog-leg from the connection point
    # (3.5, 3) runs 0.5 to the right, then the circle's edge.
    matrix = [1, 0, 0, 4.5, 0, 1, 0, 3, 0, 0, 1, 0, 0, 0, 0, 1]
    context = [
        (300, "CONTEXT_DATA{"), (40, 1.0), *point(10, 4.0, 3.0), (41, 0.18), (140, 0.18),
        (145, 0.09), (174, 1), (175, 1), (176, 0), (177, 0), (290, 0), (296, 1),
        (341, "60"), *point(14, 0, 0, 1), *point(15, 4.5, 3), *point(16, 1, 1, 1), (46, 0.0),
        (93, -1056964608)] + [(47, float(v)) for v in matrix] + [
        *point(110, 0, 0), *point(111, 1, 0), *point(112, 0, 1), (297, 0),
        (302, "LEADER{"), (290, 1), (291, 1), *point(10, 3.5, 3), *point(11, 1, 0), (90, 0),
        (40, 0.5),
        (304, "LEADER_LINE{"), *point(10, 0, 0), *point(10, 2, 3), (91, 0), (305, "}"),
        (304, "LEADER_LINE{"), *point(10, 3, 0), (91, 1), (305, "}"),
        (271, 0), (303, "}"), (272, 9), (273, 9), (301, "}")]
    entity = head("MULTILEADER", "40", 3) + [(100, "AcDbMLeader"), (270, 2)] + context + [
        (90, 0x1C0000 | 0x100), (170, 1), (91, -1056964608), (171, -2), (290, 1), (291, 1),
        (41, 0.5), (42, 0.18), (172, 1), (173, 1), (95, 1), (174, 1), (175, 0),
        (92, -1056964608), (292, 0), (93, -1056964608), *point(10, 1, 1, 1), (43, 0.0),
        (176, 0), (293, 0), (294, 0), (178, 0), (179, 1), (45, 1.0), (271, 0), (272, 9),
        (273, 9)]
    # The block content names its block by the handle of its record.
    return drawing(mark, entity, [("MARK", "60")])


def tolerance_frame():
    frame = head("TOLERANCE", "40", 5) + [
        (100, "AcDbFcf"), (3, "Standard"), *point(10, 0, 0),
        (1, "{\\Fgdt;j}%%v{\\Fgdt;n}0.5{\\Fgdt;m}%%vA\\P{\\Fgdt;c}%%v0.1"), *point(11, 1, 0)]
    return drawing([], frame)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    for name, make in (("leader_spline.dxf", leader_spline), ("mleader_block.dxf", mleader_block),
                       ("tolerance_frame.dxf", tolerance_frame)):
        with open(os.path.join(folder, name), "w") as out:
            out.write(make())


if __name__ == "__main__":
    main()
