#!/usr/bin/env python3
"""Writes tests/app/data/dimension_kinds.dxf: the three dimension kinds the corpus lacks, each
with the block a recompute would have stored for it, its entities coloured by block so that they
take the dimension's colour:

- red: an arc length dimension (ARC_DIMENSION) of the quarter arc of radius 20 about the origin,
  its dimension arc at radius 26 with arrowheads, extension lines and the text "31.42";
- green: a large radial dimension (LARGE_RADIAL_DIMENSION) of the arc of radius 40 about (100, -30),
  its line jogged from the override centre (110, 40) to the chord point, with the text "R40";
- blue: a rotated dimension of the span (0, -40) to (50, -40) whose dimension line carries a jog,
  its block placed by the block insertion point (0, -40), with the text "50".

The golden picture test converts it.

    python3 tests/app/data/make_dimension_kinds_dxf.py > tests/app/data/dimension_kinds.dxf
"""
import math

from dxf_groups import point, put


def head(kind, colour=0):
    return [(0, kind), (100, "AcDbEntity"), (8, "0"), (62, colour)]


def line(x0, y0, x1, y1, colour=0):
    put(*head("LINE", colour), (100, "AcDbLine"), *point(10, x0, y0), *point(11, x1, y1))


def arc(cx, cy, r, start, end, colour=0):
    put(*head("ARC", colour), (100, "AcDbCircle"), *point(10, cx, cy), (40, float(r)),
        (100, "AcDbArc"), (50, float(start)), (51, float(end)))


def arrow(tip_x, tip_y, angle_deg, size=3.0):
    """A filled arrowhead with its tip at the point, pointing along the angle."""
    a = math.radians(angle_deg)
    bx, by = tip_x - size * math.cos(a), tip_y - size * math.sin(a)
    nx, ny = -math.sin(a) * size / 6, math.cos(a) * size / 6
    put(*head("SOLID"), (100, "AcDbTrace"), *point(10, tip_x, tip_y), *point(11, bx + nx, by + ny),
        *point(12, bx - nx, by - ny), *point(13, bx - nx, by - ny))


def text(x, y, value, height=3.0, rotation=0.0):
    put(*head("TEXT"), (100, "AcDbText"), *point(10, x, y), (40, float(height)), (1, value),
        (50, float(rotation)), (100, "AcDbText"))


def block(name, draw):
    put((0, "BLOCK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockBegin"), (2, name), (70, 1),
        *point(10, 0, 0), (3, name))
    draw()
    put((0, "ENDBLK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"))


def arc_length_block():
    line(20, 0, 28, 0)
    line(0, 20, 0, 28)
    arc(0, 0, 26, 0, 90)
    arrow(26, 0, 90 + 8)
    arrow(0, 26, 180 - 8)
    text(16, 21, "31.42", rotation=-45.0)


def large_radial_block():
    chord = (100 + 40 * math.cos(math.radians(60)), -30 + 40 * math.sin(math.radians(60)))
    line(110, 40, 112, 25)
    line(112, 25, 118, 27)
    line(118, 27, chord[0], chord[1])
    arrow(chord[0], chord[1], math.degrees(math.atan2(chord[1] - 27, chord[0] - 118)))
    text(111, 42, "R40")


def jogged_linear_block():
    # In the block's own coordinates: the insertion point (0, -40) is its origin.
    line(0, 2, 0, 14)
    line(50, 2, 50, 14)
    line(0, 12, 20, 12)
    line(20, 12, 23, 15)
    line(23, 15, 25, 9)
    line(25, 9, 27, 12)
    line(27, 12, 50, 12)
    arrow(0, 12, 180)
    arrow(50, 12, 0)
    text(33, 13, "50")


put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1032"), (0, "ENDSEC"))
put((0, "SECTION"), (2, "BLOCKS"))
block("*D1", arc_length_block)
block("*D2", large_radial_block)
block("*D3", jogged_linear_block)
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "ENTITIES"))
# What is measured, in white.
arc(0, 0, 20, 0, 90, 7)
arc(100, -30, 40, 30, 150, 7)
line(0, -40, 50, -40, 7)
put(*head("ARC_DIMENSION", 1), (100, "AcDbDimension"), (2, "*D1"), *point(10, 18.38, 18.38),
    *point(11, 16, 21), (70, 32), (100, "AcDbArcDimension"), *point(13, 20, 0), *point(14, 0, 20),
    *point(15, 0, 0), (70, 0), (40, 0.0), (41, math.pi / 2), (71, 0), *point(16, 0, 0),
    *point(17, 0, 0))
chord = (100 + 40 * math.cos(math.radians(60)), -30 + 40 * math.sin(math.radians(60)))
put(*head("LARGE_RADIAL_DIMENSION", 3), (100, "AcDbDimension"), (2, "*D2"),
    *point(10, 100, -30), *point(11, 111, 42), (70, 41), (100, "AcDbRadialDimensionLarge"),
    *point(13, 110, 40), *point(14, 115, 26), *point(15, chord[0], chord[1]), (40, 0.0))
put(*head("DIMENSION", 5), (100, "AcDbDimension"), (2, "*D3"), *point(10, 50, -28),
    *point(11, 33, -27), *point(12, 0, -40), (70, 32), (100, "AcDbAlignedDimension"),
    *point(13, 0, -40), *point(14, 50, -40), (50, 0.0), (100, "AcDbRotatedDimension"))
put((0, "ENDSEC"), (0, "EOF"))
