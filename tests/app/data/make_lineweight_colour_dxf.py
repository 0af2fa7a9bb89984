#!/usr/bin/env python3
"""Writes one of two drawings of three red lines 2.11 mm wide, lineweights shown (LWDISPLAY 1):
"index" draws them in colour index 1, "true" in the true colour 255, 0, 0, which is that index's
colour in the converter's table. Converted with the pen table deciding widths ("Use Default
Width" 0), the index colour takes the table's thin pen and the true colour its lineweight, so
the "true" drawing shows wide lines whatever was converted before it.

    /usr/bin/python3 tests/app/data/make_lineweight_colour_dxf.py index \
        > tests/app/data/lineweight_index_colour.dxf
    /usr/bin/python3 tests/app/data/make_lineweight_colour_dxf.py true \
        > tests/app/data/lineweight_true_colour.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2010", setup=False)
doc.header["$LWDISPLAY"] = 1
model = doc.modelspace()
for row in range(3):
    line = model.add_line((0, -10 * row), (100, -10 * row), dxfattribs={"lineweight": 211})
    if sys.argv[1] == "index":
        line.dxf.color = 1
    else:
        line.rgb = (255, 0, 0)

doc.write(sys.stdout)
