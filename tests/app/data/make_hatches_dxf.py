#!/usr/bin/env python3
"""Writes tests/app/data/hatches.dxf, the drawing of hatches the picture tests convert.

What the corpus drawings lack: islands in the three island styles, an associative hatch whose
boundary is a bulged polyline of the drawing, an edge boundary of a circle around an elliptical
island, a solid ellipse, and a block of a patterned and a solid hatch inserted as drawn, turned
and mirrored. Run it again after changing it:

    python3 tests/app/data/make_hatches_dxf.py > tests/app/data/hatches.dxf
"""
import math, sys

from dxf_groups import point

out = []
handle = [0x30]

def put(*groups):
    for code, value in groups:
        if isinstance(value, float):
            value = repr(value)
        out.append(f"{code:>3}\n{value}\n")

def new_handle():
    h = handle[0]
    handle[0] += 1
    return format(h, "X")

def polyline_loop(flags, vertices, sources=()):
    groups = [(92, flags | 2), (72, 1 if any(b for _, _, b in vertices) else 0), (73, 1),
              (93, len(vertices))]
    for x, y, b in vertices:
        groups += [(10, float(x)), (20, float(y))]
        if groups[1][1]:
            groups.append((42, float(b)))
    groups.append((97, len(sources)))
    groups += [(330, s) for s in sources]
    return groups

def edge_loop(flags, edges):
    groups = [(92, flags), (93, len(edges))]
    for e in edges:
        groups += e
    groups.append((97, 0))
    return groups

def line_edge(x0, y0, x1, y1):
    return [(72, 1), (10, float(x0)), (20, float(y0)), (11, float(x1)), (21, float(y1))]

def arc_edge(cx, cy, r, a0, a1, ccw=1):
    return [(72, 2), (10, float(cx)), (20, float(cy)), (40, float(r)), (50, float(a0)),
            (51, float(a1)), (73, ccw)]

def ellipse_edge(cx, cy, mx, my, ratio, a0, a1, ccw=1):
    return [(72, 3), (10, float(cx)), (20, float(cy)), (11, float(mx)), (21, float(my)),
            (40, float(ratio)), (50, float(a0)), (51, float(a1)), (73, ccw)]

# Lines at 45 degrees 2 apart, and a dashed family across them.
PATTERN = [(45.0, 0.0, 0.0, -1.4142135623730951, 1.4142135623730951, []),
           (135.0, 0.0, 0.0, 2.1213203435596424, 2.1213203435596424, [1.5, -1.0])]

def hatch(owner, layer, colour, loops, solid=False, associative=False, style=0, name="KXTEST"):
    put((0, "HATCH"), (5, new_handle()), (330, owner), (100, "AcDbEntity"), (8, layer),
        (62, colour), (100, "AcDbHatch"), *point(10, 0, 0), *point(210, 0, 0, 1),
        (2, "SOLID" if solid else name), (70, 1 if solid else 0), (71, 1 if associative else 0),
        (91, len(loops)))
    for loop in loops:
        put(*loop)
    put((75, style), (76, 1 if solid else 0))
    if not solid:
        put((52, 0.0), (41, 1.0), (77, 0), (78, len(PATTERN)))
        for angle, bx, by, ox, oy, dashes in PATTERN:
            put((53, angle), (43, bx), (44, by), (45, ox), (46, oy), (79, len(dashes)))
            for d in dashes:
                put((49, float(d)))
    put((98, 1), (10, 0.0), (20, 0.0))

def lwpolyline(owner, layer, colour, vertices, h=None):
    put((0, "LWPOLYLINE"), (5, h or new_handle()), (330, owner), (100, "AcDbEntity"), (8, layer),
        (62, colour), (100, "AcDbPolyline"), (90, len(vertices)), (70, 1))
    for x, y, b in vertices:
        put((10, float(x)), (20, float(y)))
        if b:
            put((42, float(b)))

