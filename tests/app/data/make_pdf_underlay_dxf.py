#!/usr/bin/python3
"""Writes tests/app/data/pdf_underlay.dxf: a line and page 1 of "nested.pdf", beside the drawing,
as a PDF underlay at (10, 5) scaled by 4. The tests write the PDF itself. Run it again after
changing it (ezdxf, the Debian package):

    /usr/bin/python3 tests/app/data/make_pdf_underlay_dxf.py tests/app/data/pdf_underlay.dxf
"""
import sys
import ezdxf

doc = ezdxf.new("R2010")
msp = doc.modelspace()
msp.add_line((0, 0), (30, 20), dxfattribs={"color": 1})
definition = doc.add_underlay_def("nested.pdf", fmt="pdf", name="1")
msp.add_underlay(definition, insert=(10, 5), scale=4)
doc.saveas(sys.argv[1])
