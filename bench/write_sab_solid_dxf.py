#!/usr/bin/env python3
"""Writes a drawing of one 3DSOLID whose model is the SAB file given, byte for byte, seen from the
front right above in a hidden-line view (the "*Active" viewport in render mode 2 with the visual
style "Hidden": a view of an R2013 drawing that names no style is drawn in 2D wireframe), as
bench_hidden_line_solids converts the solid model fuzzers' costly seeds.

    /usr/bin/python3 bench/write_sab_solid_dxf.py model.sab out.dxf
"""
import sys

import ezdxf

sab, out = sys.argv[1], sys.argv[2]
doc = ezdxf.new("R2013")
solid = doc.modelspace().add_3dsolid()
with open(sab, "rb") as model:
    solid.sab = model.read()
active = doc.viewports.get("*Active")[0]
active.dxf.direction = (1, -1.5, 1.2)
active.dxf.render_mode = 2
styles = doc.rootdict["ACAD_VISUALSTYLE"]
hidden = doc.objects.new_entity(
    "VISUALSTYLE", dxfattribs={"owner": styles.dxf.handle, "description": "Hidden", "style_type": 6})
styles["Hidden"] = hidden
active.dxf.visual_style_handle = hidden.dxf.handle
doc.saveas(out)
