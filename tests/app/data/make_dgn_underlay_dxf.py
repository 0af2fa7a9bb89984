#!/usr/bin/python3
"""Writes tests/app/data/dgn_underlay.dxf: a green line and the design model of "plan.dgn",
beside the drawing, as a DGN underlay at (10, 5) scaled by 0.2, in red, shown and clipped to the
left half of a 100 x 50 model. The tests write the DGN file itself. Run it again after changing
it (ezdxf, the Debian package):

    /usr/bin/python3 tests/app/data/make_dgn_underlay_dxf.py tests/app/data/dgn_underlay.dxf
"""
import sys
import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
# Above the underlay, as wide as its model: the picture spans the model whatever the clip leaves.
msp.add_line((10, 16), (30, 16), dxfattribs={"color": 3})
definition = doc.add_underlay_def("plan.dgn", fmt="dgn", name="Default")
underlay = msp.add_underlay(definition, insert=(10, 5), scale=0.2)
underlay.dxf.color = 1
underlay.set_boundary_path([(0, 0), (50, 50)])
underlay.dxf.flags = 2 | 1  # shown, clipped
doc.saveas(sys.argv[1])
