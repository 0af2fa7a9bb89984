#!/usr/bin/env python3
"""Writes five drawings of tests/app/data, each a table of 2 x 2 cells (columns 8 wide, rows 4
high, texts 1 high) that the drawing stores without a block of its own, so that it is laid out
from its grid, with one thing varied:

- table_cell_background.dxf: the bottom right cell has a red background (its own override).
- table_double_line.dxf: the line between the two rows is double, its lines 1 apart: the
  format of the first row's cells in the copy of the table's content that a newer version keeps
  in the table's round-trip record.
- table_turned_text.dxf: the top left cell's text "Turn" is turned a quarter (90 degrees).
- table_overfull_cell.dxf: the top left cell holds three paragraphs, more than its row holds:
  the row grows to fit them.
- table_content_colour.dxf: the bottom right cell's text "Red" is red (its content colour
  override).

The golden picture tests convert them and measure what they show.

    python3 tests/app/data/make_table_cells_dxf.py tests/app/data
"""
import math
import os
import sys

from dxf_groups import groups_text, point


def text_value(text):
    return [(93, 0), (90, 4), (1, text), (94, 0), (300, ""), (302, text), (304, "ACVALUE_END")]


# Override bits of a cell (key - 130): 0x2 background fill none, 0x4 background colour, 0x8
# content colour, 0x20 text height.
def cell(text, overrides=(), flags=0x20, rotation=0.0):
    return [(171, 1), (172, 0), (173, 0), (174, 0), (175, 1), (176, 1), (91, flags), (178, 0),
            (145, rotation), (140, 1.0), *overrides, (92, 0), (301, "CELL_VALUE"), *text_value(text)]


def table(cells, xdictionary=False):
    head = [(0, "ACAD_TABLE"), (5, "50")]
    if xdictionary:
        head += [(102, "{ACAD_XDICTIONARY"), (360, "70"), (102, "}")]
    head += [(100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockReference"), *point(10, 0, 0),
             (100, "AcDbTable"), *point(11, 1, 0), (90, 22), (91, 2), (92, 2), (93, 0), (94, 0),
             (95, 0), (96, 0), (141, 4.0), (141, 4.0), (142, 8.0), (142, 8.0)]
    return head + [g for c in cells for g in c]


def drawing(entities, objects=()):
    groups = [(0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1021"), (0, "ENDSEC"),
              (0, "SECTION"), (2, "ENTITIES"), *entities, (0, "ENDSEC")]
    if objects:
        groups += [(0, "SECTION"), (2, "OBJECTS"), *objects, (0, "ENDSEC")]
    return groups + [(0, "EOF")]


labels = ["A", "B", "C", "D"]


def plain_cells(first=None):
    cells = [cell(t) for t in labels]
    if first:
        cells[0] = first
    return cells


# A red background of its own: fill none off, colour 1.
background = [cell(t) for t in labels[:3]] + [cell("D", [(283, 0), (63, 1)], flags=0x26)]

turned = plain_cells(cell("Turn", rotation=math.pi / 2))

# A red text of its own: content colour 1.
coloured = [cell(t) for t in labels[:3]] + [cell("Red", [(64, 1)], flags=0x28)]

overfull = plain_cells(cell("One\\PTwo\\PThree"))


# The copy of the content: the first row's cells draw their bottom line double, 1 apart (the
# grid format sets its line style, 0x1, and spacing, 0x20).
def table_format(extra=()):
    return [(1, "TABLEFORMAT_BEGIN"), (90, 1), (170, 1), (91, 0), (92, 0), (62, 0), (93, 1),
            (171, 1), (301, "MARGIN"), (1, "CELLMARGIN_BEGIN"), *[(40, 0.06)] * 6,
            (309, "CELLMARGIN_END"), *extra, (309, "TABLEFORMAT_END")]


double_bottom = [(94, 1), (95, 4), (302, "GRIDFORMAT"), (1, "GRIDFORMAT_BEGIN"), (90, 0x21),
                 (91, 2), (62, 0), (92, -2), (340, "0"), (93, 0), (40, 1.0), (309, "GRIDFORMAT_END")]


def content_cell(text, extra=None):
    groups = [(300, "CELL"), (1, "LINKEDTABLEDATACELL_BEGIN"), (90, 0), (92, 0), (95, 1),
              (302, "CONTENT"), (1, "CELLCONTENT_BEGIN"), (90, 1), (300, "VALUE"), *text_value(text),
              (91, 0), (309, "CELLCONTENT_END"), (1, "FORMATTEDCELLCONTENT_BEGIN"), (170, 0),
              (309, "FORMATTEDCELLCONTENT_END"), (309, "LINKEDTABLEDATACELL_END")]
    if extra:
        groups += [(1, "FORMATTEDTABLEDATACELL_BEGIN"), (300, "CELLTABLEFORMAT"), *table_format(extra),
                   (309, "FORMATTEDTABLEDATACELL_END")]
    return groups + [(1, "TABLECELL_BEGIN"), (90, 0), (91, 0), (309, "TABLECELL_END")]


def content_row(style, cells):
    groups = [(301, "ROW"), (1, "LINKEDTABLEDATAROW_BEGIN"), (90, len(cells))]
    for c in cells:
        groups += c
    return groups + [(309, "LINKEDTABLEDATAROW_END"), (1, "TABLEROW_BEGIN"), (90, style), (40, 4.0),
                     (309, "TABLEROW_END")]


columns = []
for _ in range(2):
    columns += [(300, "COLUMN"), (1, "LINKEDTABLEDATACOLUMN_BEGIN"), (300, ""),
                (309, "LINKEDTABLEDATACOLUMN_END"), (1, "TABLECOLUMN_BEGIN"), (90, 0), (40, 8.0),
                (309, "TABLECOLUMN_END")]
rows = [content_row(1, [content_cell("A", double_bottom), content_cell("B", double_bottom)]),
        content_row(2, [content_cell("C"), content_cell("D")])]
double_objects = [
    (0, "DICTIONARY"), (5, "70"), (330, "50"), (100, "AcDbDictionary"), (280, 1), (281, 1),
    (3, "ACAD_XREC_ROUNDTRIP"), (360, "71"),
    (0, "XRECORD"), (5, "71"), (330, "70"), (100, "AcDbXrecord"), (280, 1),
    (102, "ACAD_ROUNDTRIP_2008_TABLE_ENTITY"), (360, "77"), (70, 2), (90, 1), *point(10, 0, 0),
    (90, 0), (90, 1),
    (0, "TABLECONTENT"), (5, "77"), (330, "71"), (100, "AcDbLinkedData"), (1, ""), (300, ""),
    (100, "AcDbLinkedTableData"), (90, 2), *columns, (91, 2), *[g for row in rows for g in row],
    (92, 0), (100, "AcDbFormattedTableData"), (90, 0), (100, "AcDbTableContent"), (340, "0")]

out = sys.argv[1] if len(sys.argv) > 1 else "."
files = {
    "table_cell_background.dxf": drawing(table(background)),
    "table_double_line.dxf": drawing(table(plain_cells(), xdictionary=True), double_objects),
    "table_turned_text.dxf": drawing(table(turned)),
    "table_overfull_cell.dxf": drawing(table(overfull)),
    "table_content_colour.dxf": drawing(table(coloured)),
}
for name, groups in files.items():
    with open(os.path.join(out, name), "w", newline="\n") as f:
        f.write(groups_text(groups))