def square(x0, y0, size):
    return [(x0, y0, 0), (x0 + size, y0, 0), (x0 + size, y0 + size, 0), (x0, y0 + size, 0)]

def main():
    put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$HANDSEED"),
        (5, "HANDSEED"), (0, "ENDSEC"))
    put((0, "SECTION"), (2, "BLOCKS"))
    # A block holding a patterned hatch around an island and a solid quarter disc.
    put((0, "BLOCK"), (5, new_handle()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockBegin"),
        (2, "FLAG"), (70, 0), *point(10, 0, 0), (3, "FLAG"), (1, ""))
    hatch("0", "0", 1, [polyline_loop(1, [(0, 0, 0), (20, 0, 0), (20, 10, 0), (0, 10, 0)]),
                        polyline_loop(0, [(3, 3, 0), (7, 3, 0), (7, 7, 0), (3, 7, 0)])])
    hatch("0", "0", 5, [edge_loop(1, [line_edge(12, 2, 18, 2), arc_edge(12, 2, 6, 0, 90),
                                      line_edge(12, 8, 12, 2)])], solid=True)
    lwpolyline("0", "0", 7, [(0, 0, 0), (20, 0, 0), (20, 10, 0), (0, 10, 0)])
    put((0, "ENDBLK"), (5, new_handle()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"))
    put((0, "ENDSEC"))

    put((0, "SECTION"), (2, "ENTITIES"))
    # Islands in the three styles: outer square, an island, an island inside it.
    for i, style in enumerate((0, 1, 2)):
        x = i * 35
        hatch("0", "0", 3, [polyline_loop(1, square(x, 40, 30)),
                            polyline_loop(0, square(x + 6, 46, 18)),
                            polyline_loop(0, square(x + 11, 51, 8))], style=style)
        for size, off in ((30, 0), (18, 6), (8, 11)):
            lwpolyline("0", "0", 7, square(x + off, 40 + off, size))
    # An associative hatch whose boundary is a polyline of the drawing, and a non-associative
    # one with an edge boundary of a circle arc and an ellipse.
    source = new_handle()
    lwpolyline("0", "0", 7, [(0, 0, 0), (30, 0, 0.5), (30, 30, 0), (0, 30, 0)], h=source)
    hatch("0", "0", 2, [polyline_loop(1, [(0, 0, 0), (30, 0, 0.5), (30, 30, 0), (0, 30, 0)],
                                      sources=[source])], associative=True)
    hatch("0", "0", 6, [edge_loop(1, [arc_edge(50, 15, 12, 0, 360)]),
                        edge_loop(0, [ellipse_edge(50, 15, 8, 3, 0.4, 0, 360)])])
    put((0, "CIRCLE"), (5, new_handle()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbCircle"),
        *point(10, 50, 15), (40, 12.0))
    put((0, "ELLIPSE"), (5, new_handle()), (100, "AcDbEntity"), (8, "0"), (100, "AcDbEllipse"),
        *point(10, 50, 15), *point(11, 8, 3), *point(210, 0, 0, 1), (40, 0.4), (41, 0.0),
        (42, 2 * math.pi))
    hatch("0", "0", 4, [edge_loop(1, [ellipse_edge(85, 15, 12, 0, 0.5, 0, 360)])], solid=True)
    # The block as drawn, turned by 30 degrees, and mirrored (negative x scale).
    for x, y, sx, angle in ((110, 0, 1, 0), (115, 30, 1, 30), (160, 45, -1, 0)):
        put((0, "INSERT"), (5, new_handle()), (100, "AcDbEntity"), (8, "0"),
            (100, "AcDbBlockReference"), (2, "FLAG"), *point(10, x, y), (41, float(sx)),
            (42, 1.0), (43, 1.0), (50, float(angle)))
    put((0, "ENDSEC"), (0, "EOF"))
    sys.stdout.write("".join(out).replace("\nHANDSEED\n", "\n" + new_handle() + "\n", 1))

main()
