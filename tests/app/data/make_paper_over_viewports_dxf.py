#!/usr/bin/env python3
"""Writes tests/app/data/paper_over_viewports.dxf: two sheets, each with one viewport over a red
filled square of model space and a green filled square of its own drawn on the sheet in the
middle of the viewport. "PaperLast" keeps the plot flag "draw viewports first" (the default
flags 688): its green square lies over the red one. "PaperFirst" clears that flag: the sheet's
own drawing is drawn first and the red square of the viewport lies over the green one.

    /usr/bin/python3 tests/app/data/make_paper_over_viewports_dxf.py \
        > tests/app/data/paper_over_viewports.dxf
"""
import sys

import ezdxf

doc = ezdxf.new("R2010", setup=False)
doc.modelspace().add_solid([(0, 0), (100, 0), (0, 100), (100, 100)], dxfattribs={"color": 1})

doc.layouts.rename("Layout1", "PaperLast")
first = doc.layouts.get("PaperLast")
second = doc.layouts.new("PaperFirst")
for sheet, flags in ((first, 688), (second, 688 & ~0x200)):
    sheet.page_setup(size=(200, 100), margins=(0, 0, 0, 0), units="mm")
    sheet.dxf_layout.dxf.plot_layout_flags = flags
    sheet.add_viewport(center=(100, 50), size=(80, 80), view_center_point=(50, 50),
                       view_height=80)
    sheet.add_solid([(90, 40), (110, 40), (90, 60), (110, 60)], dxfattribs={"color": 3})
doc.layouts.set_active_layout("PaperLast")

doc.write(sys.stdout)
