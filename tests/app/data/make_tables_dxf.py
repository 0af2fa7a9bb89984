#!/usr/bin/env python3
"""Writes tests/app/data/tables.dxf: a table the drawing stores without a block of its own, so
that it is laid out from its grid, and a data table:

- the table at (0, 0): 4 rows of heights 3, 2, 2, 4 and 3 columns of widths 10, 8, 12; the title
  "Parts list" merged across the first row; the header row "Part", "Qty", "Shape"; "Bolt" with
  the number 12 (shown as its formatted text "12.00") and a block cell holding "BOX" (a blue
  square with a green circle, fitted to its cell); the last row's first two cells merged into
  "Total weight", the third holding "3.5 kg".
- a data table of two columns (names and sizes) in the objects section, which nothing draws.
- the round-trip record an older version keeps beside the table: the copy of the table's content
  a newer version keeps (the same cells, but "Bolt" holds three contents side by side: "Bolt",
  "M8" and the block "BOX", its texts 1 unit high), the table geometry object with the cells'
  sizes, a checksum of each cell's text with its flags, and for the number its value, as it is
  (taking it back changes nothing).
- a table template of one row of two cells (a value and a block with an attribute text, one cell
  linked to a data link) and that data link with custom data, which nothing draws.

The golden picture test converts it, and it seeds the DXF fuzzers.

    python3 tests/app/data/make_tables_dxf.py > tests/app/data/tables.dxf
"""
from dxf_groups import point, put


def text_value(text):
    return [(93, 0), (90, 4), (1, text), (94, 0), (300, ""), (302, text), (304, "ACVALUE_END")]


def cell(value, merged=0, width=1, height=1, kind=1, extra=()):
    groups = [(171, kind), (172, 0), (173, merged), (174, 1 if kind == 2 else 0), (175, width),
              (176, height), (91, 0), (178, 0), (145, 0.0), *extra, (92, 0), (301, "CELL_VALUE")]
    return groups + value


put((0, "SECTION"), (2, "HEADER"), (9, "$ACADVER"), (1, "AC1021"), (0, "ENDSEC"))
put((0, "SECTION"), (2, "TABLES"), (0, "TABLE"), (2, "BLOCK_RECORD"),
    (0, "BLOCK_RECORD"), (5, "40"), (100, "AcDbSymbolTableRecord"), (100, "AcDbBlockTableRecord"),
    (2, "BOX"), (0, "ENDTAB"), (0, "ENDSEC"))
put((0, "SECTION"), (2, "BLOCKS"))
put((0, "BLOCK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockBegin"), (2, "BOX"), (70, 0),
    *point(10, 0, 0), (3, "BOX"))
put((0, "LWPOLYLINE"), (100, "AcDbEntity"), (8, "0"), (62, 5), (100, "AcDbPolyline"), (90, 4), (70, 1),
    (10, 0.0), (20, 0.0), (10, 4.0), (20, 0.0), (10, 4.0), (20, 4.0), (10, 0.0), (20, 4.0))
put((0, "CIRCLE"), (100, "AcDbEntity"), (8, "0"), (62, 3), (100, "AcDbCircle"), *point(10, 2, 2),
    (40, 1.5))
put((0, "ENDBLK"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockEnd"))
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "ENTITIES"))
put((0, "ACAD_TABLE"), (5, "50"), (102, "{ACAD_XDICTIONARY"), (360, "70"), (102, "}"), (100, "AcDbEntity"), (8, "0"), (100, "AcDbBlockReference"),
    *point(10, 0, 0), (100, "AcDbTable"), *point(11, 1, 0), (90, 22), (91, 4), (92, 3), (93, 0),
    (94, 0), (95, 0), (96, 0), (141, 3.0), (141, 2.0), (141, 2.0), (141, 4.0), (142, 10.0),
    (142, 8.0), (142, 12.0))
