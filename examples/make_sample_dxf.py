#!/usr/bin/env python3
"""Writes examples/sample.dxf, the drawing `make demo` converts.

An R2000 DXF file made from scratch: lines, arcs, circles, lightweight polylines (one with
width and bulges), a block inserted twice (once rotated and scaled), a point, text, and a
paper layout whose one viewport looks onto model space. Run it again after changing it:

    python3 examples/make_sample_dxf.py > examples/sample.dxf
"""
import sys


class Dxf:
    def __init__(self):
        self.out = []
        self.next_handle = 0x20

    def handle(self):
        h = self.next_handle
        self.next_handle += 1
        return format(h, "X")

    def put(self, *groups):
        for code, value in groups:
            if isinstance(value, float):
                value = repr(value)
            self.out.append(f"{code:>3}\n{value}\n")

    def text(self):
        return "".join(self.out)


def point(code, x, y, z=0.0):
    return [(code, float(x)), (code + 10, float(y)), (code + 20, float(z))]


def main():
    d = Dxf()
    # Handles known ahead, because the tables, blocks and objects refer to each other.
    H = {name: d.handle() for name in (
        "root", "groups", "layouts", "vport_table", "active_vport", "ltype_table", "byblock",
        "bylayer", "continuous", "layer_table", "layer0", "walls", "doors", "notes",
        "style_table", "standard", "view_table", "ucs_table", "appid_table", "acad",
        "dimstyle_table", "dimstandard", "br_table", "model_br", "paper_br", "door_br",
        "model_layout", "paper_layout", "model_block", "model_endblk", "paper_block",
        "paper_endblk", "door_block", "door_endblk", "paper_vp", "model_vp")}

    def header():
        d.put((0, "SECTION"), (2, "HEADER"))
        d.put((9, "$ACADVER"), (1, "AC1015"))
        d.put((9, "$HANDSEED"), (5, "HANDSEED"))
        d.put((9, "$INSUNITS"), (70, 6))
        d.put((9, "$TILEMODE"), (70, 1))
        d.put((9, "$EXTMIN"), *point(10, -5, -5))
        d.put((9, "$EXTMAX"), *point(10, 125, 85))
        d.put((0, "ENDSEC"))

    def table(name, handle, count, records):
        d.put((0, "TABLE"), (2, name), (5, handle), (330, "0"), (100, "AcDbSymbolTable"),
              (70, count))
        records()
        d.put((0, "ENDTAB"))

    def record(kind, handle, owner, subclass, name, *groups):
        d.put((0, kind), (5, handle), (330, owner), (100, "AcDbSymbolTableRecord"),
              (100, subclass), (2, name), (70, 0), *groups)

    def tables():
        d.put((0, "SECTION"), (2, "TABLES"))
        table("VPORT", H["vport_table"], 1, lambda: record(
            "VPORT", H["active_vport"], H["vport_table"], "AcDbViewportTableRecord", "*Active",
            *point(10, 0, 0)[:2], *point(11, 1, 1)[:2], *point(12, 60, 40)[:2],
            *point(13, 0, 0)[:2], *point(14, 1, 1)[:2], *point(15, 10, 10)[:2],
            *point(16, 0, 0, 1), *point(17, 0, 0, 0), (40, 100.0), (41, 1.5), (42, 50.0),
            (43, 0.0), (44, 0.0), (50, 0.0), (51, 0.0), (71, 0), (72, 100), (73, 1),
            (74, 3), (75, 0), (76, 0), (77, 0), (78, 0)))

        def ltypes():
            for key, name, text in (("byblock", "ByBlock", ""), ("bylayer", "ByLayer", ""),
                                    ("continuous", "Continuous", "Solid line")):
                record("LTYPE", H[key], H["ltype_table"], "AcDbLinetypeTableRecord", name,
                       (3, text), (72, 65), (73, 0), (40, 0.0))
        table("LTYPE", H["ltype_table"], 3, ltypes)

        def layers():
            for key, name, colour in (("layer0", "0", 7), ("walls", "WALLS", 1),
                                      ("doors", "DOORS", 3), ("notes", "NOTES", 2)):
                record("LAYER", H[key], H["layer_table"], "AcDbLayerTableRecord", name,
                       (62, colour), (6, "Continuous"), (370, -3), (390, "0"))
        table("LAYER", H["layer_table"], 4, layers)

        table("STYLE", H["style_table"], 1, lambda: record(
            "STYLE", H["standard"], H["style_table"], "AcDbTextStyleTableRecord", "Standard",
            (40, 0.0), (41, 1.0), (50, 0.0), (71, 0), (42, 2.5), (3, "txt"), (4, "")))
        table("VIEW", H["view_table"], 0, lambda: None)
        table("UCS", H["ucs_table"], 0, lambda: None)
        table("APPID", H["appid_table"], 1, lambda: record(
            "APPID", H["acad"], H["appid_table"], "AcDbRegAppTableRecord", "ACAD"))
        d.put((0, "TABLE"), (2, "DIMSTYLE"), (5, H["dimstyle_table"]), (330, "0"),
              (100, "AcDbSymbolTable"), (70, 1), (100, "AcDbDimStyleTable"), (71, 0))
        d.put((0, "DIMSTYLE"), (105, H["dimstandard"]), (330, H["dimstyle_table"]),
              (100, "AcDbSymbolTableRecord"), (100, "AcDbDimStyleTableRecord"),
              (2, "Standard"), (70, 0))
        d.put((0, "ENDTAB"))

        def block_records():
            for key, name, layout in (("model_br", "*Model_Space", H["model_layout"]),
                                      ("paper_br", "*Paper_Space", H["paper_layout"]),
                                      ("door_br", "DOOR", "0")):
                d.put((0, "BLOCK_RECORD"), (5, H[key]), (330, H["br_table"]),
                      (100, "AcDbSymbolTableRecord"), (100, "AcDbBlockTableRecord"),
                      (2, name), (340, layout))
        table("BLOCK_RECORD", H["br_table"], 3, block_records)
        d.put((0, "ENDSEC"))

    def block(key, end_key, owner, name, flags, body=lambda: None, paper=False):
        d.put((0, "BLOCK"), (5, H[key]), (330, H[owner]), (100, "AcDbEntity"))
        if paper:
            d.put((67, 1))
        d.put((8, "0"), (100, "AcDbBlockBegin"), (2, name), (70, flags), *point(10, 0, 0),
              (3, name), (1, ""))
        body()
        d.put((0, "ENDBLK"), (5, H[end_key]), (330, H[owner]), (100, "AcDbEntity"))
        if paper:
            d.put((67, 1))
        d.put((8, "0"), (100, "AcDbBlockEnd"))

    def entity(kind, owner, layer, subclass, *groups, paper=False):
        d.put((0, kind), (5, d.handle()), (330, owner), (100, "AcDbEntity"))
        if paper:
            d.put((67, 1))
        d.put((8, layer), (100, subclass), *groups)

    def door():
        # A door leaf and its swing, 10 wide, hinged at the origin.
        entity("LINE", H["door_br"], "0", "AcDbLine", *point(10, 0, 0), *point(11, 0, 10))
        entity("ARC", H["door_br"], "0", "AcDbCircle", *point(10, 0, 0), (40, 10.0),
               (100, "AcDbArc"), (50, 0.0), (51, 90.0))

    def blocks():
        d.put((0, "SECTION"), (2, "BLOCKS"))
        block("model_block", "model_endblk", "model_br", "*Model_Space", 0)
        block("paper_block", "paper_endblk", "paper_br", "*Paper_Space", 0, paper=True)
        block("door_block", "door_endblk", "door_br", "DOOR", 0, door)
        d.put((0, "ENDSEC"))

    def lwpolyline(layer, vertices, closed, width=None):
        groups = [(90, len(vertices)), (70, 1 if closed else 0)]
        if width is not None:
            groups.append((43, float(width)))
        for x, y, bulge in vertices:
            groups += [(10, float(x)), (20, float(y))]
            if bulge:
                groups.append((42, float(bulge)))
        entity("LWPOLYLINE", H["model_br"], layer, "AcDbPolyline", *groups)

    def model_space():
        m = H["model_br"]
        # The walls of a 120 x 80 room, with a gap for the door at the bottom left.
        for a, b in (((0, 0), (10, 0)), ((20, 0), (120, 0)), ((120, 0), (120, 80)),
                     ((120, 80), (0, 80)), ((0, 80), (0, 0))):
            entity("LINE", m, "WALLS", "AcDbLine", *point(10, *a), *point(11, *b))
        # Inner wall: a lightweight polyline with a width and a rounded end (bulges).
        lwpolyline("WALLS", [(60, 0, 0), (60, 45, -1.0), (64, 45, 0), (64, 0, 0)], False,
                   width=1.0)
        # A table: a closed polyline with rounded corners, and four chairs (circles).
        lwpolyline("0", [(80, 30, 0), (100, 30, 0.4142), (105, 35, 0), (105, 50, 0.4142),
                         (100, 55, 0), (80, 55, 0.4142), (75, 50, 0), (75, 35, 0.4142)], True)
        for x, y in ((90, 25), (90, 60), (70, 42.5), (110, 42.5)):
            entity("CIRCLE", m, "0", "AcDbCircle", *point(10, x, y), (40, 3.0))
        # A round column and an arc of a bay window.
        entity("CIRCLE", m, "WALLS", "AcDbCircle", *point(10, 30, 60), (40, 5.0))
        entity("ARC", m, "WALLS", "AcDbCircle", *point(10, 120, 40), (40, 15.0),
               (100, "AcDbArc"), (50, 270.0), (51, 90.0))
        # Two doors: one as drawn, one turned and larger.
        entity("INSERT", m, "DOORS", "AcDbBlockReference", (2, "DOOR"), *point(10, 10, 0))
        entity("INSERT", m, "DOORS", "AcDbBlockReference", (2, "DOOR"), *point(10, 120, 70),
               (41, 1.5), (42, 1.5), (43, 1.0), (50, 180.0))
        # A survey point and the room's name.
        entity("POINT", m, "NOTES", "AcDbPoint", *point(10, 40, 20))
        entity("TEXT", m, "NOTES", "AcDbText", *point(10, 20, 40), (40, 5.0),
               (1, "LIVING ROOM"), (7, "Standard"), (100, "AcDbText"))

    def paper_space():
        p = H["paper_br"]
        vp_common = [(8, "0")]
        # The sheet's own viewport, then one onto the model, a 200 x 140 window.
        for key, number, centre, size, view_centre, view_height in (
                ("paper_vp", 1, (148.5, 105), (297, 210), (148.5, 105), 210.0),
                ("model_vp", 2, (148.5, 105), (200, 140), (60, 40), 100.0)):
            d.put((0, "VIEWPORT"), (5, H[key]), (330, p), (100, "AcDbEntity"), (67, 1),
                  *vp_common, (100, "AcDbViewport"), *point(10, *centre),
                  (40, float(size[0])), (41, float(size[1])), (69, number),
                  (12, float(view_centre[0])), (22, float(view_centre[1])),
                  (13, 0.0), (23, 0.0), (14, 10.0), (24, 10.0), (15, 10.0), (25, 10.0),
                  *point(16, 0, 0, 1), *point(17, 0, 0, 0), (42, 50.0), (43, 0.0),
                  (44, 0.0), (45, view_height), (50, 0.0), (51, 0.0), (72, 100),
                  (90, 32864), (1, ""), (281, 0), (71, 1), (74, 0))
        # A title frame on the sheet.
        entity("LWPOLYLINE", p, "0", "AcDbPolyline", (90, 4), (70, 1),
               (10, 10.0), (20, 10.0), (10, 287.0), (20, 10.0), (10, 287.0), (20, 200.0),
               (10, 10.0), (20, 200.0), paper=True)

    def entities_section():
        d.put((0, "SECTION"), (2, "ENTITIES"))
        model_space()
        paper_space()
        d.put((0, "ENDSEC"))

    def dictionary(handle, owner, entries):
        d.put((0, "DICTIONARY"), (5, handle), (330, owner), (100, "AcDbDictionary"),
              (281, 1))
        for name, target in entries:
            d.put((3, name), (350, target))

    def layout(handle, name, tab, block_record, viewport):
        d.put((0, "LAYOUT"), (5, handle), (330, H["layouts"]), (100, "AcDbPlotSettings"),
              (1, ""), (2, "none_device"), (4, "ISO_A4_(297.00_x_210.00_MM)"), (6, ""),
              (40, 0.0), (41, 0.0), (42, 0.0), (43, 0.0), (44, 297.0), (45, 210.0),
              (46, 0.0), (47, 0.0), (48, 0.0), (49, 0.0), (140, 0.0), (141, 0.0),
              (142, 1.0), (143, 1.0), (70, 688), (72, 1), (73, 0), (74, 5), (7, ""),
              (75, 16), (147, 1.0), (148, 0.0), (149, 0.0),
              (100, "AcDbLayout"), (1, name), (70, 1), (71, tab), *point(10, 0, 0)[:2],
              *point(11, 297, 210)[:2], *point(12, 0, 0), *point(14, 0, 0),
              *point(15, 297, 210), (146, 0.0), *point(13, 0, 0), *point(16, 1, 0),
              *point(17, 0, 1), (76, 0), (330, block_record), (331, viewport))

    def objects():
        d.put((0, "SECTION"), (2, "OBJECTS"))
        dictionary(H["root"], "0", [("ACAD_GROUP", H["groups"]),
                                    ("ACAD_LAYOUT", H["layouts"])])
        dictionary(H["groups"], H["root"], [])
        dictionary(H["layouts"], H["root"], [("Model", H["model_layout"]),
                                             ("Layout1", H["paper_layout"])])
        layout(H["model_layout"], "Model", 0, H["model_br"], H["active_vport"])
        layout(H["paper_layout"], "Layout1", 1, H["paper_br"], H["paper_vp"])
        d.put((0, "ENDSEC"))

    header()
    tables()
    blocks()
    entities_section()
    objects()
    d.put((0, "EOF"))
    # The handle seed is known only once every object has its handle.
    sys.stdout.write(d.text().replace("\nHANDSEED\n", "\n" + d.handle() + "\n", 1))


if __name__ == "__main__":
    main()
