#!/usr/bin/env python3
"""Writes tests/app/data/proxy_entities.dxf: entities of classes the program does not implement,
each drawn from the graphics its class recorded:

- a proxy record of the class "AcmeWall": a red wall outline (a closed polyline), two grey filled
  columns (polygons), a cyan door swing at the top right (a quarter arc and its open leaf, drawn
  under a pushed translation) and a yellow circle with a yellow half ellipse inside it;
- a record of the class "AcmeStair" itself (the program keeps it as a proxy): a green stair of
  five treads (a shell of five faces) and the text "UP" beside it, and two triangles given their
  own colours, blue and magenta;
- a proxy record whose graphics are damaged (a polyline of 2147483647 points): it draws nothing
  and the drawing's line counts it.

The golden picture test converts it, and it seeds the DXF fuzzers with proxy graphics.

    python3 tests/app/data/make_proxy_entities_dxf.py > tests/app/data/proxy_entities.dxf
"""
import struct

from dxf_groups import put


class Graphics:
    """A proxy-graphics stream: the header, then records of size, opcode and fields."""

    def __init__(self):
        self.records = []

    def record(self, opcode, fields=b""):
        self.records.append(struct.pack("<ii", 8 + len(fields), opcode) + fields)
        return self

    def bytes(self):
        body = b"".join(self.records)
        return struct.pack("<ii", 8 + len(body), len(self.records)) + body


def ints(*values):
    return struct.pack(f"<{len(values)}I", *(v & 0xFFFFFFFF for v in values))


def reals(*values):
    return struct.pack(f"<{len(values)}d", *values)


def points(*pts):
    return b"".join(reals(x, y, 0.0) for x, y in pts)


def wide_text(text):
    data = text.encode("utf-16-le") + b"\0\0"
    return data + b"\0" * (-len(data) % 4)


def chunks(data):
    text = data.hex().upper()
    return [(310, text[i:i + 254]) for i in range(0, len(text), 254)]


wall = Graphics()
wall.record(14, ints(1)).record(23, ints(50))
wall.record(6, ints(5) + points((0, 0), (40, 0), (40, 20), (0, 20), (0, 0)))
wall.record(23, ints(0)).record(14, ints(8)).record(20, ints(1))
for x in (0, 38):
    wall.record(7, ints(4) + points((x, 0), (x + 2, 0), (x + 2, 2), (x, 2)))
wall.record(20, ints(2)).record(14, ints(4))
wall.record(39, ints(0) + reals(30.0, 20.0))  # the door hinge
wall.record(4, points((0, 0)) + reals(6.0) + reals(0, 0, 1) + reals(1, 0, 0) + reals(1.5707963267948966) + ints(0))
wall.record(6, ints(2) + points((0, 0), (0, 6)))  # the leaf, open
wall.record(31)
wall.record(22, bytes([0, 255, 255, 0xC2]))  # yellow, as a true colour
wall.record(2, points((10, 10)) + reals(4.0) + reals(0, 0, 1))
wall.record(44, points((10, 10)) + reals(0, 0, 1) + reals(3.0, 1.5, 0.0, 3.141592653589793, 0.0) + ints(0))

stair = Graphics()
stair.record(14, ints(3))
corners = [(16 + 2 * i, y) for i in range(6) for y in (4, 10)]
faces = []
for i in range(5):
    faces += [4, 2 * i, 2 * i + 2, 2 * i + 3, 2 * i + 1]
stair.record(9, ints(len(corners)) + points(*corners) + ints(len(faces)) + ints(*faces) + ints(0, 0, 0))
stair.record(38, points((16, 11)) + reals(0, 0, 1) + reals(1, 0, 0) + wide_text("UP") + ints(-1, 0)
             + reals(1.5, 1.0, 0.0, 0.0) + ints(0, 0, 0, 0, 0) + ints(0, 0, 0, 0)
             + wide_text("") + wide_text("") + wide_text(""))
triangles = [(2, 14), (8, 14), (5, 18), (32, 14), (38, 14), (35, 18)]
blue, magenta = 0xC2 << 24 | 0x0000FF, 0xC2 << 24 | 0xFF00FF
stair.record(48, ints(2) + ints(0, 0) + points((0, 0), (0, 0)) + ints(3, 3) + points(*triangles)
             + ints(0) + ints(blue, magenta) + ints(1) + ints(0) + ints(blue, magenta) + ints(1))

damaged = Graphics()
damaged.record(14, ints(2))
damaged.record(6, ints(0x7FFFFFFF) + points((0, 0), (40, 20)))

put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (0, "ENDSEC"))
put((0, "SECTION"), (2, "CLASSES"),
    (0, "CLASS"), (1, "ACME_WALL"), (2, "AcmeWall"), (3, "Acme Architecture"), (90, 0), (280, 0), (281, 1),
    (0, "CLASS"), (1, "ACME_STAIR"), (2, "AcmeStair"), (3, "Acme Architecture"), (90, 0), (280, 0), (281, 1),
    (0, "ENDSEC"))
put((0, "SECTION"), (2, "ENTITIES"))
for handle, graphics in (("40", wall), ("42", damaged)):
    data = graphics.bytes()
    put((0, "ACAD_PROXY_ENTITY"), (5, handle), (100, "AcDbEntity"), (8, "0"), (100, "AcDbProxyEntity"),
        (90, 498), (91, 500), (95, 4 << 16 | 23), (70, 0), (92, len(data)), *chunks(data), (93, 0))
data = stair.bytes()
put((0, "ACME_STAIR"), (5, "41"), (100, "AcDbEntity"), (8, "0"), (92, len(data)), *chunks(data),
    (100, "AcmeStair"), (70, 5), (40, 2.0))
put((0, "ENDSEC"), (0, "EOF"))