number = [(93, 0), (90, 2), (140, 12.0), (94, 0), (300, "%lu2%pr2"), (302, "12.00"), (304, "ACVALUE_END")]
empty = [(93, 1), (90, 0), (91, 0), (94, 0), (300, ""), (302, ""), (304, "ACVALUE_END")]
rows = [
    [cell(text_value("Parts list"), width=3), cell(text_value(""), merged=1), cell(text_value(""), merged=1)],
    [cell(text_value("Part")), cell(text_value("Qty")), cell(text_value("Shape"))],
    [cell(text_value("Bolt")), cell(number), cell(empty, kind=2, extra=[(340, "40"), (144, 1.0)])],
    [cell(text_value("Total weight"), width=2), cell(text_value(""), merged=1), cell(text_value("3.5 kg"))],
]
for row in rows:
    for groups in row:
        put(*groups)
put((0, "ENDSEC"))

put((0, "SECTION"), (2, "OBJECTS"))
put((0, "DATATABLE"), (5, "60"), (100, "AcDbDataTable"), (70, 2), (90, 2), (91, 2), (1, "parts"),
    (92, 3), (2, "Names"), (3, "Bolt"), (3, "Nut"), (92, 2), (2, "Sizes"), (40, 12.0), (40, 10.0))


def checksum(text):
    return float(sum((i + 1) * (b - 256 if b > 127 else b) for i, b in enumerate(text.encode("cp1252"))))


texts = ["Parts list", "", "", "Part", "Qty", "Shape", "Bolt", "12.00", "", "Total weight", "", "3.5 kg"]
put((0, "DICTIONARY"), (5, "70"), (330, "50"), (100, "AcDbDictionary"), (280, 1), (281, 1),
    (3, "ACAD_XREC_ROUNDTRIP"), (360, "71"))
# The 2008 section (the content copy 77, one piece of every row, the geometry 74), then the
# section of versions before 2007.
put((0, "XRECORD"), (5, "71"), (330, "70"), (100, "AcDbXrecord"), (280, 1),
    (102, "ACAD_ROUNDTRIP_2008_TABLE_ENTITY"), (360, "77"), (70, 2), (90, 1), *point(10, 0, 0), (90, 0),
    (90, 3), (361, "74"),
    (102, "ACAD_ROUNDTRIP_PRE2007_TABLE"), (90, 4), (91, 3), (102, "ACAD_ROUNDTRIP_PRE2007_TABLECELL"),
    (360, "72"))
put((0, "DATATABLE"), (5, "72"), (330, "71"), (100, "AcDbDataTable"), (70, 2), (90, 4), (91, len(texts)),
    (1, ""), (92, 2), (2, ""), *[(40, checksum(t)) for t in texts], (92, 1), (2, ""),
    *[(93, 0) for t in texts], (92, 1), (2, ""), *[(93, 0) for t in texts], (92, 6), (2, ""),
    *[(360, "73" if i == 7 else "0") for i in range(len(texts))])
put((0, "XRECORD"), (5, "73"), (330, "72"), (100, "AcDbXrecord"), (280, 1), (93, 6), (90, 2), (140, 12.0),
    (94, 0), (300, "%lu2%pr2"), (302, "12.00"))
# The laid-out sizes of the table's cells, as a newer version keeps them beside the record; the
# title cell with one geometry item.
widths, heights = [10.0, 8.0, 12.0], [3.0, 2.0, 2.0, 4.0]
cells = []
for r, height in enumerate(heights):
    for c, width in enumerate(widths):
        items = [(10, 1.0), (20, 0.0), (30, 0.0), (11, 0.0), (21, 1.0), (31, 0.0), (43, 0.5), (44, 0.0),
                 (45, 0.0), (46, 0.0), (95, 0)] if r == 0 and c == 0 else []
        cells += [(93, 0), (40, width), (41, height), (330, "0"), (94, 1 if items else 0), *items]
put((0, "TABLEGEOMETRY"), (5, "74"), (330, "71"), (100, "AcDbTableGeometry"), (90, 4), (91, 3), (92, 12),
    *cells)


def table_format(kind, extra=(), layout=1):
    """`layout`: how a cell's contents are arranged (1 flowing, 2 side by side, 4 stacked)."""
    return [(1, "TABLEFORMAT_BEGIN"), (90, kind), (170, 1), (91, 0), (92, 0), (62, 0), (93, layout),
            (300, "CONTENTFORMAT"), *content_format(), (171, 1), (301, "MARGIN"), (1, "CELLMARGIN_BEGIN"),
            *[(40, 0.06)] * 6, (309, "CELLMARGIN_END"), *extra, (309, "TABLEFORMAT_END")]


