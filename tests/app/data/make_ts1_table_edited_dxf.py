#!/usr/bin/env python3
"""Writes tests/app/data/ts1_table_edited.dxf: the table of the corpus drawing TS1
(drawings/2000/TS1.dxf) written by hand as it is after two edits, a row inserted before its second
row and its title unmerged, and stored without a block of its own, so that it is laid out from
its grid. Everything else is TS1's table as it stands: its place, its five columns 2.5 wide, its
rows (the title 0.45333 high, the others 0.36; the new row 0.36 too), the title "some text" now
in the first cell alone, the text "some texst" of its second row now in the third (a data row by
its place, as the row after the header is), and its
table style "Standard" with TS1's values (data texts 0.18 high, top centre; title 0.25 and
header 0.18, middle centre; margins 0.06).

The golden picture test draws TS1's table edited so and its block made again, and this drawing,
and compares both with one reviewed picture.

    python3 tests/app/data/make_ts1_table_edited_dxf.py tests/app/data
"""
import os
import sys

from dxf_groups import groups_text, point

TITLE_HEIGHT = 0.4533333333333334
ROW_HEIGHT = 0.36
COLUMN_WIDTH = 2.5
COLUMNS = 5


def cell(text=""):
    # Text cell (171 1), not merged (173 0), one cell wide and high (175, 176), no overrides.
    return [(171, 1), (172, 0), (173, 0), (174, 0), (175, 1), (176, 1), (177, 0), (178, 0),
            (145, 0.0), (1, text)]


def row(first=""):
    return cell(first) + [g for _ in range(COLUMNS - 1) for g in cell()]


# One cell style of the table style: text style, text height, alignment, colours and the six
# grid lines by block, visible.
def cell_style(height, alignment):
    groups = [(7, "Standard"), (140, height), (170, alignment), (62, 0), (63, 7), (283, 0)]
    for line in range(6):
        groups += [(274 + line, -2), (284 + line, 1), (64 + line, 0)]
    return groups


rows = [row("some text"), row(), row("some texst"), row()]
table = [(0, "ACAD_TABLE"), (5, "236"), (100, "AcDbEntity"), (8, "0"),
         (100, "AcDbBlockReference"), *point(10, 24.02389827721959, -4.936138348148304),
         (100, "AcDbTable"), (342, "87"), *point(11, 1, 0), (90, 22), (91, len(rows)),
         (92, COLUMNS), (93, 0), (94, 0), (95, 0), (96, 0), (141, TITLE_HEIGHT),
         *[(141, ROW_HEIGHT)] * (len(rows) - 1), *[(142, COLUMN_WIDTH)] * COLUMNS,
         *[g for r in rows for g in r]]
style = [(0, "TABLESTYLE"), (5, "87"), (330, "86"), (100, "AcDbTableStyle"), (3, "Standard"),
         (70, 0), (71, 0), (40, 0.06), (41, 0.06), (280, 0), (281, 0),
         *cell_style(0.18, 2), *cell_style(0.25, 5), *cell_style(0.18, 5)]
styles = [(0, "DICTIONARY"), (5, "86"), (330, "C"), (100, "AcDbDictionary"), (281, 1),
          (3, "Standard"), (350, "87")]
root = [(0, "DICTIONARY"), (5, "C"), (330, "0"), (100, "AcDbDictionary"), (281, 1),
        (3, "ACAD_TABLESTYLE"), (350, "86")]

groups = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1015"), (9, "$MEASUREMENT"),
          (70, 0), (0, "ENDSEC"),
          (0, "SECTION"), (2, "ENTITIES"), *table, (0, "ENDSEC"),
          (0, "SECTION"), (2, "OBJECTS"), *root, *styles, *style, (0, "ENDSEC"), (0, "EOF")]

out = sys.argv[1] if len(sys.argv) > 1 else "."
with open(os.path.join(out, "ts1_table_edited.dxf"), "w", newline="\n") as f:
    f.write(groups_text(groups))
