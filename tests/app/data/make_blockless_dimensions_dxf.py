#!/usr/bin/env python3
"""Writes tests/app/data/blockless_dimensions.dxf: dimensions of every kind without the block a
program would store for them (no group 2), as generated drawings often write them, with the
lines they measure in white. The converter must build each block before the picture is drawn.

Every dimension scales the standard style's sizes by 12 (a DIMSCALE override).

- rotated (0 degrees) dimensions of a 40-unit span with the text centred, above the line
  (DIMTAD 1 through the DSTYLE override) and of a 2-unit span whose text and arrowheads go
  outside the extension lines;
- a rotated dimension at 90 degrees and an aligned one along a sloped line;
- a two-line and a three-point angular dimension, a radius and a diameter dimension of one circle,
  an ordinate dimension, an arc length dimension and a large radial (jogged) dimension.

    python3 tests/app/data/make_blockless_dimensions_dxf.py > tests/app/data/blockless_dimensions.dxf
"""
import math

from dxf_groups import point, put


def head(kind, colour=256):
    return [(0, kind), (100, "AcDbEntity"), (8, "0"), (62, colour)]


def line(x0, y0, x1, y1):
    put(*head("LINE", 7), (100, "AcDbLine"), *point(10, x0, y0), *point(11, x1, y1))


def circle(cx, cy, r):
    put(*head("CIRCLE", 7), (100, "AcDbCircle"), *point(10, cx, cy), (40, float(r)))


def arc(cx, cy, r, start, end):
    put(*head("ARC", 7), (100, "AcDbCircle"), *point(10, cx, cy), (40, float(r)), (100, "AcDbArc"),
        (50, float(start)), (51, float(end)))


def dimension(kind_flag, defining, text, colour=1, overrides=(), entity="DIMENSION"):
    groups = head(entity, colour) + [(100, "AcDbDimension"), *point(10, *defining),
                                          *point(11, *text), (70, kind_flag), (3, "Standard")]
    return groups, overrides


# Sizes for a drawing in millimetres: the standard style's are in inches.
SCALE = [(40, 1040, 12.0)]


def finish(groups, overrides):
    overrides = SCALE + list(overrides)
    if overrides:
        groups.append((1001, "ACAD"))
        groups.append((1000, "DSTYLE"))
        groups.append((1002, "{"))
        for code, kind, value in overrides:
            groups.append((1070, code))
            groups.append((kind, value))
        groups.append((1002, "}"))
    put(*groups)


def linear(p1, p2, line_point, rotation=0.0, aligned=False, overrides=(), colour=1):
    groups, over = dimension(1 if aligned else 0, line_point, line_point, colour, overrides)
    groups += [(100, "AcDbAlignedDimension"), *point(13, *p1), *point(14, *p2)]
    if not aligned:
        groups += [(50, float(rotation)), (100, "AcDbRotatedDimension")]
    finish(groups, over)


put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (0, "ENDSEC"))
put((0, "SECTION"), (2, "ENTITIES"))

# Linear dimensions.
line(0, 0, 40, 0)
linear((0, 0), (40, 0), (40, 10))
line(0, 20, 40, 20)
linear((0, 20), (40, 20), (40, 30), overrides=[(77, 1070, 1)], colour=3)
line(60, 0, 62, 0)
linear((60, 0), (62, 0), (62, 8), colour=5)
line(60, 20, 60, 50)
linear((60, 20), (60, 50), (70, 50), rotation=90.0, colour=6)
line(80, 0, 110, 20)
linear((80, 0), (110, 20), (104, 29), aligned=True, colour=4)

# Angular dimensions: two lines meeting at (0, -40), and three points about (50, -40).
line(0, -40, 30, -40)
line(0, -40, 20, -20)
groups, over = dimension(2, (20, -20), (0, 0), 2)
groups += [(100, "AcDb2LineAngularDimension"), *point(13, 0, -40), *point(14, 30, -40),
           *point(15, 0, -40), *point(16, 22, -31)]
finish(groups, over)
line(50, -40, 80, -40)
line(50, -40, 50, -10)
groups, over = dimension(5, (70, -20), (0, 0), 30)
groups += [(100, "AcDb3PointAngularDimension"), *point(13, 80, -40), *point(14, 50, -10),
           *point(15, 50, -40)]
finish(groups, over)

# A radius and a diameter dimension of one circle about (110, -30).
circle(110, -30, 15)
chord = (110 + 15 * math.cos(math.radians(45)), -30 + 15 * math.sin(math.radians(45)))
groups, over = dimension(4, (110, -30), (0, 0), 1)
groups += [(100, "AcDbRadialDimension"), *point(15, *chord), (40, 0.0)]
finish(groups, over)
far = (110 - 15 * math.cos(math.radians(200)), -30 - 15 * math.sin(math.radians(200)))
near = (110 + 15 * math.cos(math.radians(200)), -30 + 15 * math.sin(math.radians(200)))
groups, over = dimension(3, far, (0, 0), 3)
groups += [(100, "AcDbDiametricDimension"), *point(15, *near), (40, 0.0)]
finish(groups, over)

# An ordinate dimension of the point (20, -70) along X from the origin (0, -80).
line(0, -80, 40, -80)
groups, over = dimension(6 | 64, (0, -80), (0, 0), 6)
groups += [(100, "AcDbOrdinateDimension"), *point(13, 20, -70), *point(14, 26, -55)]
finish(groups, over)

# An arc length dimension of a quarter arc, and a large radial one of a wide arc.
arc(80, -90, 20, 0, 90)
groups, over = dimension(8, (80 + 26 / math.sqrt(2), -90 + 26 / math.sqrt(2)), (0, 0), 4,
                         entity="ARC_DIMENSION")
groups += [(100, "AcDbArcDimension"), *point(13, 100, -90), *point(14, 80, -70), *point(15, 80, -90),
           (70, 0), (40, 0.0), (41, math.pi / 2), (71, 0), *point(16, 0, 0), *point(17, 0, 0)]
finish(groups, over)
arc(150, -150, 60, 60, 120)
chord = (150 + 60 * math.cos(math.radians(80)), -150 + 60 * math.sin(math.radians(80)))
groups, over = dimension(9, (150, -150), (128, -128), 5, entity="LARGE_RADIAL_DIMENSION")
groups += [(100, "AcDbRadialDimensionLarge"), *point(13, 140, -125), *point(14, 147, -108),
           *point(15, *chord), (40, 0.0)]
finish(groups, over)
put((0, "ENDSEC"), (0, "EOF"))
