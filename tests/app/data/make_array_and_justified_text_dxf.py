#!/usr/bin/env python3
"""Writes two small DXF files of the oldest form (no handles or subclass markers), as many
programs that write DXF make them:

multiple_insert.dxf: a block "BOX" (a 2 x 1 frame with a diagonal) inserted once as a
multiple insert of 3 columns and 2 rows, 6 and 4 units apart, scaled 2 and turned by 30
degrees, so six frames stand in a turned grid; a short green line marks the origin.

justified_text.dxf: a red "FIT TEXT" fitted between (0,0) and (10,5), along a white line
between the same points; a green "ALIGNED" aligned between (0,-4) and (10,-4); a blue "MIDDLE"
middle-aligned on (5,-8), marked by a point. Only the alignment points are given: the rotation,
height and width factor are left at their defaults, and the insertion point of the middle text
at the origin, as such files leave them.

    python3 tests/app/data/make_array_and_justified_text_dxf.py tests/app/data
"""
import os
import sys


def groups(*pairs):
    return "".join(f"{code}\n{value}\n" for code, value in pairs)


def drawing(blocks, entities):
    head = groups((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1009"), (0, "ENDSEC"))
    if blocks:
        head += groups((0, "SECTION"), (2, "BLOCKS")) + blocks + groups((0, "ENDSEC"))
    return (head + groups((0, "SECTION"), (2, "ENTITIES")) + entities +
            groups((0, "ENDSEC"), (0, "EOF")))


def line(x0, y0, x1, y1, color=None):
    colour = [(62, color)] if color is not None else []
    return groups((0, "LINE"), (8, "0"), *colour, (10, x0), (20, y0), (30, 0), (11, x1),
                  (21, y1), (31, 0))


def text(string, color, x, y, align_x, align_y, mode):
    return groups((0, "TEXT"), (8, "0"), (62, color), (10, x), (20, y), (30, 0), (40, 1),
                  (1, string), (72, mode), (11, align_x), (21, align_y), (31, 0))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "."
    box = groups((0, "BLOCK"), (8, "0"), (2, "BOX"), (70, 0), (10, 0), (20, 0), (30, 0),
                 (3, "BOX"))
    for x0, y0, x1, y1 in ((0, 0, 2, 0), (2, 0, 2, 1), (2, 1, 0, 1), (0, 1, 0, 0), (0, 0, 2, 1)):
        box += line(x0, y0, x1, y1)
    box += groups((0, "ENDBLK"), (8, "0"))
    array = groups((0, "INSERT"), (8, "0"), (62, 1), (2, "BOX"), (10, 0), (20, 0), (30, 0),
                   (41, 2), (42, 2), (50, 30), (70, 3), (71, 2), (44, 6), (45, 4))
    with open(os.path.join(folder, "multiple_insert.dxf"), "w") as out:
        out.write(drawing(box, array + line(-5, -5, -4, -5, 3)))

    texts = (text("FIT TEXT", 1, 0, 0, 10, 5, 5) + line(0, 0, 10, 5) +
             text("ALIGNED", 3, 0, -4, 10, -4, 3) + text("MIDDLE", 5, 0, 0, 5, -8, 4) +
             groups((0, "POINT"), (8, "0"), (10, 5), (20, -8), (30, 0)))
    with open(os.path.join(folder, "justified_text.dxf"), "w") as out:
        out.write(drawing("", texts))


if __name__ == "__main__":
    main()
