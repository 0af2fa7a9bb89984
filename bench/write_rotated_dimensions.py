#!/usr/bin/env python3
"""Writes the drawing of bench_read_scale's RotatedDimensions200k: COUNT rotated dimensions, each
with the block ezdxf stores for it (extension lines, dimension line, arrowheads, its MTEXT and
definition points), on a grid, their angles, lengths and offsets varied.

    /usr/bin/python3 bench/write_rotated_dimensions.py COUNT out.dxf
"""
import sys

import ezdxf

count, out = int(sys.argv[1]), sys.argv[2]
doc = ezdxf.new("R2010", setup=False)
msp = doc.modelspace()
for i in range(count):
    x, y = (i % 500) * 20.0, (i // 500) * 20.0
    msp.add_linear_dim(base=(x, y + 4 + i % 4), p1=(x, y), p2=(x + 6 + i % 7, y + i % 3),
                       angle=(i % 12) * 15).render()
doc.saveas(out)