def content_format(flags=0, height=0.18):
    """`flags`: the properties the format sets (0x80 its text height)."""
    return [(1, "CONTENTFORMAT_BEGIN"), (90, flags), (91, 0), (92, 512), (93, 0), (300, ""), (40, 0.0),
            (140, 1.0), (94, 1), (62, 0), (340, "0"), (144, height), (309, "CONTENTFORMAT_END")]


def data_map(key, text):
    return [(1, "DATAMAP_BEGIN"), (90, 1), (300, key), (301, "DATAMAP_VALUE"), *text_value(text),
            (309, "DATAMAP_END")]


def template_cell(content, link=()):
    return [(300, "CELL"), (1, "LINKEDTABLEDATACELL_BEGIN"), (90, 0), (300, ""), (91, 0), (301, "CUSTOMDATA"),
            *data_map("note", "x"), (92, 1 if link else 0), *link, (95, 1), (302, "CONTENT"),
            (1, "CELLCONTENT_BEGIN"), *content, (309, "CELLCONTENT_END"), (1, "FORMATTEDCELLCONTENT_BEGIN"),
            (170, 1), (300, "CONTENTFORMAT"), *content_format(), (309, "FORMATTEDCELLCONTENT_END"),
            (309, "LINKEDTABLEDATACELL_END"), (1, "FORMATTEDTABLEDATACELL_BEGIN"), (300, "CELLTABLEFORMAT"),
            *table_format(1, [(94, 1), (95, 4), (302, "GRIDFORMAT"), (1, "GRIDFORMAT_BEGIN"), (90, 16),
                              (91, 1), (62, 0), (92, -2), (340, "0"), (93, 1), (40, 0.045),
                              (309, "GRIDFORMAT_END")]),
            (309, "FORMATTEDTABLEDATACELL_END"), (1, "TABLECELL_BEGIN"), (90, 3), (91, 1), (91, 0), (40, 10.0),
            (41, 2.0), (330, "0"), (92, 0), (309, "TABLECELL_END")]


# A table template and the data link its first cell is linked to (the readers of the table's data
# in its own objects).
columns = []
for name, width in [("Part", 10.0), ("Qty", 8.0)]:
    columns += [(300, "COLUMN"), (1, "LINKEDTABLEDATACOLUMN_BEGIN"), (300, name), (91, 0), (301, "CUSTOMDATA"),
                *data_map("unit", "pcs"), (309, "LINKEDTABLEDATACOLUMN_END"), (1, "FORMATTEDTABLEDATACOLUMN_BEGIN"),
                (300, "COLUMNTABLEFORMAT"), *table_format(3), (309, "FORMATTEDTABLEDATACOLUMN_END"),
                (1, "TABLECOLUMN_BEGIN"), (90, 0), (40, width), (309, "TABLECOLUMN_END")]
put((0, "TABLETEMPLATE"), (5, "75"), (330, "0"), (100, "AcDbLinkedData"), (1, "parts"), (300, ""),
    (100, "AcDbLinkedTableData"), (90, 2), *columns, (91, 1), (301, "ROW"), (1, "LINKEDTABLEDATAROW_BEGIN"),
    (90, 2), *template_cell([(90, 1), (300, "VALUE"), *text_value("Bolt"), (91, 0)],
                            [(340, "76"), (93, 1), (94, 1), (96, 0)]),
    *template_cell([(90, 4), (340, "40"), (91, 1), (330, "0"), (301, "A-1"), (92, 1)]),
    (91, 0), (301, "CUSTOMDATA"), *data_map("row", "1"), (309, "LINKEDTABLEDATAROW_END"),
    (1, "FORMATTEDTABLEDATAROW_BEGIN"), (300, "ROWTABLEFORMAT"), *table_format(2), (309, "FORMATTEDTABLEDATAROW_END"),
    (1, "TABLEROW_BEGIN"), (90, 3), (40, 2.0), (309, "TABLEROW_END"), (92, 0),
    (100, "AcDbFormattedTableData"), (300, "TABLEFORMAT"), *table_format(4), (90, 1), (91, 0), (92, 0), (93, 0),
    (94, 1), (100, "AcDbTableContent"), (340, "0"), (100, "AcDbTableTemplate"))
