#!/usr/bin/env python3
"""Writes a drawing of one 3DSOLID whose model is the SAB file given, byte for byte, seen from the
front right above in a hidden-line view (the "*Active" viewport in render mode 2), as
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
doc.saveas(out)
