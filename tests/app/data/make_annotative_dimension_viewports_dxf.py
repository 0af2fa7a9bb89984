#!/usr/bin/env python3
"""Writes tests/app/data/annotative_dimension_viewports.dxf: an annotative rotated dimension of
(0, 0)-(40, 0), its line at y 10, 2.5 high text, filed with records for 1:1 (the default) and
1:2 but without any block, seen on the sheet "Layout1" through two viewports that show the same
piece of model space at the same zoom: the left one at the annotation scale 1:1, the right one
at 1:2. Each viewport must draw the block of its own scale: the right one's text, arrowheads and
gaps twice the size of the left one's.

ezdxf writes the sheet and its viewports; the scale list entries and the dimension's per-scale
records, which it has no classes for, are written in place of placeholder records.

    /usr/bin/python3 tests/app/data/make_annotative_dimension_viewports_dxf.py \
        > tests/app/data/annotative_dimension_viewports.dxf
"""
import io
import sys

import ezdxf

doc = ezdxf.new("R2018", setup=False)
doc.appids.new("AcadAnnotative")
doc.dimstyles.get("Standard").dxf.dimtxt = 2.5
doc.dimstyles.get("Standard").dxf.dimasz = 2.5
msp = doc.modelspace()
dim = msp.add_linear_dim(base=(20, 10), p1=(0, 0), p2=(40, 0), dxfattribs={"color": 2}).dimension
dim.set_xdata("AcadAnnotative", [(1000, "AnnotativeData"), (1002, "{"), (1070, 1), (1070, 1),
                                 (1002, "}")])

# Placeholders: records that are written over below, by handle.
replaced = {}


def placeholder(owner, groups):
    record = doc.objects.add_xrecord(owner.dxf.handle)
    replaced[record.dxf.handle] = groups
    return record


scale_list = doc.rootdict["ACAD_SCALELIST"]
scales = {}
for key, name, drawing in (("A0", "1:1", 1.0), ("A1", "1:2", 2.0)):
    scale = placeholder(scale_list, None)
    replaced[scale.dxf.handle] = ("SCALE", [(100, "AcDbScale"), (70, 0), (300, name),
                                            (140, 1.0), (141, drawing), (290, 1 if key == "A0"
                                                                          else 0)])
    scale_list[key] = scale
    scales[name] = scale.dxf.handle

manager = dim.new_extension_dict().dictionary.add_new_dict("AcDbContextDataManager")
records = manager.add_new_dict("ACDB_ANNOTATIONSCALES")
for key, name, default in (("*A1", "1:1", 1), ("*A2", "1:2", 0)):
    record = placeholder(records, None)
    replaced[record.dxf.handle] = ("ACDB_ALDIMOBJECTCONTEXTDATA_CLASS", [
        (100, "AcDbObjectContextData"), (70, 4), (290, default),
        (100, "AcDbAnnotScaleObjectContextData"), (340, scales[name]),
        (100, "AcDbDimensionObjectContextData"), (293, 0), (10, 20.0), (20, 10.0), (294, 1),
        (140, 0.0), (298, 0), (291, 0), (70, 0), (292, 0), (71, 0), (280, 0), (295, 0),
        (296, 0), (297, 0), (100, "AcDbAlignedDimensionObjectContextData"), (11, 40.0),
        (21, 10.0), (31, 0.0)])
    records[key] = record

sheet = doc.layouts.get("Layout1")
doc.layouts.set_active_layout("Layout1")
sheet.page_setup(size=(260, 140), margins=(0, 0, 0, 0), units="mm")
for x, name in ((70, "1:1"), (190, "1:2")):
    viewport = sheet.add_viewport(center=(x, 100), size=(100, 60), view_center_point=(20, 5),
                                  view_height=60)
    viewport.new_extension_dict().dictionary.add_xrecord("ASDK_XREC_ANNOTATION_SCALE_INFO").reset(
        [(340, scales[name])])

text = io.StringIO()
doc.write(text)
lines = text.getvalue().splitlines()
pairs = [(lines[i].strip(), lines[i + 1]) for i in range(0, len(lines) - 1, 2)]

out = []
i = 0
while i < len(pairs):
    code, value = pairs[i]
    if code == "0" and value == "XRECORD" and pairs[i + 1][1] in replaced:
        handle = pairs[i + 1][1]
        kind, groups = replaced[handle]
        owner = next(v for c, v in pairs[i + 1:i + 12] if c == "330" and v != "")
        out += [("0", kind), ("5", handle), ("330", owner)] + groups
        i += 1
        while pairs[i][0] != "0":
            i += 1
        continue
    out.append((code, value))
    # The class of the records (ezdxf lists the scale's).
    if code == "2" and value == "CLASSES":
        for dxf, cpp in (("ACDB_ALDIMOBJECTCONTEXTDATA_CLASS",
                          "AcDbAlignedDimensionObjectContextData"),):
            out += [("0", "CLASS"), ("1", dxf), ("2", cpp), ("3", "ObjectDBX Classes"),
                    ("90", 1153), ("91", 0), ("280", 0), ("281", 0)]
    i += 1

for code, value in out:
    if isinstance(value, float):
        value = repr(value)
    sys.stdout.write(f"{int(code):>3}\n{value}\n")