put((0, "DATALINK"), (5, "76"), (330, "0"), (100, "AcDbDataLink"), (1, "Sheet1"), (300, ""), (301, ""),
    (302, "parts.xlsx"), (90, 0), (91, 0), (92, 0), *[(170 + i, 0) for i in range(8)], (93, 0), (304, ""),
    (94, 1), (330, "75"), (360, "0"), (305, "CUSTOMDATA"), *data_map("range", "A1:B1"))


def content_cell(contents, layout=None):
    """A cell of the content copy: `contents` are (content groups, content format groups or
    None); `layout` gives the cell a format of its own that arranges them."""
    groups = [(300, "CELL"), (1, "LINKEDTABLEDATACELL_BEGIN"), (90, 0), (92, 0), (95, len(contents))]
    for content, content_groups in contents:
        groups += [(302, "CONTENT"), (1, "CELLCONTENT_BEGIN"), *content, (309, "CELLCONTENT_END"),
                   (1, "FORMATTEDCELLCONTENT_BEGIN"), (170, 1 if content_groups else 0)]
        if content_groups:
            groups += [(300, "CONTENTFORMAT"), *content_groups]
        groups += [(309, "FORMATTEDCELLCONTENT_END")]
    groups += [(309, "LINKEDTABLEDATACELL_END")]
    if layout:
        groups += [(1, "FORMATTEDTABLEDATACELL_BEGIN"), (300, "CELLTABLEFORMAT"),
                   *table_format(1, layout=layout), (309, "FORMATTEDTABLEDATACELL_END")]
    return groups + [(1, "TABLECELL_BEGIN"), (90, 0), (91, 0), (309, "TABLECELL_END")]


def text_content(text, height=None):
    content = [(90, 1), (300, "VALUE"), *text_value(text), (91, 0)]
    return content, content_format(0x80, height) if height else None


def content_row(style, height, cells):
    groups = [(301, "ROW"), (1, "LINKEDTABLEDATAROW_BEGIN"), (90, len(cells))]
    for cell_groups in cells:
        groups += cell_groups
    return groups + [(309, "LINKEDTABLEDATAROW_END"), (1, "TABLEROW_BEGIN"), (90, style), (40, height),
                     (309, "TABLEROW_END")]


# The content copy of the round-trip record: the table's cells, row styles 1 title, 2 header,
# 3 data, "Bolt" with its three contents; formats only where they say something.
copy_columns = []
for width in widths:
    copy_columns += [(300, "COLUMN"), (1, "LINKEDTABLEDATACOLUMN_BEGIN"), (300, ""),
                     (309, "LINKEDTABLEDATACOLUMN_END"), (1, "TABLECOLUMN_BEGIN"), (90, 0), (40, width),
                     (309, "TABLECOLUMN_END")]
box = ([(90, 4), (340, "40"), (91, 0)], None)
copy_rows = [
    content_row(1, 3.0, [content_cell([text_content("Parts list")]), content_cell([]), content_cell([])]),
    content_row(2, 2.0, [content_cell([text_content(t)]) for t in ["Part", "Qty", "Shape"]]),
    content_row(3, 2.0, [content_cell([text_content("Bolt", 1.0), text_content("M8", 1.0), box], layout=2),
                         content_cell([text_content("12.00")]), content_cell([box])]),
    content_row(3, 4.0, [content_cell([text_content("Total weight")]), content_cell([]),
                         content_cell([text_content("3.5 kg")])]),
]
put((0, "TABLECONTENT"), (5, "77"), (330, "71"), (100, "AcDbLinkedData"), (1, ""), (300, ""),
    (100, "AcDbLinkedTableData"), (90, 3), *copy_columns, (91, 4), *[g for row in copy_rows for g in row],
    (92, 0), (100, "AcDbFormattedTableData"), (90, 2),
    (91, 0), (92, 0), (93, 0), (94, 2), (91, 3), (92, 0), (93, 3), (94, 1),
    (100, "AcDbTableContent"), (340, "0"))
put((0, "ENDSEC"), (0, "EOF"))
