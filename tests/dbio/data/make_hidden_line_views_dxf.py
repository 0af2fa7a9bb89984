#!/usr/bin/env python3
"""Writes a drawing of the release given (R2010 or R2004) whose two views of model space both ask
for hidden line (render mode 2) and name no visual style, as a program that writes only the
render mode leaves them: the "*Active" VPORT record (handle 23), and the one floating viewport
(handle 36) of the sheet "Sheet". Model space holds a unit cube of 3D faces.

    for release in R2010 R2004; do
      /usr/bin/python3 tests/dbio/data/make_hidden_line_views_dxf.py $release \
          > tests/dbio/data/hidden_line_views_${release,,}.dxf
    done
"""
import sys

import ezdxf

doc = ezdxf.new(sys.argv[1], setup=False)
corners = [(x, y, z) for z in (0, 1) for y in (0, 1) for x in (0, 1)]
for face in ((0, 1, 3, 2), (4, 5, 7, 6), (0, 1, 5, 4), (2, 3, 7, 6), (0, 2, 6, 4), (1, 3, 7, 5)):
    doc.modelspace().add_3dface([corners[i] for i in face])

active = doc.viewports.get("*Active")[0]
active.dxf.direction = (1, -1, 1)
active.dxf.render_mode = 2

doc.layouts.rename("Layout1", "Sheet")
sheet = doc.layouts.get("Sheet")
sheet.page_setup(size=(200, 100), margins=(0, 0, 0, 0), units="mm")
viewport = sheet.add_viewport(center=(100, 50), size=(80, 80), view_center_point=(0.5, 0.5),
                              view_height=3)
viewport.dxf.view_direction_vector = (1, -1, 1)
viewport.dxf.render_mode = 2

doc.write(sys.stdout)
